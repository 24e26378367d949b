// The questions the two players of an online game ask each other: to take
// back the asker's last move, and to agree a draw. One question at a time
// each way; the lines are written in server_lines and read in server_message.
#pragma once

#include <cstddef>
#include <optional>

#include "game/board/effects.h"
#include "game/online/friend_messages.h"
#include "game/online/server_message.h"
#include "game/shell/state.h"

namespace game {

enum class QuestionKind { Takeback, Draw };
struct Question {
  QuestionKind kind;
  std::size_t point = 0;  // a takeback's: the number of moves in the board's history at the turn's start
};

struct OfferState {
  std::optional<Question> asked;      // the player's question, its answer still to come
  std::optional<Question> to_answer;  // the friend's question, before the player
  // After agreeing to go back to this point: the friend's moves sent before
  // our answer reached it were played on the position taken back, so its
  // edits are not the game's until it says it is back there too.
  std::optional<std::size_t> stale_until_done;
};

// The player's takeback online (Ctrl+Z, the game menu): the friend is asked
// to go back to the start of the player's last turn. False, after saying
// why, when there is nothing of the player's to take back or a question of
// the player's is still unanswered.
bool ask_takeback(const SharedState& s, OfferState& offers, Effects& out);
// The player's offer of a draw online; false, after saying why, while a
// question of the player's is still unanswered.
bool offer_draw_to_friend(OfferState& offers, Effects& out);

enum class OfferReply {
  Nothing,      // handled (or not for this game): nothing for the screen
  AskPlayer,    // offers.to_answer is for the player to answer
  BoardEdited,  // the game was taken back
};

// The friend's lines. A question while either side's is open, or to go back
// to a turn this side does not keep, is answered no at once; an answer to
// no question of the player's is ignored.
OfferReply receive_takeback(SharedState& s, FriendMoveState& st, OfferState& offers, const TakebackMessage& m,
                            Effects& out);
OfferReply receive_draw(OfferState& offers, const DrawMessage& m, Effects& out);

// The player's answer to offers.to_answer. A takeback agreed goes back to
// the asked turn's start, with every turn after it, and is told; true when
// it went back. A draw agreed is said, the friend is told and the server
// told the game is over; true when the game has ended so.
bool answer_takeback(SharedState& s, FriendMoveState& st, OfferState& offers, bool agreed, Effects& out);
bool answer_draw(OfferState& offers, bool agreed, Effects& out);

}  // namespace game
