// Stack capture through boost::stacktrace, header-only. The stack is walked
// with the unwinder (RtlCaptureStackBackTrace on Windows). Frames are named:
//  - with libbacktrace when the build found it (BOOST_STACKTRACE_USE_BACKTRACE):
//    it reads the program's symbol table and debug info, so it also names
//    static functions and, with -g, gives file and line;
//  - on Windows by the debugging engine, where it finds symbols;
//  - otherwise with dladdr(), which sees only exported functions, hence the
//    -rdynamic the reporter target asks of the programs that use it.
// Frames with no source line get their module and offset, so that addr2line
// can find the line afterwards.
#include "reporter/error_reporter.h"
#include "reporter/platform.h"
#include "reporter/throw_site.h"

#include <boost/stacktrace.hpp>

#include <algorithm>
#include <cstdio>

#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#define RETURN_ADDRESS() _ReturnAddress()
#else
#define RETURN_ADDRESS() __builtin_return_address(0)
#endif

namespace reporter {

namespace {

std::string describe(std::size_t index, const boost::stacktrace::frame& frame) {
  char number[24];
  std::snprintf(number, sizeof number, "%2zu# ", index);
  std::string line = number;

  // Each address is where a call returns to, which for a call that never
  // returns can be the first byte of the next function: name the byte
  // before it, inside the call instruction.
  const auto* address = static_cast<const char*>(frame.address());
  const boost::stacktrace::frame call(address - 1);

  const std::string function = call.name();
  line += function.empty() ? "??" : function;

  const std::string file = call.source_file();
  if (!file.empty() && call.source_line() != 0) {
    line += " at " + file + ':' + std::to_string(call.source_line());
  } else {
    line += platform::code_location(call.address());
  }
  return line;
}

}  // namespace

BOOST_NOINLINE std::string current_stack_trace() {
  // The trace starts at the caller. Stack walkers count their own frames
  // differently (the unwinder's and Windows' differ by one under MinGW), so
  // frames are dropped up to the one this function returns to.
  const void* const caller = RETURN_ADDRESS();
  const boost::stacktrace::stacktrace stack;
  auto first = std::find_if(stack.begin(), stack.end(),
                            [caller](const boost::stacktrace::frame& frame) { return frame.address() == caller; });
  if (first == stack.end()) first = stack.begin();

  std::string text;
  std::size_t index = 0;
  for (auto it = first; it != stack.end(); ++it) {
    const boost::stacktrace::frame& frame = *it;
    if (frame.empty()) continue;
    text += describe(index++, frame);
    text += '\n';
  }
  return text;
}

namespace detail {

ThrowSiteLookup throw_site_lookup = nullptr;

std::string describe_stack(const std::vector<void*>& addresses) {
  std::string text;
  std::size_t index = 0;
  for (void* address : addresses) {
    const boost::stacktrace::frame frame(address);
    if (frame.empty()) continue;
    text += describe(index++, frame);
    text += '\n';
  }
  return text;
}

}  // namespace detail

}  // namespace reporter
