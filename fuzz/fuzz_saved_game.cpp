// Any bytes as a saved-game file: reading must refuse cleanly (with a reason)
// or give a consistent board that writes back and reads again unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/shell/saved_game.h"

using namespace game;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string why;
  auto game = read_saved_game(bytes, &why);
  if (!game) {
    if (why.empty()) std::abort();
    return 0;
  }
  if (!game->board.is_consistent()) std::abort();
  const std::string written = saved_game_bytes(*game);
  auto again = read_saved_game(written, &why);
  if (!again) std::abort();
  if (again->tag != game->tag || again->board.fen() != game->board.fen() ||
      again->board.is_chess960() != game->board.is_chess960() || again->pieces != game->pieces ||
      again->aipieces != game->aipieces || again->wantturn != game->wantturn || again->clock != game->clock)
    std::abort();
  // A five-value file is written with an empty move list.
  if (again->move_list.value_or(std::vector<std::string>{}) != game->move_list.value_or(std::vector<std::string>{}))
    std::abort();
  if (saved_game_bytes(*again) != written) std::abort();
  (void)move_list_text(again->move_list.value_or(std::vector<std::string>{}));
  return 0;
}
