// Any bytes as a PGN file opened by Load Game: each game the reader accepts
// is put in play or refused with a reason; one in play has a consistent
// board whose history is the game's moves, and its export reads back to the
// same moves and the same last position.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/shell/pgn_export.h"
#include "game/shell/pgn_load.h"

using namespace game;
namespace pgn = chess::pgn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const pgn::Summary& summary : pgn::read_summaries(bytes)) (void)summary_entry(summary);
  for (const pgn::ReadGame& read : pgn::read_games(bytes)) {
    if (read.failure) continue;
    std::string why;
    std::optional<PgnInPlay> in_play = pgn_in_play(read.game, DropRule::Placement, &why);
    if (!in_play) {
      if (why.empty()) std::abort();
      continue;
    }
    SharedState s;
    put_in_play(s, std::move(*in_play));
    if (!s.board.is_consistent() || s.board.fen() != read.last.fen()) std::abort();
    if (s.move_records.size() != read.game.steps.size() || s.move_stack.size() != s.move_records.size()) std::abort();
    const std::string written = pgn::write_game(game_as_pgn(s, {2027, 1, 3}), &why);
    const auto again = pgn::read_games(written);
    if (again.size() != 1 || again[0].failure || again[0].last.fen() != read.last.fen() ||
        again[0].game.steps.size() != read.game.steps.size())
      std::abort();
    for (std::size_t i = 0; i < read.game.steps.size(); ++i)
      if (again[0].game.steps[i].kind != read.game.steps[i].kind ||
          again[0].game.steps[i].move != read.game.steps[i].move)
        std::abort();
  }
  return 0;
}
