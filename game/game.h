// The game module: its entry, and the one window Mywin that carries every
// screen as a panel and the handlers of all screens.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/timer.h>
#include <wx/wx.h>

#include "chess/types.h"
#include "game/board/typed_entry.h"
#include "game/clock/time_control.h"
#include "game/opponent/opponent.h"

class wxGrid;
class wxGridEvent;

namespace game {

class ListView;
struct OnlineSession;
struct AnalysisSession;
struct OptionRow;

// The module's entry: resets the speech memory and the sound slots, then runs
// main(). Returns when the window is gone; start-up failures leave it as
// exceptions. The speech and audio outputs and the settings folder are the
// caller's: installed before (game/shell/services.h), released after.
void start();
// Opens the opening book, creates the toolkit application and the window,
// and runs the event loop.
void main();

class Mywin : public wxFrame {
 public:
  Mywin(wxWindow* parent, const wxString& title);
  ~Mywin() override;

  // --- window and start-up
  void showpanel(wxPanel* shown);
  // Replaces the screen shown with the one `builder` (mainmenu, board, ...)
  // makes. Every screen change goes through here: it happens once the
  // handler now running has returned, so no control is destroyed inside one
  // of its own events. The latest request before then wins.
  void changescreen(void (Mywin::*builder)());
  void endit(wxCloseEvent& event);
  void endit(int unused = 0);

  // --- main menu and game set-up
  void mainmenu();
  void am(wxCommandEvent& event);
  wxString get_mode();  // the variant tag chosen
  int choose_color();   // 0 black, 1 white
  // The time control of a new game; nothing for "No clock.".
  std::optional<clock::TimeControl> choose_time_control();
  chess::Piece cPiece();

  // --- the options screen (game/shell/options_screen.cpp)
  void options_screen();
  void choose_option(wxCommandEvent& event);
  void close_options(wxCommandEvent& event);
  // A row whose value is typed: the text prompt, then the row's new value kept.
  void type_option(const OptionRow& row, int index);
  // The option of row `index` has a new value: kept in the settings file, shown in the list.
  void option_changed(int index);

  // --- board screen, cursor, move entry, promotion, drops (game/board/)
  void board();
  void back(wxCommandEvent& event);
  void upa(wxCommandEvent& event);
  void downa(wxCommandEvent& event);
  void lefta(wxCommandEvent& event);
  void righta(wxCommandEvent& event);
  void squarename(wxCommandEvent& event);
  void squarecolor(wxCommandEvent& event);
  void OnCellChange(wxGridEvent& event);
  void dokey(wxKeyEvent& event);
  void do_move();
  // After the player's move (or drop as a move): the grid, then the end of
  // the game or, offline, the computer's turn.
  void turn_taken(bool game_over);
  // Asks which piece the pawn reaching `dest` becomes; its type.
  chess::PieceType handle_player_promotions(chess::Piece piece, int dest);
  void rewrite_rooks();
  void droppiece(wxCommandEvent& event);
  // I: a move typed in a prompt (game/board/typed_move_command.cpp).
  void type_move(wxCommandEvent& event);
  // Ctrl+Plus and Ctrl+Minus: the text size one step up or down, at once.
  void larger_text(wxCommandEvent& event);
  void smaller_text(wxCommandEvent& event);
  void change_text_size(int step);
  void enter_key(wxCommandEvent& event);  // what Enter does, for the help list
  // The help list ("?", F1): Enter on an entry runs its command.
  void help(wxCommandEvent& event);
  // Escape: the game menu (game/board/game_menu.cpp), and the commands it
  // offers beside the board's own: Ctrl+Z takes back, a draw offered, resigning.
  void game_menu(wxCommandEvent& event);
  void take_back_move(wxCommandEvent& event);
  void offer_draw(wxCommandEvent& event);
  void resign_game(wxCommandEvent& event);
  // Puts the board cursor on a square: g.x, g.y and the grid cursor; the
  // square is announced as for any cursor move.
  void set_cursor(int file, int rank);
  // Every cell shows what the position shown holds (game/board/review.h).
  void sync_grid();
  // Looking back through the game (game/board/review_commands.cpp):
  // Ctrl+Left, Ctrl+Right, Ctrl+Home and Ctrl+End.
  void look_back(wxCommandEvent& event);
  void look_forward(wxCommandEvent& event);
  void look_at_start(wxCommandEvent& event);
  void look_at_present(wxCommandEvent& event);
  // Leaves the board for the main menu (the game is over or abandoned).
  void end_game();

  // --- the review of the game, hints and the evaluation
  // (game/analysis/analysis_commands.cpp): "Review this game." in the game
  // menu, Ctrl+Down and Ctrl+Up to the next and previous mistake, H and E.
  void review_game(wxCommandEvent& event);
  void next_mistake(wxCommandEvent& event);
  void previous_mistake(wxCommandEvent& event);
  void hint(wxCommandEvent& event);
  void evaluation(wxCommandEvent& event);
  // Ends the review and any hint under way: leaving the board, closing the window.
  void stop_analysis();

  // --- board queries (game/queries/)
  void attacked_by(wxCommandEvent& event);
  void recent_moves(wxCommandEvent& event);  // P: the last three full moves
  void whole_game(wxCommandEvent& event);    // Shift+P: every move
  void nextpiece(char p);
  void pa(wxCommandEvent& event);
  void qa(wxCommandEvent& event);
  void ka(wxCommandEvent& event);
  void ba(wxCommandEvent& event);
  void kn(wxCommandEvent& event);
  void ra(wxCommandEvent& event);
  void npiece(wxCommandEvent& event);
  void ppiece(wxCommandEvent& event);
  void lmove(wxCommandEvent& event);
  void move(wxCommandEvent& event);
  void repeat(wxCommandEvent& event);
  void checks(wxCommandEvent& event);  // three-check: both sides' checks so far
  void defended_by(wxCommandEvent& event);
  void read_file(wxCommandEvent& event);
  void read_rank(wxCommandEvent& event);
  void read_diagonals(wxCommandEvent& event);
  void white_pieces(wxCommandEvent& event);
  void black_pieces(wxCommandEvent& event);
  void your_threatened(wxCommandEvent& event);
  void their_threatened(wxCommandEvent& event);

  // --- saved games and the move list (game/shell/)
  void savegame(wxCommandEvent& event);
  void exm(wxCommandEvent& event);
  // Ctrl+Shift+E and the game menu: the game written as PGN.
  void export_pgn(wxCommandEvent& event);
  void loadgame();
  // A PGN file: its one game, or the game chosen from its list, put in play.
  void load_pgn(const std::filesystem::path& file);

  // --- the computer's turn (game/opponent/)
  void ai();
  // The board's timer: the computer's answer, and the clocks' warnings and flag.
  void check_ai(wxTimerEvent& event);
  // T: both clocks.
  void say_clocks(wxCommandEvent& event);
  // The clocks looked at: a warning, a cue, or a flag that has fallen, which
  // ends the game; true when the game goes on.
  bool clock_tick();
  // The side to move has moved: its clock stops, the other starts; false
  // when its time had run out first, which has ended the game.
  bool clock_after_move();
  // Carries out the computer's move; false when the game has ended (over,
  // or the move could not be played) and the main menu is on its way.
  bool handle_ai_move(chess::Move move);

  // --- engine settings (game/opponent/engine_settings.cpp): the engine
  // list (menu), the skill list and the depth list
  void settings();
  // Refills the skill and depth lists for the engine selected in the engine list.
  void changeandadjust(wxCommandEvent& event);
  void addengine(wxCommandEvent& event);
  // Makes the focused rows the current engine record, then the main menu.
  void closesettings(wxCommandEvent& event);

  // --- online play (game/online/): connecting, the online menu, the waiting
  // screens, the host's game set-up, the receive loop and chat
  void connect();
  void connect2();  // the connecting worker's body
  void okay(wxTimerEvent& event);
  void show_menu();
  void send_data(wxCommandEvent& event);
  void wait_screen();
  void waitscreen2();
  void waiting_keys();  // c and q on both waiting screens
  void code(wxCommandEvent& event);
  void sendquit(wxCommandEvent& event);
  void chooseonlinemode();
  void okread(wxTimerEvent& event);
  // The friend's question in a yes/no message box: whether the player agrees.
  bool friend_asks(const std::string& question);
  void chat(wxCommandEvent& event);
  // A one-line (or multi-line) text prompt; what the field holds when it closes.
  wxString ask(const wxString& msg, const wxString& default_value = "", bool multiline = false);

  wxPanel* panel = nullptr;
  ListView* menu = nullptr;
  ListView* info1 = nullptr;       // the online menu
  wxTextCtrl* sum = nullptr;       // the text of the connecting and waiting screens
  ListView* difficulty = nullptr;  // the engine settings' skill list
  ListView* depth = nullptr;       // and its depth list
  wxGrid* grid = nullptr;
  wxStaticText* spoken_line = nullptr;  // under the board: the last thing said and whose turn it is
  wxTimer* timer = nullptr;
  wxAcceleratorTable accel_tbl;
  std::unique_ptr<Opponent> opponent;  // the computer of an offline game

 private:
  void on_activate(wxActivateEvent& event);
  void on_char_hook(wxKeyEvent& event);
  void stop_timer();
  // How often the board's timer ticks: often enough, with a clock, to notice
  // a flag within a tenth of a second.
  int board_tick_ms() const;
  // The game has ended on time: the player hears it, the game's dialogs close.
  void end_on_time(const clock::TimeUp& end);
  // Makes the chosen opponent ready for a new offline game; false, after
  // telling the player why, when an engine cannot play it.
  bool start_opponent();
  void stop_opponent();
  // Takes the opponent's answer, if it has one: at every tick of the board's
  // timer, and as soon as the opponent says it is ready.
  void take_opponent_reply();
  void opponent_ready(wxThreadEvent& event);
  // The opponent failed: the player hears why and the game ends.
  void opponent_failed(const std::string& what);
  // The board's commands get their identifiers and handlers once, with the window.
  void bind_board_commands();
  std::vector<wxWindowID> board_command_ids_;
  std::vector<wxAcceleratorEntry> screen_keys_;  // the screen's key table, also matched ahead of its controls
  TypedMoveHistory typed_moves_;                 // what the I key's prompt recalls, for the window's life
  wxWindowID board_timer_id_ = wxID_NONE;
  wxWindowID options_back_id_ = wxID_NONE;  // Escape on the options screen
  wxWindowID opponent_ready_id_ = wxID_NONE;
  // Online play's state beyond g.socket: the connection being made, the
  // receive buffer, the friend's move in progress.
  std::unique_ptr<OnlineSession> online_;
  wxWindowID connect_timer_id_ = wxID_NONE, online_timer_id_ = wxID_NONE;
  wxWindowID code_id_ = wxID_NONE, quit_id_ = wxID_NONE;
  void bind_online_commands();
  // The review's worker, its progress bar, and the hint or evaluation asked for.
  std::unique_ptr<AnalysisSession> analysis_;
  wxWindowID analysis_news_id_ = wxID_NONE;
  void bind_analysis_commands();
  void analysis_news(wxThreadEvent& event);
  void review_news();
  void question_news();
  // A text screen of online play: the connecting or a waiting screen.
  void text_screen(const wxString& text, const wxString& name);
  void start_online_timer(wxWindowID id);
  // The connection is gone: the player is told, and goes to the main menu.
  void connection_lost();
  // Ends online play's connection and whatever is under way on it.
  void leave_online();
  void (Mywin::*next_screen_)() = nullptr;  // the screen change waiting to happen
};

}  // namespace game
