// A game's steps as the tests write them, each played through the game's
// own entry point: "e2e4" the player's move (a pawn promotes to a queen),
// "c e7e5" the computer's, "f e7e5" the friend's line, "put n c3" the
// player's placement or drop of a captured knight.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/board/move_entry.h"
#include "game/opponent/computer_move.h"
#include "online_player.h"

inline void play_step(OnlinePlayer& game, const std::string& step) {
  using namespace chess;
  game::SharedState& s = game.s;
  if (step.rfind("put ", 0) == 0) {
    const Square to = parse_square(step.substr(6));
    s.x = file_of(to), s.y = rank_of(to);
    auto held = std::find_if(s.pieces.begin(), s.pieces.end(),
                             [&](Piece p) { return type_of(p) == type_of(piece_from_letter(step[4])); });
    ASSERT_NE(held, s.pieces.end()) << step;
    const Piece chosen = *held;
    s.pieces.erase(held);
    ASSERT_NE(game::drop_from_hand(s, chosen, game.out), game::DropResult::Refused) << step;
  } else if (step.rfind("c ", 0) == 0) {
    const auto m = s.board.parse_uci(step.substr(2));
    ASSERT_TRUE(m) << step;
    ASSERT_NE(game::apply_computer_move(s, *m, game.out), game::ComputerMoveResult::Unplayable) << step;
  } else if (step.rfind("f ", 0) == 0) {
    ASSERT_TRUE(game.receive("move|" + step.substr(2, 2) + "|" + step.substr(4, 2))) << step;
  } else {
    const auto m = s.board.parse_uci(step);
    ASSERT_TRUE(m) << step;
    const game::PromotionChoice queens = [](Piece, Square) { return QUEEN; };
    ASSERT_NE(game::play_player_move(s, game.out, *m, false, queens), game::EnterResult::Refused) << step;
  }
}
