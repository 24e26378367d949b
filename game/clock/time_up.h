// What a fallen clock means for the game: the side whose time is up loses,
// unless the other side could never win from what it has left, which makes
// the game a draw (as the laws of chess say).
#pragma once

#include "chess/board.h"

namespace game::clock {

struct TimeUp {
  chess::Color fallen;
  bool draw;  // the other side cannot win from its material
  chess::Winner winner() const {
    if (draw) return chess::Winner::None;
    return fallen == chess::WHITE ? chess::Winner::Black : chess::Winner::White;
  }
};

inline TimeUp time_up(const chess::Board& board, chess::Color fallen) {
  return {fallen, !board.can_still_win(~fallen)};
}

}  // namespace game::clock
