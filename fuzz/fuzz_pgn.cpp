// Any bytes as a PGN file: every game is read or refused with a reason, never
// a crash; the tags-only list finds the same games in the same bytes; and a
// game read, written and read again gives the same start, steps, comments,
// result and last position.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "chess/pgn.h"

using namespace chess;

namespace {

[[noreturn]] void failure(const char* what, const std::string& text) {
  std::fprintf(stderr, "%s:\n%s\n", what, text.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<pgn::ReadGame> games = pgn::read_games(text);
  const std::vector<pgn::Summary> list = pgn::read_summaries(text);
  if (list.size() != games.size()) failure("the list and the reader found different games", std::string(text));
  for (std::size_t i = 0; i < games.size(); ++i) {
    const pgn::ReadGame& g = games[i];
    if (list[i].begin != g.begin || list[i].end != g.end || g.begin > g.end || g.end > size)
      failure("a game's bytes are out of place", std::string(text));
    if (g.failure) {
      if (g.failure->reason.empty()) failure("a refusal without a reason", std::string(text));
      (void)pgn::failure_text(g);
      continue;
    }
    if (!g.last.is_consistent()) failure("a game read ends in an inconsistent position", std::string(text));
    std::string why;
    const std::string written = pgn::write_game(g.game, &why);
    if (!why.empty()) failure(("a game read cannot be written: " + why).c_str(), std::string(text));
    const std::vector<pgn::ReadGame> again = pgn::read_games(written);
    if (again.size() != 1 || again[0].failure) failure("a game written is not read back", written);
    const pgn::ReadGame& a = again[0];
    if (a.game.steps != g.game.steps || a.game.comment != g.game.comment || a.game.result != g.game.result ||
        a.game.start.fen() != g.game.start.fen() || a.last.fen() != g.last.fen())
      failure("a game written reads back as another", written);
  }
  return 0;
}
