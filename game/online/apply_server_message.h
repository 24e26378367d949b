// One message from the game server applied to the game: the receive loop,
// its tests and the online fuzzer all go through this one function, and the
// screen does only what the answer asks of it.
#pragma once

#include "game/board/effects.h"
#include "game/online/friend_clock.h"
#include "game/online/friend_messages.h"
#include "game/online/friend_offers.h"
#include "game/online/server_message.h"
#include "game/shell/state.h"

namespace game {

// What is left for the screen once the message has been applied.
enum class AfterMessage {
  Nothing,        // a text spoken or a cue played
  BoardEdited,    // the friend's move, remove or set changed the position: redraw the grid
  Refused,        // the friend's line does not fit the position, which is left as it was:
                  // redraw the grid, and the messages after it wait for the next read
  GameStarted,    // the guest's game has started: open the board
  Paired,         // a friend has joined: choose how to play online
  Quit,           // the server ends the game: read no more, go back to the main menu
  TakebackAsked,  // the friend asks to take back: the player answers (answer_takeback)
  DrawOffered,    // the friend offers a draw: the player answers (answer_draw)
};

// The friend's changes of the position start the friend's turn kept for a
// takeback (note_friend_turn_start); a resignation is taken as said, its
// words having come before it and the server's "quit" coming after. The
// clocks follow the friend's clock lines and moves; once the game has ended
// on time nothing the friend's lines say or do is taken.
AfterMessage apply_server_message(SharedState& s, FriendMoveState& st, OfferState& offers, FriendClockState& clocks,
                                  const ServerMessage& m, Effects& out);

}  // namespace game
