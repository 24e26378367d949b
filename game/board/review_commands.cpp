// Looking back through the game on the board screen: each key steps, the
// grid then shows the position looked at.
#include "game/board/review.h"
#include "game/game.h"
#include "game/shell/state.h"

namespace game {

namespace {

void look(Mywin& win, void (*step)(SharedState&, Effects&)) {
  LiveEffects out;
  step(g, out);
  win.sync_grid();
}

}  // namespace

void Mywin::look_back(wxCommandEvent&) { look(*this, step_back); }
void Mywin::look_forward(wxCommandEvent&) { look(*this, step_forward); }
void Mywin::look_at_start(wxCommandEvent&) { look(*this, to_start); }
void Mywin::look_at_present(wxCommandEvent&) { look(*this, to_present); }

}  // namespace game
