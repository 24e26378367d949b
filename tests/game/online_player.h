// A player of an online game as the tests drive it: the game state, what the
// friend's lines so far left for the next ones, and what the player heard.
#pragma once

#include <string_view>

#include "effects_recorder.h"
#include "game/online/apply_server_message.h"
#include "game/online/server_message.h"

struct OnlinePlayer {
  game::SharedState s;
  game::FriendMoveState st;
  game::OfferState offers;
  game::FriendClockState clocks;
  Recorder out;

  // One message applied as the online screen applies it; false when refused.
  bool apply(const game::ServerMessage& m) {
    return game::apply_server_message(s, st, offers, clocks, m, out) != game::AfterMessage::Refused;
  }
  // One message as it arrives; false when it cannot be read or is refused.
  bool receive(std::string_view bytes) {
    const game::ReadResult r = game::read_server_message(bytes);
    return r.status == game::MessageStatus::Ok && apply(*r.message);
  }
};
