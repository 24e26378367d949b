// Where an exception was thrown, for programs that link the throw-site
// capture (the reporter_throw_site target, throw_site.cpp): it records the
// stack at every throw, so that the log can show where a plain exception
// came from rather than where it was caught.
#pragma once

#include <string>
#include <vector>

namespace reporter::detail {

// The stack recorded when the exception object at `thrown` (its most-derived
// address) was thrown in this thread: return addresses, newest first,
// starting at the function that threw. Empty when it was not recorded.
using ThrowSiteLookup = std::vector<void*> (*)(const void* thrown);

// Null unless the capture is linked into the program.
extern ThrowSiteLookup throw_site_lookup;

// Names the frames at the given return addresses, one a line, as
// current_stack_trace() does.
std::string describe_stack(const std::vector<void*>& addresses);

}  // namespace reporter::detail
