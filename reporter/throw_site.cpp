// The throw-site capture. With the GNU C++ runtime on glibc every throw goes
// through __cxa_throw; a program that links this file has its own, which
// notes the stack (return addresses only: naming them waits until a failure
// is logged) and then hands over to the runtime's. Elsewhere the capture is
// off and the log shows the stack where the failure was caught.
#include "reporter/throw_site.h"

#if defined(__GLIBC__) && defined(__GXX_ABI_VERSION)

#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>
#include <typeinfo>

namespace reporter::detail {

namespace {

constexpr int kFrames = 64;
constexpr unsigned kRecords = 8;  // the newest throws of each thread

struct Record {
  const void* thrown;
  int depth;
  void* frames[kFrames];
};

thread_local Record records[kRecords];
thread_local unsigned next_record;

std::vector<void*> lookup(const void* thrown) {
  // Newest first: an address can come back for a later exception once an
  // earlier one is gone.
  for (unsigned i = 1; i <= kRecords; ++i) {
    const Record& r = records[(next_record - i) % kRecords];
    // Frame 0 is __cxa_throw below; the thrower comes next.
    if (r.thrown == thrown && r.depth > 1) return std::vector<void*>(r.frames + 1, r.frames + r.depth);
  }
  return {};
}

const struct Install {
  Install() { throw_site_lookup = &lookup; }
} install;

}  // namespace

}  // namespace reporter::detail

extern "C" [[noreturn]] void __cxa_throw(void* thrown, std::type_info* type, void (*destroy)(void*)) {
  using namespace reporter::detail;
  Record& r = records[next_record++ % kRecords];
  r.thrown = thrown;
  r.depth = 0;
  r.depth = backtrace(r.frames, kFrames);
  using Throw = void (*)(void*, std::type_info*, void (*)(void*));
  static const Throw runtime = reinterpret_cast<Throw>(dlsym(RTLD_NEXT, "__cxa_throw"));
  if (runtime == nullptr) std::abort();
  runtime(thrown, type, destroy);
  __builtin_unreachable();
}

#endif
