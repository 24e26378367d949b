// Any bytes as UCI command lines to the engine's session.
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/uci_session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::ostringstream out;
  engine::UciSession session(out, 2);  // shallow perft keeps each run quick
  std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (!session.handle(line)) break;
  return 0;
}
