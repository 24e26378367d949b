/*
 * Clears a pending pick-up, tells the player, then online the friend and the server, with the quit
 * line last.
 */
#include "game/board/resignation.h"

#include "game/board/announcements.h"
#include "game/online/server_lines.h"

namespace game {

chess::Winner resign(SharedState& s, Effects& out) {
  s.source.reset();  // a piece in hand is put back
  out.play(RESIGNED_CUE);
  out.speak(you_resigned_sentence());
  if (s.mode == "online") {
    out.send(play_line(FRIEND_RESIGNED_CUE));
    out.send(speak_line(friend_resigned_sentence()));
    out.send(resign_line(s.player_colour()));
    out.send(quit_line());
  }
  // The colour tested is the resigning player's, so White resigning gives Black.
  return s.player_colour() == chess::WHITE ? chess::Winner::Black : chess::Winner::White;
}

}  // namespace game
