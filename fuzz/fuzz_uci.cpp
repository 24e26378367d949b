// Any bytes as UCI command lines to the engine's session.
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/uci_session.h"
#include "tables/search.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  // Small caps keep each run quick, so the time goes to reading commands: a
  // shallow perft and search, and a 1 MB table. One searcher serves every run:
  // taking its memory afresh each time cost more than the rest of a run.
  static tables::Searcher searcher(1);
  std::ostringstream out;
  engine::UciSession session(
      out, {.max_perft_depth = 2, .max_hash_mb = 1, .max_search_depth = 2, .max_search_nodes = 2000}, &searcher);
  std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (!session.handle(line)) break;
  return 0;
}
