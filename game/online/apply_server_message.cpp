#include "game/online/apply_server_message.h"

#include <variant>

namespace game {

namespace {

template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

AfterMessage edited(bool applied) { return applied ? AfterMessage::BoardEdited : AfterMessage::Refused; }

// The server's word when the friend leaves. After a game the rules have
// ended the friend always leaves, and the news would follow the end's last
// word ("You win!"), so it is not said then.
bool friend_left_after_the_end(const SharedState& s, const SpeakMessage& m) {
  return m.text == "Your friend has left the game." && s.mode == "online" && s.board.outcome().over();
}

}  // namespace

AfterMessage apply_server_message(SharedState& s, FriendMoveState& st, const ServerMessage& m, Effects& out) {
  return std::visit(Overloaded{
                        [&](const SpeakMessage& m) {
                          // The friend's move is told again in the player's own options.
                          if (friend_left_after_the_end(s, m)) return AfterMessage::Nothing;
                          if (!retells_friend_moves(s.options) || !is_friend_move_text(s, st, m.text))
                            out.speak(m.text);
                          return AfterMessage::Nothing;
                        },
                        [&](const PlayMessage& m) {
                          out.play(m.sound);
                          return AfterMessage::Nothing;
                        },
                        [&](const MoveMessage& m) { return edited(apply_friend_move(s, st, m, out)); },
                        [&](const RemoveMessage& m) { return edited(apply_removal(s, st, m)); },
                        [&](const SetMessage& m) { return edited(apply_placement(s, st, m, out)); },
                        [&](const BoardMessage& m) {
                          start_guest_game(s, st, m);
                          return AfterMessage::GameStarted;
                        },
                        [&](const JoinedMessage&) { return AfterMessage::Paired; },
                        [&](const QuitMessage&) { return AfterMessage::Quit; },
                    },
                    m);
}

}  // namespace game
