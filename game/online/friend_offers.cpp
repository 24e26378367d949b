/*
 * Carries takeback and draw questions between the two games, from the asking to the answer.
 * OfferState holds the player's own open question in `asked` and the friend's in `to_answer`, and
 * an answer counts only against a question of its own kind. In a takeback the answering game goes
 * back first and sends Yes; the asking game then follows and sends Done, which ends the answering
 * game's `stale_until_done`.
 */
#include "game/online/friend_offers.h"

#include "game/board/announcements.h"
#include "game/board/takeback.h"
#include "game/online/server_lines.h"

namespace game {

namespace {

bool question_open(const OfferState& offers) { return offers.asked || offers.to_answer; }

bool asked(const OfferState& offers, QuestionKind kind) { return offers.asked && offers.asked->kind == kind; }

// A takeback gives no time back: the clocks keep what they have, and the
// side to move's runs from now (the clock's own look would follow later).
void clock_follows_board(SharedState& s) {
  if (s.clock) s.clock->start(s.board.side_to_move());
}

}  // namespace

bool ask_takeback(const SharedState& s, OfferState& offers, Effects& out) {
  if (offers.asked) {
    out.speak(question_pending_sentence());
    return false;
  }
  const std::optional<std::size_t> point = players_last_turn(s);
  if (!point) {
    out.speak(nothing_to_take_back_sentence());
    return false;
  }
  // The point is kept as well as sent, so that the friend's Yes can be matched with this very
  // question.
  offers.asked = Question{QuestionKind::Takeback, *point};
  out.send(takeback_ask_line(*point));
  out.speak(takeback_asked_sentence());
  return true;
}

bool offer_draw_to_friend(OfferState& offers, Effects& out) {
  if (offers.asked) {
    out.speak(question_pending_sentence());
    return false;
  }
  offers.asked = Question{QuestionKind::Draw};
  out.send(draw_offer_line());
  out.speak(draw_offered_sentence());
  return true;
}

OfferReply receive_takeback(SharedState& s, FriendMoveState& st, OfferState& offers, const TakebackMessage& m,
                            Effects& out) {
  switch (m.step) {
    case TakebackStep::Ask:
      // When both players ask at the same moment, each game refuses the other's question, so both
      // questions close and neither player is prompted.
      if (question_open(offers) || !keeps_turn_start(s, m.point, true)) {
        out.send(takeback_no_line());
        return OfferReply::Nothing;
      }
      offers.to_answer = Question{QuestionKind::Takeback, m.point};
      return OfferReply::AskPlayer;
    case TakebackStep::Yes: {
      // With a question open for point 6, a Yes for point 4 changes nothing and sends no Done.
      if (!asked(offers, QuestionKind::Takeback) || offers.asked->point != m.point) return OfferReply::Nothing;
      offers.asked.reset();
      // Done goes out whatever this returns, because the friend's game ignores this side's moves
      // until it comes.
      const bool went_back = take_back_to(s, m.point, false, out);
      if (went_back) {
        st = FriendMoveState{};
        clock_follows_board(s);
      }
      // The friend is back there already, and waits for this word.
      out.send(takeback_done_line(m.point));
      return went_back ? OfferReply::BoardEdited : OfferReply::Nothing;
    }
    case TakebackStep::No:
      if (!asked(offers, QuestionKind::Takeback)) return OfferReply::Nothing;
      offers.asked.reset();
      out.speak(friend_disagrees_sentence());
      return OfferReply::Nothing;
    case TakebackStep::Done:
      // Only the Done of the latest takeback counts: while 4 is awaited, a late Done for 6 leaves
      // the mark in place.
      if (offers.stale_until_done == m.point) offers.stale_until_done.reset();
      return OfferReply::Nothing;
  }
  return OfferReply::Nothing;
}

OfferReply receive_draw(OfferState& offers, const DrawMessage& m, Effects& out) {
  switch (m.step) {
    case DrawStep::Offer:
      if (question_open(offers)) {
        out.send(draw_answer_line(false));
        return OfferReply::Nothing;
      }
      offers.to_answer = Question{QuestionKind::Draw};
      return OfferReply::AskPlayer;
    case DrawStep::Yes:
      // The friend's game is over; the server's "quit" follows.
      if (!asked(offers, QuestionKind::Draw)) return OfferReply::Nothing;
      offers.asked.reset();
      out.speak(draw_by_agreement_sentence());
      return OfferReply::Nothing;
    case DrawStep::No:
      if (!asked(offers, QuestionKind::Draw)) return OfferReply::Nothing;
      offers.asked.reset();
      out.speak(friend_declines_draw_sentence());
      return OfferReply::Nothing;
  }
  return OfferReply::Nothing;
}

// The question is cleared before it is acted on, so a second answer finds none and returns false.
bool answer_takeback(SharedState& s, FriendMoveState& st, OfferState& offers, bool agreed, Effects& out) {
  if (!offers.to_answer || offers.to_answer->kind != QuestionKind::Takeback) return false;
  const std::size_t point = offers.to_answer->point;
  offers.to_answer.reset();
  // The turn asked for is still kept: the friend's lines that came while
  // the player thought only added turns after it.
  if (!agreed || !take_back_to(s, point, true, out)) {
    out.send(takeback_no_line());
    return false;
  }
  st = FriendMoveState{};
  clock_follows_board(s);
  // Lines the friend sent before hearing the Yes belong to the position just undone; while this is
  // set, apply_server_message drops its moves, texts and clock times.
  offers.stale_until_done = point;
  out.send(takeback_yes_line(point));
  return true;
}

// The answer is sent before the quit line, so the friend's game can announce the agreement before
// the game is closed. True means the draw is agreed.
bool answer_draw(OfferState& offers, bool agreed, Effects& out) {
  if (!offers.to_answer || offers.to_answer->kind != QuestionKind::Draw) return false;
  offers.to_answer.reset();
  out.send(draw_answer_line(agreed));
  if (!agreed) return false;
  out.speak(draw_by_agreement_sentence());
  out.send(quit_line());
  return true;
}

}  // namespace game
