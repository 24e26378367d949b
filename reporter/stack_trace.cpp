// Stack capture through boost::stacktrace, header-only. The stack is walked
// with the unwinder (the debugging engine on Windows). Frames are named:
//  - with libbacktrace when the build found it (BOOST_STACKTRACE_USE_BACKTRACE):
//    it reads the program's symbol table and debug info, so it also names
//    static functions and, with -g, gives file and line;
//  - otherwise with dladdr(), which sees only exported functions, hence the
//    -rdynamic the reporter target asks of the programs that use it.
// Frames with no source line get their module and offset, so that addr2line
// can find the line afterwards.
#include "reporter/error_reporter.h"
#include "reporter/platform.h"
#include "reporter/throw_site.h"

#include <boost/stacktrace.hpp>

#include <cstdio>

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
    // Frame 0 is this function itself; the trace starts at its caller.
    const boost::stacktrace::stacktrace stack(1, static_cast<std::size_t>(-1));
    std::string text;
    std::size_t index = 0;
    for (const boost::stacktrace::frame& frame : stack) {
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
