// Online play up to the game: connecting on a worker, the online menu, the
// waiting screens and their keys, and the host's choice of variant, colour
// and time control.
#include <thread>

#include "game/game.h"
#include "game/online/chat_lines.h"
#include "game/online/online_session.h"
#include "game/online/server_address.h"
#include "game/online/server_lines.h"
#include "game/platform/accessible.h"
#include "game/shell/game_start.h"
#include "game/shell/listview.h"
#include "game/shell/random.h"
#include "game/shell/speech.h"
#include "game/shell/state.h"
#include "game/shell/text_size.h"
#include "game/shell/variants.h"
#include "game/shell/voiced_controls.h"

namespace game {

// Takes the player from connecting to the start of an online game. A worker thread makes the
// connection while a timer lets okay look for its result; from the menu on, the same timer member
// drives okread, which hands the host's "joined" to chooseonlinemode. The steps share online_,
// g.socket and timer, and leave_online drops the three together, so code that has waited on a
// dialog tests them again. The ids made here must exist before a timer starts or a waiting screen
// sets its keys.
void Mywin::bind_online_commands() {
  connect_timer_id_ = wxWindow::NewControlId();
  online_timer_id_ = wxWindow::NewControlId();
  code_id_ = wxWindow::NewControlId();
  quit_id_ = wxWindow::NewControlId();
  Bind(wxEVT_TIMER, &Mywin::okay, this, connect_timer_id_);
  Bind(wxEVT_TIMER, &Mywin::okread, this, online_timer_id_);
  Bind(wxEVT_MENU, &Mywin::code, this, code_id_);
  Bind(wxEVT_MENU, &Mywin::sendquit, this, quit_id_);
}

// The id decides who gets the ticks: okay while connecting, okread afterwards. The running timer
// is stopped first, because the next line overwrites the pointer to it.
void Mywin::start_online_timer(wxWindowID id) {
  stop_timer();
  timer = new wxTimer(this, id);
  timer->Start(300);
}

void Mywin::text_screen(const wxString& text, const wxString& name) {
  panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
  panel->SetBackgroundColour("white");
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  sum = new wxTextCtrl(panel, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
  sum->SetFont(wxFont(wxFontInfo(text_font().GetPointSize()).Family(wxFONTFAMILY_MODERN)));
  sum->SetValue(text);
  sum->SetName(name);
  set_accessible_name(sum, name);
  sizer->Add(sum, 1, wxALIGN_LEFT | wxALL, 5);
  panel->SetSizer(sizer);
  showpanel(panel);
  voice_focus(sum, [text] { return text; });
  sum->SetFocus();
}

void Mywin::connect() {
  // A connection left from an earlier visit is closed before a new one is made.
  leave_online();
  online_ = std::make_unique<OnlineSession>();
  text_screen("Connecting to server. Please wait!", "Connecting to server. Please wait!");
  start_online_timer(connect_timer_id_);
  connect2();
}

void Mywin::connect2() {
  auto attempt = std::make_shared<ConnectAttempt>();
  online_->attempt = attempt;
  // The address is worked out here, before the thread starts, so the worker never touches the
  // window. Detaching means that leaving the screen does not wait for a slow connection.
  std::thread([attempt, where = configured_server_address()] { make_connection(*attempt, where); }).detach();
}

void Mywin::okay(wxTimerEvent&) {
  if (!online_ || !online_->attempt) return;
  auto& attempt = *online_->attempt;
  const int state = attempt.show_me.load(std::memory_order_acquire);
  if (state != 1 && state != 2) return;
  stop_timer();
  if (state == 1) {
    {
      std::lock_guard<std::mutex> lock(attempt.mutex);
      g.socket = std::move(attempt.link);
    }
    online_->attempt.reset();
    online_->recv.clear();
    changescreen(&Mywin::show_menu);
  } else {
    online_->attempt.reset();
    changescreen(&Mywin::mainmenu);
    CallAfter([this] {
      message_box("Unable to connect to the server. Please check your connection and try again.", "Error!",
                  wxOK | wxICON_INFORMATION, this);
    });
  }
}

void Mywin::show_menu() {
  // An empty table removes the keys of the screen before, such as c and q.
  accel_tbl = wxAcceleratorTable(0, nullptr);
  SetAcceleratorTable(accel_tbl);
  panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
  panel->SetBackgroundColour("white");
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  info1 = new ListView(panel, "Please choose one of the following.");
  info1->SetName("Main menu.");
  set_accessible_name(info1, "Main menu.");
  for (const char* entry : {"New Game.", "Join Game.", "Exit."}) info1->AddItem(entry);
  sizer->Add(info1, 1, wxEXPAND | wxALIGN_LEFT | wxALL, 5);
  info1->FocusItem(0);
  info1->SelectItem(0);
  info1->Bind(EVT_LISTVIEW_ACTIVATED, &Mywin::send_data, this);
  panel->SetSizer(sizer);
  showpanel(panel);
  info1->SetFocus();
  // Reading starts with the menu, so okread is already running when the first request goes out.
  start_online_timer(online_timer_id_);
}

void Mywin::send_data(wxCommandEvent& event) {
  const wxString label = event.GetString();
  g.mode = "online";
  auto send = [](const std::string& line) { return g.socket && g.socket->send(line); };
  if (label == "New Game.") {
    if (!send(new_game_line())) return connection_lost();
    changescreen(&Mywin::wait_screen);
  } else if (label == "Join Game.") {
    // Whatever the field holds when the prompt closes is the code, even empty.
    const std::string code = one_line(ask("Please enter the number code of the game you wish to join.").utf8_string());
    if (!online_ || !g.socket) return;  // the connection went while the prompt was open
    if (!send(join_line(code))) return connection_lost();
    changescreen(&Mywin::waitscreen2);
  } else if (label == "Exit.") {
    leave_online();
    changescreen(&Mywin::mainmenu);
  }
}

void Mywin::wait_screen() {
  text_screen(
      "We are waiting for a friend! Press c to hear your code, or press q to quit, otherwise, just hold until your "
      "friend arrives.",
      "Please Wait.");
  waiting_keys();
}

void Mywin::waitscreen2() {
  text_screen("We are waiting for your friend to choose a mode and begin the game.", "Please Wait.");
  waiting_keys();
}

// Both waiting screens: c tells the code again, q asks to leave.
void Mywin::waiting_keys() {
  screen_keys_ = {wxAcceleratorEntry(wxACCEL_NORMAL, 'c', code_id_), wxAcceleratorEntry(wxACCEL_NORMAL, 'q', quit_id_)};
  accel_tbl = wxAcceleratorTable(int(screen_keys_.size()), screen_keys_.data());
  SetAcceleratorTable(accel_tbl);
}

void Mywin::code(wxCommandEvent&) {
  if (g.socket && !g.socket->send(code_line())) connection_lost();
}

void Mywin::sendquit(wxCommandEvent&) {
  if (message_box("Are you sure you wish to quit?", "Confirmation.", wxYES_NO, this) != wxYES) return;
  // The screen stays until the server's "quit" comes back.
  if (g.socket && !g.socket->send(quit_line())) connection_lost();
}

void Mywin::chooseonlinemode() {
  if (!online_ || online_->choosing) return;
  online_->choosing = true;
  const std::string mode = get_mode().utf8_string();
  const int colour = choose_color();
  const std::optional<clock::TimeControl> control = choose_time_control();
  // The game may have ended while the questions were open ("quit", a lost
  // connection): then there is nothing left to start.
  if (!online_ || timer == nullptr) return;
  online_->choosing = false;
  auto variant = variant_for_tag(mode);
  if (!variant) return;  // the menu offers only the table's variants
  // Both players must start from the same Chess960 position: the friend is told its number.
  std::optional<int> chess960_number;
  if (variant->chess960) chess960_number = random_int(0, 959);
  // The host's drop rule is the game's for both players: the friend is told it.
  const DropRule drops = drop_rule_for(mode, g.options.crazyhouse_drops);
  // The clock goes first: an older friend skips it and reads the board line as ever.
  const bool sent = g.socket && (!control || g.socket->send(time_control_line(control->initial, control->increment))) &&
                    g.socket->send(board_line(colour == 1, mode, chess960_number, drops));
  if (!sent) return connection_lost();
  start_game(g, {"online", colour == 1, mode, *board_for_tag(mode, chess960_number), drops, control});
  online_->friend_move = FriendMoveState{};
  online_->offers = OfferState{};
  online_->clocks = FriendClockState{};
  changescreen(&Mywin::board);
}

// Callers return straight after this, since online_ and g.socket no longer exist.
void Mywin::connection_lost() {
  leave_online();
  speak("The connection to the server was lost.");
  changescreen(&Mywin::mainmenu);
}

// The timer is stopped only if it carries one of the two online ids; one started with another id
// keeps running. Calling this with nothing open does no harm, and connect relies on that.
void Mywin::leave_online() {
  if (timer != nullptr && (timer->GetId() == connect_timer_id_ || timer->GetId() == online_timer_id_)) stop_timer();
  online_.reset();
  g.socket.reset();
}

}  // namespace game
