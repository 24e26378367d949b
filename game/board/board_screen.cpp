// The board screen: the grid of squares, the command table of the game, the
// computer's polling timer, and leaving the game.
#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <wx/grid.h>

#include "game/board/announcements.h"
#include "game/board/board_help.h"
#include "game/board/board_view.h"
#include "game/board/review.h"
#include "game/board/square_text.h"
#include "game/game.h"
#include "game/online/server_lines.h"
#include "game/platform/accessible.h"
#include "game/shell/dialogs.h"
#include "game/shell/services.h"
#include "game/shell/settings_file.h"
#include "game/shell/speech.h"
#include "game/shell/state.h"
#include "game/shell/voiced_controls.h"

namespace game {

namespace {

// One command of the board screen. The same rows serve three users: bind_board_commands ties the
// handler to a window id, board() turns flags and key into an accelerator entry, and help_of
// groups rows by handler and takes the text from `does`. A row's index, its place, is what links
// the three.
struct Command {
  int flags;
  int key;
  void (Mywin::*handler)(wxCommandEvent&);
  const char* does;  // what the help list says it does
};

// The command table, in its order (the help list's too); the keys bound
// outside it come after it.
const Command COMMANDS[] = {
    {wxACCEL_NORMAL, WXK_UP, &Mywin::upa, "Move the cursor up."},
    {wxACCEL_NORMAL, WXK_DOWN, &Mywin::downa, "Move the cursor down."},
    {wxACCEL_NORMAL, WXK_LEFT, &Mywin::lefta, "Move the cursor left."},
    {wxACCEL_NORMAL, WXK_RIGHT, &Mywin::righta, "Move the cursor right."},
    {wxACCEL_NORMAL, 's', &Mywin::squarename, "Say the square and its piece."},
    {wxACCEL_NORMAL, 'c', &Mywin::squarecolor, "Say the colour of the square."},
    {wxACCEL_NORMAL, 'q', &Mywin::back, "Leave the game."},
    {wxACCEL_NORMAL, WXK_ESCAPE, &Mywin::game_menu, "Open the game menu."},
    {wxACCEL_CTRL, 'z', &Mywin::take_back_move, "Take back your last move."},
    {wxACCEL_NORMAL, 'r', &Mywin::repeat, "Repeat the last thing said."},
    {wxACCEL_NORMAL, 'm', &Mywin::move, "Say the legal moves of your piece here."},
    {wxACCEL_NORMAL, 'l', &Mywin::lmove, "Say the opponent's last move."},
    {wxACCEL_NORMAL, 'i', &Mywin::type_move, "Type a move."},
    {wxACCEL_NORMAL, 'a', &Mywin::attacked_by, "Say who attacks this square."},
    {wxACCEL_NORMAL, 'd', &Mywin::defended_by, "Say who defends this square."},
    {wxACCEL_NORMAL, 'f', &Mywin::read_file, "Read the file."},
    {wxACCEL_SHIFT, 'f', &Mywin::read_rank, "Read the rank."},
    {wxACCEL_NORMAL, 'x', &Mywin::read_diagonals, "Read the diagonals through this square."},
    {wxACCEL_NORMAL, 'w', &Mywin::white_pieces, "List the white pieces."},
    {wxACCEL_NORMAL, 'b', &Mywin::black_pieces, "List the black pieces."},
    {wxACCEL_SHIFT, 'a', &Mywin::your_threatened, "List your pieces under attack."},
    {wxACCEL_SHIFT, 'd', &Mywin::their_threatened, "List the opponent's pieces you attack."},
    {wxACCEL_ALT, WXK_RIGHT, &Mywin::npiece, "Go to the next piece."},
    {wxACCEL_ALT, WXK_LEFT, &Mywin::ppiece, "Go to the previous piece."},
    {wxACCEL_CTRL, 's', &Mywin::savegame, "Save the game."},
    {wxACCEL_ALT, 'p', &Mywin::pa, "Go to the next pawn."},
    {wxACCEL_ALT, 'k', &Mywin::ka, "Go to the next king."},
    {wxACCEL_ALT, 'q', &Mywin::qa, "Go to the next queen."},
    {wxACCEL_ALT, 'b', &Mywin::ba, "Go to the next bishop."},
    {wxACCEL_ALT, 'n', &Mywin::kn, "Go to the next knight."},
    {wxACCEL_ALT, 'r', &Mywin::ra, "Go to the next rook."},
    {wxACCEL_CTRL, 'e', &Mywin::exm, "Export the move list as text."},
    {wxACCEL_CTRL | wxACCEL_SHIFT, 'e', &Mywin::export_pgn, "Export the game as PGN."},
    {wxACCEL_NORMAL, 't', &Mywin::say_clocks, "Say both clocks."},
    {wxACCEL_NORMAL, 'p', &Mywin::recent_moves, "Say the last three moves."},
    {wxACCEL_SHIFT, 'p', &Mywin::whole_game, "Say every move of the game."},
    {wxACCEL_CTRL, WXK_LEFT, &Mywin::look_back, "Look at the position one move back."},
    {wxACCEL_CTRL, WXK_RIGHT, &Mywin::look_forward, "Look at the position one move forward."},
    {wxACCEL_CTRL, WXK_HOME, &Mywin::look_at_start, "Look at the start of the game."},
    {wxACCEL_CTRL, WXK_END, &Mywin::look_at_present, "Return to the game from looking back."},
    {wxACCEL_CTRL, WXK_DOWN, &Mywin::next_mistake, "Go to the next mistake of the reviewed game."},
    {wxACCEL_CTRL, WXK_UP, &Mywin::previous_mistake, "Go to the previous mistake of the reviewed game."},
    {wxACCEL_NORMAL, 'h', &Mywin::hint, "Give a hint: the best move here."},
    {wxACCEL_NORMAL, 'e', &Mywin::evaluation, "Say who is better, and by how much."},
    {wxACCEL_SHIFT, '/', &Mywin::help, "List the commands of this screen."},
    {wxACCEL_NORMAL, WXK_F1, &Mywin::help, "List the commands of this screen."},
    // Ctrl+Plus is Ctrl+= with or without Shift on most keyboards, or the keypad's +.
    {wxACCEL_CTRL, '=', &Mywin::larger_text, "Make the text larger."},
    {wxACCEL_CTRL | wxACCEL_SHIFT, '=', &Mywin::larger_text, "Make the text larger."},
    {wxACCEL_CTRL, '+', &Mywin::larger_text, "Make the text larger."},
    {wxACCEL_CTRL | wxACCEL_SHIFT, '+', &Mywin::larger_text, "Make the text larger."},
    {wxACCEL_CTRL, WXK_NUMPAD_ADD, &Mywin::larger_text, "Make the text larger."},
    {wxACCEL_CTRL, '-', &Mywin::smaller_text, "Make the text smaller."},
    {wxACCEL_CTRL, WXK_NUMPAD_SUBTRACT, &Mywin::smaller_text, "Make the text smaller."},
};
// Places 0 to TABLE_SIZE - 1 are rows of COMMANDS; the constants below continue the count from
// there, so adding a row shifts them along with it.
constexpr int TABLE_SIZE = int(std::size(COMMANDS));

// Bound outside the table: Enter by the grid itself, the others on some
// screens only. Their identifiers follow the table's.
const Command ENTER_COMMAND = {wxACCEL_NORMAL, WXK_RETURN, &Mywin::enter_key, "Pick up a piece, or put it down here."};
const Command DROP_COMMAND = {wxACCEL_CTRL, 'd', &Mywin::droppiece, "Drop a captured piece here."};
const Command CHAT_COMMAND = {wxACCEL_CTRL, 'c', &Mywin::chat, "Chat with your friend."};
const Command CHECKS_COMMAND = {wxACCEL_SHIFT, 'c', &Mywin::checks, "Say how many checks each side has given."};
// Another command outside the table needs its own place here, a larger COMMAND_COUNT, a branch in
// command_at and a line in screen_commands. Without the larger count bind_board_commands would
// give it no id.
constexpr int ENTER_AT = TABLE_SIZE, DROP_AT = TABLE_SIZE + 1, CHAT_AT = TABLE_SIZE + 2, CHECKS_AT = TABLE_SIZE + 3,
              COMMAND_COUNT = TABLE_SIZE + 4;

// Places outside the four named ones index COMMANDS directly, with no range check, so `i` must lie
// between 0 and COMMAND_COUNT - 1.
const Command& command_at(int i) {
  if (i == ENTER_AT) return ENTER_COMMAND;
  if (i == DROP_AT) return DROP_COMMAND;
  if (i == CHAT_AT) return CHAT_COMMAND;
  if (i == CHECKS_AT) return CHECKS_COMMAND;
  return COMMANDS[i];
}

// The commands a board screen has, by their place: with pockets (crazyhouse)
// the drop, online the chat, in three-check the count of checks.
std::vector<int> screen_commands(bool pockets, bool online, bool three_check) {
  // The places returned can have gaps: online without pockets the list ends ENTER_AT, CHAT_AT,
  // with DROP_AT left out. Ids are therefore looked up by place and not by position in this list.
  std::vector<int> out;
  for (int i = 0; i < TABLE_SIZE; ++i) out.push_back(i);
  out.push_back(ENTER_AT);
  if (pockets) out.push_back(DROP_AT);
  if (online) out.push_back(CHAT_AT);
  if (three_check) out.push_back(CHECKS_AT);
  return out;
}

// The key as the player hears it named: "Shift+F", "Alt+Right", "Ctrl+S".
std::string key_name(int flags, int key) {
  std::string name;
  if (flags & wxACCEL_CTRL) name += "Ctrl+";
  if (flags & wxACCEL_ALT) name += "Alt+";
  // This comes before Shift is added to the name, so Shift+/ is read as "Question mark" and not as
  // "Shift+Question mark".
  if (key == '/' && (flags & wxACCEL_SHIFT)) return name + "Question mark";  // the key is its shifted sign
  // Plus is typed with or without Shift, on the main keys or the keypad: one name.
  if (key == '=' || key == '+' || key == WXK_NUMPAD_ADD) return name + "Plus";
  if (key == '-' || key == WXK_NUMPAD_SUBTRACT) return name + "Minus";
  // Shift is added after the plus and minus tests, which is why Ctrl+= and Ctrl+Shift+= are both
  // named "Ctrl+Plus" and help_of can merge them.
  if (flags & wxACCEL_SHIFT) name += "Shift+";
  switch (key) {
    case WXK_UP:
      return name + "Up";
    case WXK_DOWN:
      return name + "Down";
    case WXK_LEFT:
      return name + "Left";
    case WXK_RIGHT:
      return name + "Right";
    case WXK_RETURN:
      return name + "Enter";
    case WXK_HOME:
      return name + "Home";
    case WXK_END:
      return name + "End";
    case WXK_ESCAPE:
      return name + "Escape";
    default:
      break;
  }
  // wx numbers the function keys consecutively, so WXK_F1 gives 0 + 1, "F1".
  if (key >= WXK_F1 && key <= WXK_F12) return name + "F" + std::to_string(key - WXK_F1 + 1);
  if (key >= 'a' && key <= 'z') return name + char(key - 'a' + 'A');
  // Suits printable characters. The special WXK_ codes do not fit a char, so a new one used in the
  // table needs its own case in the switch above.
  return name + char(key);
}

// The help list's entries, each with the place of its command; keys of one
// handler are one entry.
std::vector<std::pair<HelpEntry, int>> help_of(bool pockets, bool online, bool three_check) {
  // The first row of a handler fixes the entry's position, its text and the place that is run when
  // the entry is chosen; later rows of that handler add no more than a key name. The text of those
  // later rows is ignored, so it should agree with the first.
  std::vector<std::pair<HelpEntry, int>> out;
  for (int i : screen_commands(pockets, online, three_check)) {
    const Command& c = command_at(i);
    auto same =
        std::find_if(out.begin(), out.end(), [&](const auto& e) { return command_at(e.second).handler == c.handler; });
    if (same != out.end()) {
      const std::string name = key_name(c.flags, c.key);
      auto& keys = same->first.keys;
      // Different keys can share a name: the five rows of larger_text are all called "Ctrl+Plus",
      // so that entry shows one key.
      if (std::find(keys.begin(), keys.end(), name) == keys.end()) keys.push_back(name);
    } else
      out.push_back({HelpEntry{{key_name(c.flags, c.key)}, c.does}, i});
  }
  return out;
}

// Accelerator flags and key event modifiers are separate sets of wx constants, translated here bit
// by bit. A plain key gives 0, which on_char_hook compares exactly, so it does not match while a
// modifier is held.
int modifiers_of(int accel_flags) {
  int mods = 0;
  if (accel_flags & wxACCEL_ALT) mods |= wxMOD_ALT;
  if (accel_flags & wxACCEL_CTRL) mods |= wxMOD_CONTROL;
  if (accel_flags & wxACCEL_SHIFT) mods |= wxMOD_SHIFT;
  return mods;
}

// Key events name letters by their upper-case code; the table by lower case.
bool same_key(int table_key, int event_key) {
  // For example the table's 'f' matches the event code 'F'. Keys other than lower-case letters,
  // such as WXK_UP or '=', are compared as they are.
  if (table_key >= 'a' && table_key <= 'z') return event_key == table_key - 'a' + 'A';
  return event_key == table_key;
}

// These three read the current game when called. board() uses them to choose the keys and help()
// to build its list, so both describe the same set of commands as long as the game's mode and
// variant stay put.
bool pockets_here() { return tag_keeps_pockets(g.gamemode); }
bool online_here() { return g.mode == "online"; }
bool three_check_here() { return g.board.variant() == chess::Variant::ThreeCheck; }

}  // namespace

// Builds the screen, installs its keys, then starts the game on it. The keys and the speech
// watcher are in place before the first message box. The function returns early when the opponent
// does not start, when the game is already finished, or when the screen was left while a box was
// open.
void Mywin::board() {
  panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
  panel->SetBackgroundColour("white");
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  grid = new wxGrid(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, "The chess board.");
  grid->CreateGrid(8, 8);
  // The grid's row is the file and its column the rank, because make_square takes the file first:
  // r = 4, c = 0 is e1. This is not the Place of board_picture.h, where row 0 is the top of the
  // drawn board.
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      // In an editable cell a typed letter would open wx's cell editor instead of serving as a
      // command.
      grid->SetReadOnly(r, c);
      grid->SetCellTextColour(r, c, "red");
      const chess::Piece p = g.board.piece_at(chess::make_square(r, c));
      if (p != chess::NO_PIECE) grid->SetCellValue(r, c, wxString(chess::piece_letter(p)));
      g.squares[r][c] = square_colour(r, c);
      grid->SetCellBackgroundColour(r, c, wxColour(wxString(g.squares[r][c])));
    }
  sizer->Add(grid, 0, 0, 0);
  // Without wxST_NO_AUTORESIZE the control would resize itself to fit each new text; its size is
  // to come from the layout.
  spoken_line = new wxStaticText(panel, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
  sizer->Add(spoken_line, 0, wxEXPAND, 0);
  panel->SetSizer(sizer);
  // Grows the window but does not shrink it, side by side: 1000 by 600 becomes 1000 by 850.
  if (GetSize().x < DEFAULT_WINDOW_SIDE || GetSize().y < DEFAULT_WINDOW_SIDE)
    SetSize(wxSize(std::max(GetSize().x, DEFAULT_WINDOW_SIDE), std::max(GetSize().y, DEFAULT_WINDOW_SIDE)));
  // Has to follow the resizing above, since the square and label sizes are worked out from the
  // client area.
  dress_board(*grid, *spoken_line, GetClientSize());
  // The watcher looks at the members when something is said, not at copies taken now, so it does
  // nothing while there is no grid or line to refresh.
  set_speech_watcher([this](const std::string& said) {
    if (grid && spoken_line) refresh_board(*grid, *spoken_line, said);
  });
  panel->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    if (grid && spoken_line) {
      dress_board(*grid, *spoken_line, GetClientSize());
      panel->Layout();
    }
    // Lets wx carry on with its own handling of the size event.
    event.Skip();
  });
  grid->SetFocus();
  // The grid is drawn by wx: screen readers learn its name only from us.
  set_accessible_name(grid, "The chess board.");
  // wxGrid shows its cells in a child window of its own, which needs the name as well as the outer
  // control.
  set_accessible_name(grid->GetGridWindow(), "The chess board.");

  grid->Bind(wxEVT_KEY_DOWN, &Mywin::dokey, this);
  showpanel(panel);

  // board() runs again for a later game, whose commands may differ, so the previous screen's keys
  // go first. The list is kept after the accelerator table is made because on_char_hook searches
  // it.
  screen_keys_.clear();
  for (int i : screen_commands(pockets_here(), online_here(), three_check_here()))
    if (i != ENTER_AT)  // the grid's own key (dokey)
      screen_keys_.emplace_back(command_at(i).flags, command_at(i).key, board_command_ids_[i]);
  accel_tbl = wxAcceleratorTable(int(screen_keys_.size()), screen_keys_.data());
  SetAcceleratorTable(accel_tbl);

  if (g.mode == "offline") {
    // Deletes a timer left from an earlier game before the pointer is overwritten.
    stop_timer();
    timer = new wxTimer(this, board_timer_id_);
    timer->Start(board_tick_ms());
    if (!start_opponent()) {
      // end_game has already moved to the main menu, so nothing further down may touch this
      // screen.
      end_game();
      return;
    }
  } else if (g.clock && timer != nullptr) {
    timer->Start(board_tick_ms());  // online, the receive loop looks at the clocks as often
  }

  // A finished game opens to be looked back through: no turn, no clock, no computer.
  if (g.finished) {
    message_box(wxString::FromUTF8(finished_game_sentence(g.finished->result)), "Game info:", wxOK | wxICON_INFORMATION,
                this);
    // The message box runs its own event loop, in which the screen can change, so the grid is
    // tested again before it is used.
    if (grid != nullptr) set_cursor(0, g.wantturn ? 0 : 7);
    return;
  }
  // `wantturn` is true when the player has white. With black at the start of a game the side to
  // move is white, so true == false gives false and the computer or the friend moves first.
  const bool players_turn = (g.board.side_to_move() == chess::WHITE) == g.wantturn;
  const wxString colour = g.wantturn ? "white" : "black";
  // When it is not the player's turn the side to move is the other colour, so a player with white
  // is told that black moves first. This happens with a position where black is to move.
  const wxString next = players_turn ? "Your move." : g.wantturn ? "Black moves first." : "White moves first.";
  wxString info = "You are " + colour + ". " + next;
  // Online, the guest learns the host's time control here (the host hears its choice again).
  if (g.clock && g.mode == "online")
    info += " " + wxString::FromUTF8(clock::time_control_text(g.clock->clock().control()));
  message_box(info, "Game info:", wxOK | wxICON_INFORMATION, this);
  if (grid == nullptr) return;  // the window went on to another screen meanwhile
  set_cursor(0, g.wantturn ? 0 : 7);
  // Started after the box is closed, so the time spent reading it is not charged, and before ai(),
  // so the clock is already running when the computer is asked for its move.
  if (g.clock) g.clock->start(g.board.side_to_move());
  if (!players_turn && g.mode == "offline") ai();
}

void Mywin::larger_text(wxCommandEvent&) { change_text_size(1); }
void Mywin::smaller_text(wxCommandEvent&) { change_text_size(-1); }

// The new size is saved at once, then applied to the board if one is shown. A step beyond either
// end leaves the size as it was but is still announced: Normal with -1 says "Text size: normal,
// the smallest."
void Mywin::change_text_size(int step) {
  g.options.text_size = step_text_size(g.options.text_size, step);
  write_settings(settings_path(), g.chessengine, g.options, g.settings_document);
  if (grid && spoken_line) {
    dress_board(*grid, *spoken_line, GetClientSize());
    panel->Layout();
  }
  speak(text_size_sentence(g.options.text_size));
}

// Gives each place an id, in order, so that board_command_ids_[i] belongs to command_at(i). It has
// to run once, before the first board(): a second run would bind the handlers again under new ids
// that no lookup by place reaches. Drop, chat and checks get ids here whatever the game;
// screen_commands decides which of them a screen offers.
void Mywin::bind_board_commands() {
  auto add = [this](void (Mywin::*handler)(wxCommandEvent&)) {
    const wxWindowID id = wxWindow::NewControlId();
    Bind(wxEVT_MENU, handler, this, id);
    board_command_ids_.push_back(id);
  };
  for (int i = 0; i < COMMAND_COUNT; ++i) add(command_at(i).handler);
  board_timer_id_ = wxWindow::NewControlId();
  Bind(wxEVT_TIMER, &Mywin::check_ai, this, board_timer_id_);
  opponent_ready_id_ = wxWindow::NewControlId();
  // wxEVT_THREAD is the event wx provides for a worker thread to notify the window; the handler
  // then runs on the main thread.
  Bind(wxEVT_THREAD, &Mywin::opponent_ready, this, opponent_ready_id_);
  Bind(wxEVT_GRID_SELECT_CELL, &Mywin::OnCellChange, this);
  Bind(wxEVT_CHAR_HOOK, &Mywin::on_char_hook, this);
}

// Sees a key before the focused control does. A key that matches the screen's list runs its
// command and goes no further; the rest, Enter among them, are skipped on to the grid and wx.
void Mywin::on_char_hook(wxKeyEvent& event) {
  if (!screen_keys_.empty()) {
    int mods = event.GetModifiers();
    int key = event.GetKeyCode();
    // Shift+/ may come as the question mark it types (other layouts, Windows).
    if (key == '?') {
      key = '/';
      mods |= wxMOD_SHIFT;
    }
    for (const wxAcceleratorEntry& entry : screen_keys_) {
      // Key and modifiers must both match: Shift+F arrives as 'F' with wxMOD_SHIFT, passes over
      // the plain 'f' of read_file and stops at read_rank.
      if (same_key(entry.GetKeyCode(), key) && modifiers_of(entry.GetFlags()) == mods) {
        wxCommandEvent command(wxEVT_MENU, entry.GetCommand());
        command.SetEventObject(this);
        // The handler runs inside this call and may change the screen, which can refill
        // screen_keys_ and leave `entry` dangling. Hence the immediate return, with no further
        // step of the loop.
        ProcessWindowEvent(command);
        return;
      }
    }
  }
  event.Skip();
}

// Reached by choosing Enter's entry in the help list; the key itself is left to the grid, so it
// has an id but no accelerator.
void Mywin::enter_key(wxCommandEvent&) { do_move(); }

void Mywin::help(wxCommandEvent&) {
  // Lines are added in the order of `entries`, so the index chosen in the dialog is also the index
  // here.
  const auto entries = help_of(pockets_here(), online_here(), three_check_here());
  wxArrayString lines;
  for (const auto& [entry, place] : entries) lines.Add(wxString::FromUTF8(help_line(entry)));
  int chosen = -1;
  {
    helpdialog dialog(lines);
    // The chosen line is read while the dialog still exists; closing it with another result leaves
    // -1, and no command runs.
    if (dialog.ShowModal() == 1) chosen = dialog.bmenu->FocusedItem();
  }
  // The list has closed: the command runs on the board.
  if (chosen < 0 || chosen >= int(entries.size()) || grid == nullptr) return;
  // The entry holds a place, which leads to the id bound for it. The command is then sent as a
  // menu event, the same way on_char_hook sends a key's.
  wxCommandEvent command(wxEVT_MENU, board_command_ids_[entries[chosen].second]);
  command.SetEventObject(this);
  ProcessWindowEvent(command);
}

// Drops the places, which mean nothing outside this unit. The strings can be moved because help_of
// returns a fresh list.
std::vector<HelpEntry> board_help_entries(bool pockets, bool online, bool three_check) {
  std::vector<HelpEntry> out;
  for (auto& [entry, place] : help_of(pockets, online, three_check)) out.push_back(std::move(entry));
  return out;
}

std::string help_line(const HelpEntry& entry) {
  std::string keys;
  for (const std::string& key : entry.keys) keys += (keys.empty() ? "" : ", ") + key;
  return keys + ": " + entry.does;
}

// Can be called with no timer running, as end_game may do. Setting the pointer to null matters:
// board() tests it for an online game before starting it.
void Mywin::stop_timer() {
  if (timer == nullptr) return;
  timer->Stop();
  delete timer;
  timer = nullptr;
}

void Mywin::back(wxCommandEvent&) {
  if (message_box("Are you sure you wish to quit?", "Confirmation.", wxYES_NO, this) != wxYES) return;
  // Sent before end_game, while the game's state is still as it was, so that the other side is
  // told of the leaving.
  if (g.mode == "online" && g.socket) g.socket->send(quit_line());
  end_game();
}

// Asks nothing, so a caller that wants a confirmation gets it first, as back() does. It also
// serves a game whose opponent did not start. The timer stops before the opponent, so no tick
// polls one that is gone, and the change of screen comes last.
void Mywin::end_game() {
  if (g.clock) g.clock->end();
  stop_looking_back(g);
  stop_timer();
  stop_opponent();
  stop_analysis();
  changescreen(&Mywin::mainmenu);
}

}  // namespace game
