// The board screen: the grid of squares, the command table of the game, the
// computer's polling timer, and leaving the game.
#include <iterator>

#include <wx/grid.h>

#include "game/board/square_text.h"
#include "game/game.h"
#include "game/online/server_lines.h"
#include "game/platform/accessible.h"
#include "game/shell/state.h"
#include "game/shell/voiced_controls.h"

namespace game {

namespace {

struct Command {
  int flags;
  int key;
  void (Mywin::*handler)(wxCommandEvent&);
};

// The command table, in its order; the drop and chat keys come after it.
const Command COMMANDS[] = {
    {wxACCEL_NORMAL, WXK_UP, &Mywin::upa},
    {wxACCEL_NORMAL, WXK_DOWN, &Mywin::downa},
    {wxACCEL_NORMAL, WXK_LEFT, &Mywin::lefta},
    {wxACCEL_NORMAL, WXK_RIGHT, &Mywin::righta},
    {wxACCEL_NORMAL, 's', &Mywin::squarename},
    {wxACCEL_NORMAL, 'c', &Mywin::squarecolor},
    {wxACCEL_NORMAL, 'q', &Mywin::back},
    {wxACCEL_NORMAL, 'r', &Mywin::repeat},
    {wxACCEL_NORMAL, 'm', &Mywin::move},
    {wxACCEL_NORMAL, 'l', &Mywin::lmove},
    {wxACCEL_NORMAL, 'a', &Mywin::attacked_by},
    {wxACCEL_ALT, WXK_RIGHT, &Mywin::npiece},
    {wxACCEL_ALT, WXK_LEFT, &Mywin::ppiece},
    {wxACCEL_CTRL, 's', &Mywin::savegame},
    {wxACCEL_ALT, 'p', &Mywin::pa},
    {wxACCEL_ALT, 'k', &Mywin::ka},
    {wxACCEL_ALT, 'q', &Mywin::qa},
    {wxACCEL_ALT, 'b', &Mywin::ba},
    {wxACCEL_ALT, 'n', &Mywin::kn},
    {wxACCEL_ALT, 'r', &Mywin::ra},
    {wxACCEL_CTRL, 'e', &Mywin::exm},
    {wxACCEL_NORMAL, 'i', &Mywin::type_move},
};

int modifiers_of(int accel_flags) {
  int mods = 0;
  if (accel_flags & wxACCEL_ALT) mods |= wxMOD_ALT;
  if (accel_flags & wxACCEL_CTRL) mods |= wxMOD_CONTROL;
  if (accel_flags & wxACCEL_SHIFT) mods |= wxMOD_SHIFT;
  return mods;
}

// Key events name letters by their upper-case code; the table by lower case.
bool same_key(int table_key, int event_key) {
  if (table_key >= 'a' && table_key <= 'z') return event_key == table_key - 'a' + 'A';
  return event_key == table_key;
}

}  // namespace

void Mywin::board() {
  panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
  panel->SetBackgroundColour("white");
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  grid = new wxGrid(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, "The chess board.");
  grid->CreateGrid(8, 8);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      grid->SetReadOnly(r, c);
      grid->SetCellTextColour(r, c, "red");
      const chess::Piece p = g.board.piece_at(chess::make_square(r, c));
      if (p != chess::NO_PIECE) grid->SetCellValue(r, c, wxString(chess::piece_letter(p)));
      g.squares[r][c] = square_colour(r, c);
      grid->SetCellBackgroundColour(r, c, wxColour(wxString(g.squares[r][c])));
    }
  sizer->Add(grid, 0, 0, 0);
  panel->SetSizer(sizer);
  grid->SetFocus();
  // The grid is drawn by wx: screen readers learn its name only from us.
  set_accessible_name(grid, "The chess board.");
  set_accessible_name(grid->GetGridWindow(), "The chess board.");

  grid->Bind(wxEVT_KEY_DOWN, &Mywin::dokey, this);
  showpanel(panel);

  screen_keys_.clear();
  const int commands = int(std::size(COMMANDS));
  for (int i = 0; i < commands; ++i)
    screen_keys_.emplace_back(COMMANDS[i].flags, COMMANDS[i].key, board_command_ids_[i]);
  if (tag_keeps_pockets(g.gamemode)) screen_keys_.emplace_back(wxACCEL_CTRL, 'd', board_command_ids_[commands]);
  if (g.mode == "online") screen_keys_.emplace_back(wxACCEL_CTRL, 'c', board_command_ids_[commands + 1]);
  accel_tbl = wxAcceleratorTable(int(screen_keys_.size()), screen_keys_.data());
  SetAcceleratorTable(accel_tbl);

  if (g.mode == "offline") {
    stop_timer();
    timer = new wxTimer(this, board_timer_id_);
    timer->Start(500);
    if (!start_opponent()) {
      end_game();
      return;
    }
  }

  const bool players_turn = (g.board.side_to_move() == chess::WHITE) == g.wantturn;
  const wxString colour = g.wantturn ? "white" : "black";
  const wxString next = players_turn ? "Your move." : g.wantturn ? "Black moves first." : "White moves first.";
  message_box("You are " + colour + ". " + next, "Game info:", wxOK | wxICON_INFORMATION, this);
  if (grid == nullptr) return;  // the window went on to another screen meanwhile
  set_cursor(0, g.wantturn ? 0 : 7);
  if (!players_turn && g.mode == "offline") ai();
}

void Mywin::bind_board_commands() {
  auto add = [this](void (Mywin::*handler)(wxCommandEvent&)) {
    const wxWindowID id = wxWindow::NewControlId();
    Bind(wxEVT_MENU, handler, this, id);
    board_command_ids_.push_back(id);
  };
  for (const Command& command : COMMANDS) add(command.handler);
  add(&Mywin::droppiece);  // keyed in crazyhouse only
  add(&Mywin::chat);       // keyed online only
  board_timer_id_ = wxWindow::NewControlId();
  Bind(wxEVT_TIMER, &Mywin::check_ai, this, board_timer_id_);
  opponent_ready_id_ = wxWindow::NewControlId();
  Bind(wxEVT_THREAD, &Mywin::opponent_ready, this, opponent_ready_id_);
  Bind(wxEVT_GRID_SELECT_CELL, &Mywin::OnCellChange, this);
  Bind(wxEVT_CHAR_HOOK, &Mywin::on_char_hook, this);
}

void Mywin::on_char_hook(wxKeyEvent& event) {
  if (!screen_keys_.empty()) {
    const int mods = event.GetModifiers();
    for (const wxAcceleratorEntry& entry : screen_keys_) {
      if (same_key(entry.GetKeyCode(), event.GetKeyCode()) && modifiers_of(entry.GetFlags()) == mods) {
        wxCommandEvent command(wxEVT_MENU, entry.GetCommand());
        command.SetEventObject(this);
        ProcessWindowEvent(command);
        return;
      }
    }
  }
  event.Skip();
}

void Mywin::stop_timer() {
  if (timer == nullptr) return;
  timer->Stop();
  delete timer;
  timer = nullptr;
}

void Mywin::back(wxCommandEvent&) {
  if (message_box("Are you sure you wish to quit?", "Confirmation.", wxYES_NO, this) != wxYES) return;
  if (g.mode == "online" && g.socket) g.socket->send(quit_line());
  end_game();
}

void Mywin::end_game() {
  stop_timer();
  stop_opponent();
  changescreen(&Mywin::mainmenu);
}

}  // namespace game
