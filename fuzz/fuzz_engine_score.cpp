// Any bytes as a line an engine prints while it searches: a score is read
// only from an "info" line, and the score read, written out plainly, reads
// the same again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/opponent/uci_dialogue.h"

using game::EngineScore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const auto score = game::read_info_score(line);
  if (!score) return 0;
  if (line.find("info") == std::string_view::npos || line.find("score") == std::string_view::npos) std::abort();
  const std::string plain = std::string("info depth 1 score ") +
                            (score->kind == EngineScore::Kind::Mate ? "mate " : "cp ") + std::to_string(score->value);
  if (game::read_info_score(plain) != score) std::abort();
  if (score->for_other_side().for_other_side() != *score) std::abort();
  return 0;
}
