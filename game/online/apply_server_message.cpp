#include "game/online/apply_server_message.h"

#include <variant>

#include "game/board/clock_turns.h"
#include "game/board/takeback.h"

namespace game {

namespace {

template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

AfterMessage edited(bool applied) { return applied ? AfterMessage::BoardEdited : AfterMessage::Refused; }

// The server's word when the friend leaves. After a game the rules or the
// clock have ended the friend always leaves, and the news would follow the
// end's last word ("You win!"), so it is not said then.
bool friend_left_after_the_end(const SharedState& s, const SpeakMessage& m) {
  return m.text == "Your friend has left the game." && s.mode == "online" &&
         (s.board.outcome().over() || ended_on_time(s));
}

// `question`: what the screen does when the player is to answer.
AfterMessage after_offer(OfferReply reply, AfterMessage question) {
  switch (reply) {
    case OfferReply::Nothing:
      break;
    case OfferReply::AskPlayer:
      return question;
    case OfferReply::BoardEdited:
      return AfterMessage::BoardEdited;
  }
  return AfterMessage::Nothing;
}

}  // namespace

AfterMessage apply_server_message(SharedState& s, FriendMoveState& st, OfferState& offers, FriendClockState& clocks,
                                  const ServerMessage& m, Effects& out) {
  // A change of the position from the friend: its turn's start is kept
  // first, unless the change is of a position since taken back, or comes
  // after the game has ended on time.
  const auto friends_edit = [&](auto apply) {
    if (offers.stale_until_done || ended_on_time(s)) return AfterMessage::Nothing;
    note_friend_turn_start(s);
    return edited(apply());
  };
  return std::visit(
      Overloaded{
          [&](const SpeakMessage& m) {
            // Words of moves since taken back (a chat in that moment goes with
            // them), or of an end on time already told.
            if (offers.stale_until_done || ended_on_time(s)) return AfterMessage::Nothing;
            // The friend's move is told again in the player's own options.
            if (friend_left_after_the_end(s, m)) return AfterMessage::Nothing;
            if (!retells_friend_moves(s.options) || !is_friend_move_text(s, st, m.text)) out.speak(m.text);
            return AfterMessage::Nothing;
          },
          [&](const PlayMessage& m) {
            if (!offers.stale_until_done && !ended_on_time(s)) out.play(m.sound);
            return AfterMessage::Nothing;
          },
          [&](const MoveMessage& m) {
            const AfterMessage after = friends_edit([&] { return apply_friend_move(s, st, m, out); });
            if (after == AfterMessage::BoardEdited) friend_moved_on_clock(s, clocks, out);
            return after;
          },
          [&](const RemoveMessage& m) { return friends_edit([&] { return apply_removal(s, st, m); }); },
          [&](const SetMessage& m) {
            const AfterMessage after = friends_edit([&] { return apply_placement(s, st, m, out); });
            // A promotion's piece completes the friend's move and its record, whose time is the one told.
            if (after == AfterMessage::BoardEdited) note_clock_left(s, ~s.player_colour());
            return after;
          },
          [&](const BoardMessage& m) {
            start_guest_game(s, st, m, clocks.control);
            offers = OfferState{};
            clocks = FriendClockState{};
            return AfterMessage::GameStarted;
          },
          [&](const JoinedMessage&) { return AfterMessage::Paired; },
          [&](const QuitMessage&) {
            // A question still before the player has no game left to answer
            // for, and the clocks stop with the game.
            offers = OfferState{};
            clocks = FriendClockState{};
            if (s.clock) s.clock->end();
            return AfterMessage::Quit;
          },
          [&](const TakebackMessage& m) {
            return after_offer(receive_takeback(s, st, offers, m, out), AfterMessage::TakebackAsked);
          },
          [&](const DrawMessage& m) { return after_offer(receive_draw(offers, m, out), AfterMessage::DrawOffered); },
          [&](const ResignMessage&) { return AfterMessage::Nothing; },
          [&](const TimeControlMessage& m) {
            receive_time_control(clocks, m);
            return AfterMessage::Nothing;
          },
          [&](const ClockMessage& m) {
            // The time of a move since taken back is not the game's.
            if (!offers.stale_until_done) receive_clock(s, clocks, m);
            return AfterMessage::Nothing;
          },
          [&](const TimeUpMessage& m) {
            receive_time_up(s, m, out);
            return AfterMessage::Nothing;
          },
      },
      m);
}

}  // namespace game
