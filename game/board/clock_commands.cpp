// The clocks on the board screen: T, the board timer's look at the clocks
// (online, the receive loop's), a move's turn of the clocks and the end of a
// game on time.
#include <wx/dialog.h>

#include "game/board/clock_turns.h"
#include "game/game.h"
#include "game/shell/speech.h"
#include "game/shell/state.h"

namespace game {

namespace {

clock::Opponent opponent_here() { return g.mode == "online" ? clock::Opponent::Friend : clock::Opponent::Computer; }

}  // namespace

void Mywin::say_clocks(wxCommandEvent&) { speak(clocks_sentence(g.clock.get(), opponent_here())); }

int Mywin::board_tick_ms() const { return g.clock ? 100 : 500; }

bool Mywin::clock_tick() {
  if (!g.clock) return true;
  const clock::ClockTick tick = g.clock->tick(g.board);
  if (tick.time_up) {
    end_on_time(*tick.time_up);
    return false;
  }
  LiveEffects out;
  tell_tick(tick, g.options, out);
  return !g.clock->ended();
}

bool Mywin::clock_after_move() {
  if (!g.clock) return true;
  if (const auto end = g.clock->move_made(g.board)) {
    end_on_time(*end);
    return false;
  }
  return !g.clock->ended();
}

void Mywin::end_on_time(const clock::TimeUp& end) {
  LiveEffects out;
  end_on_time_told(end, g.player_colour(), g.mode == "online", out);
  // A dialog of the player's turn goes with the game; what it would have
  // done is silenced by the turn's outputs (TurnEffects).
  for (wxWindow* top : wxTopLevelWindows)
    if (auto* dialog = dynamic_cast<wxDialog*>(top); dialog && dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
  end_game();
}

}  // namespace game
