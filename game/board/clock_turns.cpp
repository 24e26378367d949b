/*
 * Turns what the clocks report into speech, cues and lines for the friend, all through Effects; at
 * an end on time the player is told first, then, online, the friend.
 */
#include "game/board/clock_turns.h"

#include "game/online/server_lines.h"

namespace game {

std::string clocks_sentence(const clock::ClockInPlay* clock, clock::Opponent opponent) {
  if (!clock) return NO_CLOCK_SENTENCE;
  return clock::clocks_text(clock->clock(), clock->player(), opponent);
}

// The option silences the spoken warning alone; the cue plays either way.
void tell_tick(const clock::ClockTick& tick, const GameOptions& options, Effects& out) {
  if (tick.warning && options.clock_warnings == ClockWarnings::Spoken) out.speak(*tick.warning);
  if (tick.cue) out.play(CLOCK_TICK_CUE);
}

namespace {

const char* time_up_cue(const clock::TimeUp& end, chess::Color player) {
  return end.fallen == player ? "lose.ogg" : "win.ogg";
}

}  // namespace

void announce_time_up(const clock::TimeUp& end, chess::Color player, Effects& out, clock::Opponent opponent) {
  if (!end.draw) out.play(time_up_cue(end, player));
  out.speak(clock::time_up_text(end, player, opponent));
}

// Cue and words are built for ~player: if white plays here and white's time falls, this side hears
// lose.ogg and the friend win.ogg.
void tell_friend_time_up(const clock::TimeUp& end, chess::Color player, Effects& out) {
  out.send(time_up_line(end.fallen));
  if (!end.draw) out.send(play_line(time_up_cue(end, ~player)));
  out.send(speak_line(clock::time_up_text(end, ~player, clock::Opponent::Friend)));
  out.send(quit_line());
}

void end_on_time_told(const clock::TimeUp& end, chess::Color player, bool online, Effects& out) {
  announce_time_up(end, player, out, online ? clock::Opponent::Friend : clock::Opponent::Computer);
  if (online) tell_friend_time_up(end, player, out);
}

void note_clock_left(SharedState& s, chess::Color mover) {
  if (!s.clock) return;
  // Goes back past placements to the newest move and stops there; if the other side made it,
  // nothing is written, so an older move keeps its clock_left.
  for (auto r = s.move_records.rbegin(); r != s.move_records.rend(); ++r)
    if (!r->placement) {
      if (r->d.side == mover) r->clock_left = s.clock->clock().remaining(mover);
      return;
    }
}

}  // namespace game
