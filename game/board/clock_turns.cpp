#include "game/board/clock_turns.h"

namespace game {

std::string clocks_sentence(const clock::ClockInPlay* clock) {
  if (!clock) return NO_CLOCK_SENTENCE;
  return clock::clocks_text(clock->clock(), clock->player(), clock::Opponent::Computer);
}

void tell_tick(const clock::ClockTick& tick, const GameOptions& options, Effects& out) {
  if (tick.warning && options.clock_warnings == ClockWarnings::Spoken) out.speak(*tick.warning);
  if (tick.cue) out.play(CLOCK_TICK_CUE);
}

void announce_time_up(const clock::TimeUp& end, chess::Color player, Effects& out) {
  if (!end.draw) out.play(end.fallen == player ? "lose.ogg" : "win.ogg");
  out.speak(clock::time_up_text(end, player, clock::Opponent::Computer));
}

}  // namespace game
