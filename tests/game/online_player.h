// A player of an online game as the tests drive it: the game state, what the
// friend's lines so far left for the next ones, and what the player heard.
#pragma once

#include <string_view>

#include "effects_recorder.h"
#include "game/online/friend_messages.h"
#include "game/online/server_message.h"

struct OnlinePlayer {
  game::SharedState s;
  game::FriendMoveState st;
  Recorder out;

  // One message applied as the online screen applies it; false when refused.
  bool apply(const game::ServerMessage& m) {
    using namespace game;
    if (auto* speak = std::get_if<SpeakMessage>(&m)) out.speak(speak->text);
    if (auto* sound = std::get_if<PlayMessage>(&m)) out.play(sound->sound);
    if (auto* board = std::get_if<BoardMessage>(&m)) start_guest_game(s, st, *board);
    if (auto* move = std::get_if<MoveMessage>(&m)) return apply_friend_move(s, st, *move, out);
    if (auto* remove = std::get_if<RemoveMessage>(&m)) return apply_removal(s, st, *remove);
    if (auto* set = std::get_if<SetMessage>(&m)) return apply_placement(s, st, *set, out);
    return true;
  }
  // One message as it arrives; false when it cannot be read or is refused.
  bool receive(std::string_view bytes) {
    const game::ReadResult r = game::read_server_message(bytes);
    return r.status == game::MessageStatus::Ok && apply(*r.message);
  }
};
