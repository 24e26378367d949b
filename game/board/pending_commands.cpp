// Commands of the board whose work lands separately; until then they do nothing.
#include "game/game.h"

namespace game {

void Mywin::attacked_by(wxCommandEvent&) {}
void Mywin::nextpiece(char) {}
void Mywin::pa(wxCommandEvent&) {}
void Mywin::qa(wxCommandEvent&) {}
void Mywin::ka(wxCommandEvent&) {}
void Mywin::ba(wxCommandEvent&) {}
void Mywin::kn(wxCommandEvent&) {}
void Mywin::ra(wxCommandEvent&) {}
void Mywin::npiece(wxCommandEvent&) {}
void Mywin::ppiece(wxCommandEvent&) {}
void Mywin::lmove(wxCommandEvent&) {}
void Mywin::move(wxCommandEvent&) {}
void Mywin::repeat(wxCommandEvent&) {}
void Mywin::savegame(wxCommandEvent&) {}
void Mywin::exm(wxCommandEvent&) {}
void Mywin::loadgame() {}

}  // namespace game
