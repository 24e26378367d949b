// The friend's moves, captures, promotions and drops as they arrive from the
// game server, applied to the receiver's game so that its position ends up
// exactly the friend's (pockets, promoted marks, castling, clocks, checks).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chess/board.h"
#include "game/board/effects.h"
#include "game/online/server_message.h"
#include "game/shell/state.h"

namespace game {

// The lines of one friend's move arrive one by one: captured and exploded
// pieces first, then the move, then the exploding capturer or the promotion.
// Applied one by one as edits they would lose what only the move knows
// (clocks, pockets, promoted marks, repetition), so the position from before
// them is kept and the real move is played on it once it is known.
struct FriendMoveState {
  std::optional<chess::Board> before;             // the position before this turn's first line
  std::vector<chess::Square> removed;             // squares emptied since, before the move
  std::optional<chess::Move> played;              // the move, once played on `before`
  std::vector<chess::Square> follow_ups;          // removes still to come that the move already made
  std::optional<chess::Square> promotion_square;  // a promotion whose piece is still to come
  std::string left_fen;                           // the position as the last line left it
};

bool apply_friend_move(SharedState& s, FriendMoveState& st, const MoveMessage& m, Effects& out);
bool apply_removal(SharedState& s, FriendMoveState& st, const RemoveMessage& m);
// A promotion's piece completes the friend's move: the player then hears
// check and whose turn it is, as after any other move.
bool apply_placement(SharedState& s, FriendMoveState& st, const SetMessage& m, Effects& out);

// Whether the player's options differ from the words the friend's game sends
// of its moves (the game's own sentences, plain squares, which every peer
// sends and older ones expect): then the player hears the friend's move told
// in their own options, and those texts from the friend are not spoken.
bool retells_friend_moves(const GameOptions& options);
// Whether the friend's text is one its game sends of a move: the move, its
// capture, a piece destroyed or the promotion.
bool is_friend_move_text(const SharedState& s, const FriendMoveState& st, const std::string& text);

// The guest's game start: mode "online", wantturn, source cleared, board and
// gamemode from the tag, an empty history and empty lists of captured pieces,
// and the host's time control when it sent one; resets `st`.
void start_guest_game(SharedState& s, FriendMoveState& st, const BoardMessage& m,
                      std::optional<clock::TimeControl> control = std::nullopt);

}  // namespace game
