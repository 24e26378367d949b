// Online play in the real window against the real game server on loopback,
// with a scripted friend on the other side: the lobby, whole games in every
// variant with the position and the grid checked after every move, chat, and
// every way a game ends.
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <thread>

#include "board_fixture.h"
#include "effects_recorder.h"
#include "fake_time.h"
#include "game/board/captured_pieces.h"
#include "game/board/clock_turns.h"
#include "game/board/game_end.h"
#include "game/board/move_entry.h"
#include "game/board/resignation.h"
#include "game/shell/dialogs.h"
#include "game/shell/variants.h"
#include "key_script.h"
#include "online_fixture.h"
#include "typed_keys.h"

using namespace game;
using namespace game_test;

namespace {

// The text prompt answered with `text`, closed with `button`.
class Answer : public wxExpectModalBase<MyDialog, Answer> {
 public:
  Answer(wxString question, wxString text, int button = wxID_OK) : question_(question), text_(text), button_(button) {}

 protected:
  int OnInvoked(MyDialog* dialog) const override {
    EXPECT_EQ(dialog->GetName(), question_);
    dialog->input->SetValue(text_);
    return button_;
  }

 private:
  wxString question_, text_;
  int button_;
};

const wxString CODE_QUESTION = "Please enter the number code of the game you wish to join.";

int tag_index(const std::string& tag) {
  for (std::size_t i = 0; i < VARIANT_CHOICES.size(); ++i)
    if (tag == VARIANT_CHOICES[i].tag) return int(i);
  return -1;
}

struct OnlineGame : BoardScreen {
  std::optional<GameServer> server;
  std::optional<Friend> other;
  SharedState mate;  // the friend's side of the game: its board is the true position
  std::mt19937 rng{20261216};

  void SetUp() override {
    BoardScreen::SetUp();
    server.emplace();
    ASSERT_GT(server->port(), 0) << "the game server did not start";
    ::setenv("VELKARO_SERVER", server->address().c_str(), 1);
  }
  void TearDown() override {
    other.reset();
    BoardScreen::TearDown();
    server.reset();
    ::unsetenv("VELKARO_SERVER");
  }

  // An online menu entry chosen.
  void choose_online(const std::string& label) {
    wxCommandEvent e = activation(label);
    win->send_data(e);
  }

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

  // The window's 300 ms timer, fired as the timer would fire it.
  void tick() {
    if (!alive || win->timer == nullptr) return;
    wxTimerEvent e(*win->timer);
    win->okay(e);
    win->okread(e);
  }
  template <class Condition>
  bool ticking_until(Condition condition) {
    return pump_events_until([&] {
      tick();
      return condition();
    });
  }
  bool heard(const std::string& text) const {
    for (const std::string& s : said())
      if (s == text) return true;
    return false;
  }
  bool on_main_menu() const { return alive && win->menu != nullptr && win->panel != nullptr; }
  bool on_online_menu() const { return alive && win->info1 != nullptr; }
  bool waiting() const { return alive && win->sum != nullptr && win->sum->GetName() == "Please Wait."; }

  void open_online_menu() {
    wxCommandEvent choice = activation("Online Game.");
    win->am(choice);
    ASSERT_TRUE(ticking_until([this] { return on_online_menu(); })) << "no online menu";
    EXPECT_EQ(items_of(win->info1), (std::vector<std::string>{"New Game.", "Join Game.", "Exit."}));
    EXPECT_EQ(win->info1->ColumnHeading(), "Please choose one of the following.");
    EXPECT_EQ(win->info1->GetName(), "Main menu.");
  }

  // The friend connects and opens a game; its code.
  std::string friend_hosts() {
    other.emplace(server->port());
    EXPECT_TRUE(other->connected());
    other->send("chess\nnew\n");
    const auto told = other->await([](const std::string& l) { return l.rfind("speak|Your game code is ", 0) == 0; },
                                   [this] { tick(); });
    if (!told) return "";
    return told->substr(std::string("speak|Your game code is ").size(), 6);
  }

  // The friend takes the other colour of the board message naming the
  // window's, on the same start position: in Chess960 the message names it.
  void friend_starts(const std::string& line_for_window, const std::string& tag) {
    const bool window_white = line_for_window.rfind("board|white|", 0) == 0;
    mate = SharedState{};
    std::optional<int> chess960_number;
    if (variant_for_tag(tag)->chess960)
      chess960_number = std::atoi(line_for_window.c_str() + line_for_window.rfind('|') + 1);
    start_game(mate, {"online", !window_white, tag, *board_for_tag(tag, chess960_number)});
  }

  // The window joins the friend's game and plays `white`; `before_board`:
  // the friend's lines before its board line (its time control).
  void window_joins(const std::string& tag, bool white, const std::string& before_board = "") {
    open_online_menu();
    const std::string code = friend_hosts();
    ASSERT_EQ(code.size(), 6u);
    wxTEST_DIALOG(choose_online("Join Game."), Answer(CODE_QUESTION, code));
    ASSERT_TRUE(ticking_until([this] { return waiting(); }));
    EXPECT_EQ(win->sum->GetValue(), "We are waiting for your friend to choose a mode and begin the game.");
    ASSERT_TRUE(other->await([](const std::string& l) { return l == "joined"; }, [this] { tick(); }));
    std::string line = std::string("board|") + (white ? "white" : "black") + "|" + tag;
    if (tag == "960") line += "|" + std::to_string(pick(960));
    other->send(before_board + "send " + line + "\n");
    ASSERT_TRUE(ticking_until([this] { return board_shown(win) && !boxes.shown.empty(); })) << "no board";
    friend_starts(line, tag);
    EXPECT_EQ(g.wantturn, white);
    EXPECT_EQ(g.gamemode, tag);
    EXPECT_EQ(g.mode, "online");
  }

  // The window opens a game, the friend joins it, and the window chooses
  // (the time control by its entry, "No clock." unless told).
  void window_hosts(const std::string& tag, bool white, int time_control = 0) {
    open_online_menu();
    choose_online("New Game.");
    ASSERT_TRUE(ticking_until([this] { return waiting(); }));
    EXPECT_EQ(win->sum->GetValue(),
              "We are waiting for a friend! Press c to hear your code, or press q to quit, otherwise, just hold until "
              "your friend arrives.");
    wxCommandEvent e;
    win->code(e);
    std::string code;
    ASSERT_TRUE(ticking_until([&] {
      for (const std::string& s : said())
        if (s.rfind("Your game code is ", 0) == 0) code = s.substr(18, 6);
      return !code.empty();
    }));
    other.emplace(server->port());
    other->send("chess\njoin " + code + "\n");
    std::optional<std::string> board_line;
    wxTEST_DIALOG(
        board_line = other->await([](const std::string& l) { return l.rfind("board|", 0) == 0; }, [this] { tick(); }),
        Pick<modedialog>(tag_index(tag)).Describe("the variant"), Pick<ccolor>(white ? 1 : 0).Describe("the colour"),
        Pick<timecontroldialog>(time_control).Describe("the time control"),
        // The board may open while the friend's line is on its way.
        wxExpectModal<wxMessageDialog>(wxID_OK).Optional().Describe("the colour message"));
    ASSERT_TRUE(board_line);
    // The friend is told the other colour.
    EXPECT_EQ(board_line->substr(0, 12), white ? "board|black|" : "board|white|");
    ASSERT_TRUE(ticking_until([this] { return board_shown(win); })) << "no board";
    pump_events();
    // The friend reads its own colour; the window has the other.
    std::string for_window = *board_line;
    for_window.replace(6, 5, white ? "white" : "black");
    friend_starts(for_window, tag);
    EXPECT_EQ(g.wantturn, white);
  }

  bool windows_turn() const { return (g.board.side_to_move() == chess::WHITE) == g.wantturn; }

  // A legal move, leaning towards the special ones so that games show them.
  chess::Move choose(const chess::Board& board) {
    std::vector<chess::Move> all, special;
    for (chess::Move m : board.legal_moves()) {
      if (m.is_drop()) continue;
      all.push_back(m);
      if (m.is_promotion() || board.is_capture(m) || m.kind() == chess::CASTLING || m.kind() == chess::EN_PASSANT)
        special.push_back(m);
    }
    if (!special.empty() && pick(2) == 0) return special[pick(int(special.size()))];
    return all.empty() ? chess::Move() : all[pick(int(all.size()))];
  }

  // The window's move, entered as the player enters it; the friend's board follows it.
  bool window_moves() {
    if (g.gamemode == "crazyhouse" && !g.pieces.empty() && !g.droppedpiece && pick(3) == 0) {
      std::vector<chess::Square> empty;
      for (chess::Square s = 8; s < 56; ++s)
        if (g.board.piece_at(s) == chess::NO_PIECE) empty.push_back(s);
      const chess::Square at = empty[pick(int(empty.size()))];
      const chess::Piece dropped = g.pieces.front();
      win->set_cursor(chess::file_of(at), chess::rank_of(at));
      wxCommandEvent e;
      wxTEST_DIALOG(win->droppiece(e), Pick<cpiece>(0).Describe("the piece to drop"));
      EXPECT_TRUE(
          mate.board.drop_at(at, chess::make_piece(g.wantturn ? chess::WHITE : chess::BLACK, chess::type_of(dropped))));
      EXPECT_TRUE(other->await([](const std::string& l) { return l.rfind("set|", 0) == 0; }, [] {}));
      EXPECT_EQ(g.board.fen(), mate.board.fen()) << "after the window's drop";
    }
    const chess::Move m = choose(g.board);
    if (m == chess::Move()) return false;
    const chess::Move played = enter_move(m, pick(g.board.variant() == chess::Variant::Suicide ? 5 : 4));
    mate.board.push(played);
    // Every line of the move is in flight once the move is made; the friend reads up to its move.
    EXPECT_TRUE(other->await([](const std::string& l) { return l.rfind("move|", 0) == 0; }, [] {}))
        << "the friend was not told the move";
    return true;
  }

  // The friend's move, made by the same code that makes the player's, its
  // lines sent through the server as the game sends them.
  bool friend_moves() {
    mate.droppedpiece = 0;
    Recorder lines;
    if (mate.gamemode == "crazyhouse" && pick(3) == 0) {
      const chess::Color side = mate.wantturn ? chess::WHITE : chess::BLACK;
      const Pocket pocket = pocket_of(mate.board, side);
      for (int t = chess::PAWN; t <= chess::QUEEN; ++t) {
        if (pocket[t] == 0) continue;
        std::vector<chess::Square> empty;
        for (chess::Square s = 8; s < 56; ++s)
          if (mate.board.piece_at(s) == chess::NO_PIECE) empty.push_back(s);
        const chess::Square at = empty[pick(int(empty.size()))];
        mate.x = chess::file_of(at);
        mate.y = chess::rank_of(at);
        drop_piece(mate, chess::make_piece(side, chess::PieceType(t)), lines);
        break;
      }
    }
    const chess::Move m = choose(mate.board);
    if (m == chess::Move()) return false;
    const chess::MoveDescription d = *mate.board.describe(m);
    mate.x = chess::file_of(m.from());
    mate.y = chess::rank_of(m.from());
    press_enter(mate, lines, nullptr);
    const chess::Square to = m.kind() == chess::CASTLING ? d.to : m.to();
    mate.x = chess::file_of(to);
    mate.y = chess::rank_of(to);
    const chess::PieceType wanted = m.is_promotion() ? m.promotion_type() : chess::QUEEN;
    press_enter(mate, lines, [wanted](chess::Piece, chess::Square) { return wanted; });
    for (const std::string& line : lines.sent) other->send(line);
    // A line of its own after the move's: once the window has said it, it has
    // handled every line before it.
    other->send("send speak|" + marker(++friend_plies_) + "\n");
    return true;
  }
  // Two Enters on `side`, from one square to another; what they did.
  static Recorder two_enters(SharedState& side, const std::string& from, const std::string& to) {
    Recorder lines;
    for (const std::string& square : {from, to}) {
      const chess::Square s = chess::parse_square(square);
      side.x = chess::file_of(s);
      side.y = chess::rank_of(s);
      press_enter(side, lines, nullptr);
    }
    return lines;
  }
  static std::string marker(int n) { return "(friend's move " + std::to_string(n) + " sent)"; }
  int friend_plies_ = 0;

  // Plays until the game ends or `plies` have been played; checks after
  // every move that the window's position is the true one and its grid shows it.
  bool play(int plies) {
    for (int ply = 0; ply < plies && board_shown(win); ++ply) {
      if (windows_turn()) {
        if (!window_moves()) return false;
      } else {
        if (!friend_moves()) return false;
        EXPECT_TRUE(ticking_until([this] { return !board_shown(win) || heard(marker(friend_plies_)); }))
            << "the window did not take in the friend's move";
      }
      if (!board_shown(win)) break;
      EXPECT_EQ(g.board.fen(), mate.board.fen()) << "after ply " << ply;
      EXPECT_TRUE(grid_agrees()) << "after ply " << ply;
      if (testing::Test::HasFailure()) return true;
      if (mate.board.outcome().over()) break;
    }
    return true;
  }
};

}  // namespace

// Whole games in every variant, the window hosting one and joining the next,
// playing white and black in turn; a game still running after 80 moves is
// left from the board, and the friend is told.
TEST_F(OnlineGame, WholeGamesInEveryVariant) {
  int index = 0;
  for (const VariantChoice& variant : VARIANT_CHOICES) {
    SCOPED_TRACE(variant.tag);
    forget();
    const bool white = index % 2 == 0, host = index % 3 != 1;
    ++index;
    // What the game before left: a drop made this turn, the friend's last move.
    g.droppedpiece = 1;
    g.lastmove = {12, 28};
    if (host)
      window_hosts(variant.tag, white);
    else
      window_joins(variant.tag, white);
    if (HasFailure()) return;
    EXPECT_EQ(g.droppedpiece, 0);
    EXPECT_EQ(g.lastmove, (std::array<int, 2>{0, 0})) << "the friend has yet to move";
    EXPECT_EQ(g.board.fen(), mate.board.fen()) << "both start from the same position";
    play(80);
    if (HasFailure()) return;
    if (board_shown(win)) {
      // Q on the board, confirmed: the friend's game ends too.
      wxCommandEvent e;
      win->back(e);
      EXPECT_TRUE(other->await([](const std::string& l) { return l == "quit"; }, [this] { tick(); }));
    } else {
      const chess::Outcome outcome = g.board.outcome();
      EXPECT_TRUE(outcome.over());
      EXPECT_TRUE(heard(end_reason_text(outcome, g.board.variant()))) << "the end is told";
    }
    ASSERT_TRUE(ticking_until([this] { return on_main_menu(); })) << "back to the main menu";
    other.reset();
  }
}

// A win told on both sides: the friend mates the window (fool's mate), then
// the window mates the friend.
TEST_F(OnlineGame, CheckmateEndsTheGameForBoth) {
  window_hosts("standard", true);
  ASSERT_FALSE(HasFailure());
  auto window_plays = [this](const char* from, const char* to) {
    enter_at(from);
    enter_at(to);
    mate.board.push(*mate.board.parse_uci(std::string(from) + to));
  };
  auto friend_plays = [this](const char* from, const char* to) {
    const Recorder lines = two_enters(mate, from, to);
    for (const std::string& line : lines.sent) other->send(line);
    return lines.sent;
  };
  window_plays("f2", "f3");
  friend_plays("e7", "e5");
  ASSERT_TRUE(ticking_until([this] { return g.board.fen() == mate.board.fen(); }));
  window_plays("g2", "g4");
  const std::vector<std::string> sent = friend_plays("d8", "h4");
  EXPECT_EQ(sent.back(), "quit\n") << "the winner ends the game";
  ASSERT_TRUE(ticking_until([this] { return on_main_menu(); })) << "the loser goes back to the main menu";
  EXPECT_EQ(g.board.fen(), mate.board.fen());
  EXPECT_TRUE(heard("Checkmate!"));
  EXPECT_EQ(cues().back(), "lose.ogg");

  // Now the window wins, as black.
  other.reset();
  forget();
  window_joins("standard", false);
  ASSERT_FALSE(HasFailure());
  friend_plays("f2", "f3");
  ASSERT_TRUE(ticking_until([this] { return g.board.fen() == mate.board.fen(); }));
  window_plays("e7", "e5");
  friend_plays("g2", "g4");
  ASSERT_TRUE(ticking_until([this] { return g.board.fen() == mate.board.fen(); }));
  window_plays("d8", "h4");
  EXPECT_TRUE(heard("You win!"));
  ASSERT_TRUE(ticking_until([this] { return on_main_menu(); }));
  std::vector<std::string> after_move;
  ASSERT_TRUE(other->await([](const std::string& l) { return l == "quit"; }, [this] { tick(); }));
  for (auto it = other->seen.rbegin(); it != other->seen.rend() && it->rfind("move|", 0) != 0; ++it)
    after_move.insert(after_move.begin(), *it);
  EXPECT_EQ(after_move, (std::vector<std::string>{"speak|Checkmate!", "play|lose.ogg", "quit"}));
}

// A draw by repetition made by the window's move ends the game for both, and
// both hear that it is a draw.
TEST_F(OnlineGame, ADrawEndsTheGameForBoth) {
  window_joins("standard", false);
  ASSERT_FALSE(HasFailure());
  const char* moves[] = {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"};
  for (const char* uci : moves) {
    const std::string from(uci, 2), to(uci + 2, 2);
    if (windows_turn()) {
      enter_at(from);
      enter_at(to);
      mate.board.push(*mate.board.parse_uci(uci));
    } else {
      for (const std::string& line : two_enters(mate, from, to).sent) other->send(line);
      ASSERT_TRUE(ticking_until([this] { return g.board.fen() == mate.board.fen(); }));
    }
  }
  EXPECT_TRUE(heard("The game is a draw."));
  ASSERT_TRUE(ticking_until([this] { return on_main_menu(); }));
  ASSERT_TRUE(other->await([](const std::string& l) { return l == "quit"; }, [this] { tick(); }));
  const std::vector<std::string> tail(other->seen.end() - 3, other->seen.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"speak|The same position has occurred three times.",
                                            "speak|The game is a draw.", "quit"}));
}

// Chat both ways, with letters outside ASCII and a "|", which cuts what the
// friend hears as the protocol has it.
TEST_F(OnlineGame, ChatBothWays) {
  window_hosts("standard", true);
  ASSERT_FALSE(HasFailure());
  wxCommandEvent e;
  wxTEST_DIALOG(win->chat(e), Answer("What would you like to say?", wxString::FromUTF8("Grüße, Влад | ok")));
  EXPECT_TRUE(heard("Message sent."));
  ASSERT_TRUE(other->await([](const std::string& l) { return l.rfind("speak|", 0) == 0; }, [this] { tick(); }));
  const std::vector<std::string> tail(other->seen.end() - 3, other->seen.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"play|typing.ogg", "play|chat.ogg", "speak|Grüße, Влад | ok"}));
  // An empty line is the abort notice; the player hears "Message sent." all the same.
  forget();
  wxTEST_DIALOG(win->chat(e), Answer("What would you like to say?", "", wxID_CANCEL));
  EXPECT_TRUE(heard("Message sent."));
  ASSERT_TRUE(other->await([](const std::string& l) { return l.rfind("speak|", 0) == 0; }, [this] { tick(); }));
  EXPECT_EQ(other->seen.back(), "speak|Your friend aborted the prompt.");

  other->send("send play|chat.ogg\nsend speak|Привет|and the rest\n");
  ASSERT_TRUE(ticking_until([this] { return heard("Привет"); }));
  EXPECT_EQ(cues().back(), "chat.ogg");
  EXPECT_TRUE(board_shown(win));

  // A cue that cannot be played is skipped; what follows it is still heard.
  for (const char* cue : {"chat.ogg", "typing.ogg"}) {
    platform->audio->unreadable = {std::string("sounds/") + cue};
    other->send(std::string("send play|") + cue + "\nsend speak|Still here with " + cue + "\n");
    ASSERT_TRUE(ticking_until([&] { return heard(std::string("Still here with ") + cue); })) << cue;
  }
}

// The other ways a game ends: the friend leaves, the server goes away.
TEST_F(OnlineGame, PartnerGoneAndServerGone) {
  window_hosts("atomic", false);
  ASSERT_FALSE(HasFailure());
  other->close();
  ASSERT_TRUE(ticking_until([this] { return on_main_menu(); }));
  EXPECT_TRUE(heard("Your friend has left the game."));

  other.reset();
  forget();
  window_joins("crazyhouse", true);
  ASSERT_FALSE(HasFailure());
  server->kill();
  ASSERT_TRUE(ticking_until([this] { return on_main_menu(); }));
  EXPECT_TRUE(heard("The connection to the server was lost."));
  EXPECT_EQ(g.socket, nullptr) << "the dead connection is closed";
}

// The lobby: a failed connection, the waiting screens' c and q, and codes
// typed into the join prompt however it is closed.
TEST_F(OnlineGame, Lobby) {
  // No server where the setting points: the player is told, over the main menu.
  {
    GameServer gone;
    const std::string address = gone.address();
    gone.stop();
    ::setenv("VELKARO_SERVER", address.c_str(), 1);
    wxCommandEvent choice = activation("Online Game.");
    win->am(choice);
    ASSERT_TRUE(ticking_until([this] { return on_main_menu() && !boxes.shown.empty(); }));
    EXPECT_EQ(boxes.shown.back(), "Unable to connect to the server. Please check your connection and try again.");
    EXPECT_EQ(boxes.captions.back(), "Error!");
    ::setenv("VELKARO_SERVER", server->address().c_str(), 1);
  }

  // q answered No sends nothing: the code still comes back after it, alone.
  open_online_menu();
  choose_online("New Game.");
  ASSERT_TRUE(ticking_until([this] { return waiting(); }));
  boxes.answers["Are you sure you wish to quit?"] = wxID_NO;
  wxCommandEvent e;
  win->sendquit(e);
  win->code(e);
  ASSERT_TRUE(ticking_until([this] {
    for (const std::string& s : said())
      if (s.rfind("Your game code is ", 0) == 0) return true;
    return false;
  }));
  EXPECT_TRUE(waiting());
  // Yes sends quit; the screen is left when the server's "quit" comes back.
  boxes.answers.clear();
  win->sendquit(e);
  EXPECT_TRUE(waiting());
  ASSERT_TRUE(ticking_until([this] { return on_main_menu(); }));

  // Cancel after typing still joins that code; an empty code is sent as it is.
  struct Typed {
    std::string code;
    int button;
    std::string answer;
  };
  for (const Typed& t :
       {Typed{"42", wxID_CANCEL, "There is no game with code 42."}, Typed{"", wxID_OK, "You gave no game code."}}) {
    forget();
    open_online_menu();
    wxTEST_DIALOG(choose_online("Join Game."), Answer(CODE_QUESTION, t.code, t.button));
    ASSERT_TRUE(ticking_until([this] { return on_main_menu(); })) << "the server refuses the code";
    EXPECT_TRUE(heard(t.answer)) << t.code;
  }

  // Exit closes the connection and returns to the main menu.
  open_online_menu();
  choose_online("Exit.");
  ASSERT_TRUE(ticking_until([this] { return on_main_menu(); }));
  EXPECT_EQ(g.socket, nullptr);
  EXPECT_EQ(win->timer, nullptr);
}

// The keys of the lobby, pressed for real: c and q do nothing in the online
// menu; on both waiting screens c asks for the code and q offers to leave.
TEST_F(OnlineGame, WaitingScreenKeys) {
  open_online_menu();
  ASSERT_FALSE(HasFailure());
  auto said_code = [this](std::size_t times) {
    return [this, times] {
      std::size_t n = 0;
      for (const std::string& s : said()) n += s.rfind("Your game code is ", 0) == 0;
      return n == times;
    };
  };
  auto in_menu = [this] { return on_online_menu() && wxWindow::FindFocus() == win->info1; };
  auto on_wait = [this] { return waiting() && wxWindow::FindFocus() == win->sum; };
  boxes.answers["Are you sure you wish to quit?"] = wxID_NO;
  KeyScript keys;
  keys.then("c in the online menu", main_window(), in_menu, XK_c)
      .then("q in the online menu", main_window(), in_menu, XK_q)
      .then("New Game.", main_window(), in_menu, XK_Return)
      .then("c on the waiting screen", main_window(), on_wait, XK_c)
      .then("q, answered No", main_window(), said_code(2), XK_q)
      .then(
          "c again", main_window(), [&] { return boxes.shown.size() == 1; }, XK_c)
      .then("the code again", nullptr, said_code(3));
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
  EXPECT_TRUE(waiting()) << "q answered No leaves the screen as it is";
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"Are you sure you wish to quit?"}));
  // The code on opening the game, then once for each c: c and q did nothing in the online menu.
  EXPECT_EQ(said().size(), 3u);

  // The guest's screen, although its text does not mention them; q answered
  // Yes leaves each screen once the server's "quit" is back.
  boxes.answers.clear();
  boxes.shown.clear();
  KeyScript leave;
  leave.then("q on the host's screen", main_window(), on_wait, XK_q).then("back in the main menu", nullptr, [this] {
    return on_main_menu();
  });
  ASSERT_TRUE(leave.run()) << "stuck at: " << leave.stuck();
  forget();
  open_online_menu();
  const std::string code = friend_hosts();
  wxTEST_DIALOG(choose_online("Join Game."), Answer(CODE_QUESTION, code));
  KeyScript guest;
  guest.then("c on the guest's screen", main_window(), on_wait, XK_c)
      .then("q on the guest's screen", main_window(), said_code(1), XK_q)
      .then("back in the main menu", nullptr, [this] { return on_main_menu(); });
  ASSERT_TRUE(guest.run()) << "stuck at: " << guest.stuck();
  EXPECT_EQ(said().back().substr(18, 6), code) << "the guest hears the code of the game it joined";
  EXPECT_TRUE(other->await([](const std::string& l) { return l == "quit"; }, [] {}))
      << "the host's game ends with the guest's";
}

// A server that misbehaves: a line that fails its checks is dropped and the
// next one still heard; a stream that never ends its line is cut off at
// 1 MiB, and the player hears that the connection is lost. A new visit to
// online play closes the connection of the visit before.
TEST_F(OnlineGame, AServerThatBreaksTheProtocol) {
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
  const std::string address = "127.0.0.1:" + std::to_string(acceptor.local_endpoint().port());
  ::setenv("VELKARO_SERVER", address.c_str(), 1);
  asio::ip::tcp::socket first(io), second(io);
  auto serve = [&](asio::ip::tcp::socket& peer, std::string lines) {
    return std::thread([&peer, &acceptor, lines] {
      asio::error_code ec;
      acceptor.accept(peer, ec);
      std::string greeting(6, '\0');
      asio::read(peer, asio::buffer(greeting), ec);
      EXPECT_EQ(greeting, "chess\n");
      asio::write(peer, asio::buffer(lines), ec);
    });
  };
  std::thread visit = serve(first, "remove|99\r\nspeak|still here\r\nquit\r\n");
  wxCommandEvent choice = activation("Online Game.");
  win->am(choice);
  // Until the timer sees the connection made, the connecting screen shows.
  pump_events();
  ASSERT_NE(win->sum, nullptr);
  EXPECT_EQ(win->sum->GetName(), "Connecting to server. Please wait!");
  EXPECT_EQ(win->sum->GetValue(), "Connecting to server. Please wait!");
  ASSERT_TRUE(ticking_until([this] { return heard("still here") && on_main_menu(); }));
  visit.join();

  visit = serve(second, "");
  win->am(choice);
  ASSERT_TRUE(ticking_until([this] { return on_online_menu(); }));
  visit.join();
  // Waited for with a limit, so that a connection left open fails the test rather than hangs it.
  pollfd first_readable{first.native_handle(), POLLIN, 0};
  ASSERT_EQ(::poll(&first_readable, 1, 10000), 1) << "the first visit's connection is still open";
  asio::error_code ended;
  char byte;
  first.read_some(asio::buffer(&byte, 1), ended);
  EXPECT_EQ(ended, asio::error::eof) << "the first visit's connection is closed";

  std::thread flood([&] {
    asio::error_code ec;
    asio::write(second, asio::buffer(std::string(2 << 20, 'x')), ec);
  });
  EXPECT_TRUE(ticking_until([this] { return on_main_menu() && heard("The connection to the server was lost."); }));
  EXPECT_EQ(g.socket, nullptr);
  flood.join();
}

// One side types, the other walks: the window types every move of a
// scholar's mate with real keys, the friend answers with two Enters. The
// friend is sent, line for line, what the same move by two Enters sends.
TEST_F(OnlineGame, TheWindowTypesTheFriendWalks) {
  window_hosts("standard", true);
  ASSERT_FALSE(HasFailure());
  auto friend_walks = [this](const char* from, const char* to) {
    for (const std::string& line : two_enters(mate, from, to).sent) other->send(line);
    ASSERT_TRUE(ticking_until([this] { return g.board.fen() == mate.board.fen(); }));
  };
  // What the friend reads of the window's move made with two Enters.
  auto walked_lines = [this](const char* from, const char* to) {
    SharedState copy;
    copy.board = g.board;
    copy.mode = "online";
    copy.wantturn = g.wantturn;
    copy.gamemode = g.gamemode;
    const Recorder lines = two_enters(copy, from, to);
    std::vector<std::string> read;
    for (std::string line : std::vector<std::string>(lines.sent.begin() + 2, lines.sent.end())) {  // the pick-up's two
      if (line.rfind("send ", 0) == 0) line.erase(0, 5);
      line.pop_back();
      read.push_back(line);
    }
    return read;
  };
  auto window_types = [this, &walked_lines](const char* text, const char* from, const char* to) {
    const std::vector<std::string> expected = walked_lines(from, to);
    const std::size_t before = other->seen.size();
    KeyScript keys;
    type_move_keys(
        keys, main_window(), [this] { return board_has_focus(win) && windows_turn(); }, text);
    keys.then("sent", nullptr, [this] { return !windows_turn() || !board_shown(win); });
    ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
    ASSERT_TRUE(other->await([&](const std::string&) { return other->seen.size() >= before + expected.size(); },
                             [this] { tick(); }));
    const std::vector<std::string> read(other->seen.begin() + std::ptrdiff_t(before), other->seen.end());
    EXPECT_EQ(read, expected) << text;
    mate.board.push(*mate.board.parse_uci(std::string(from) + to));
  };
  window_types("e4", "e2", "e4");
  friend_walks("e7", "e5");
  window_types("Bc4", "f1", "c4");
  friend_walks("b8", "c6");
  window_types("qh5", "d1", "h5");
  friend_walks("g8", "f6");
  window_types("Qxf7#", "h5", "f7");
  EXPECT_TRUE(heard("Checkmate!"));
  EXPECT_TRUE(heard("You win!"));
  ASSERT_TRUE(ticking_until([this] { return on_main_menu(); }));
  EXPECT_EQ(other->seen.back(), "quit");
}

namespace {

// The friend's question in a yes/no box, answered `answer`.
class Asks : public wxExpectModalBase<wxMessageDialog, Asks> {
 public:
  Asks(wxString question, int answer) : question_(question), answer_(answer) {}

 protected:
  int OnInvoked(wxMessageDialog* dialog) const override {
    EXPECT_EQ(dialog->GetMessage(), question_);
    EXPECT_EQ(dialog->GetMessageDialogStyle() & wxYES_NO, wxYES_NO);
    return answer_;
  }

 private:
  wxString question_;
  int answer_;
};

const char* TAKEBACK_QUESTION = "Your friend asks to take back their last move. Do you agree?";
const char* DRAW_QUESTION = "Your friend offers a draw. Do you agree?";

bool starts(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

}  // namespace

// The window asks to take back its move: refused, then agreed; then the
// friend asks to take back its own, and the window agrees. Both sides end
// on the position the takeback named, and the game goes on from there.
TEST_F(OnlineGame, TakebackRefusedThenAgreedBothWays) {
  window_hosts("standard", true);
  ASSERT_FALSE(HasFailure());
  const std::string start = g.board.fen();
  const auto friend_plays = [this](const char* from, const char* to) {
    for (const std::string& line : two_enters(mate, from, to).sent) other->send(line);
    return ticking_until([this] { return g.board.fen() == mate.board.fen(); });
  };
  enter_at("e2");
  enter_at("e4");
  mate.board.push(*mate.board.parse_uci("e2e4"));
  ASSERT_TRUE(other->await([](const std::string& l) { return starts(l, "move|"); }, [this] { tick(); }));
  forget();
  wxCommandEvent e;
  win->take_back_move(e);
  ASSERT_TRUE(other->await([](const std::string& l) { return starts(l, "takeback|"); }, [this] { tick(); }));
  EXPECT_EQ(other->seen.back(), "takeback|ask|0");
  other->send("send takeback|no\n");
  ASSERT_TRUE(ticking_until([this] { return heard("Your friend did not agree."); }));
  EXPECT_EQ(g.board.fen(), mate.board.fen()) << "a refusal changes nothing";

  win->take_back_move(e);
  ASSERT_TRUE(other->await([](const std::string& l) { return starts(l, "takeback|"); }, [this] { tick(); }));
  EXPECT_EQ(other->seen.back(), "takeback|ask|0");
  mate.board.pop();
  other->send("send takeback|yes|0\n");
  ASSERT_TRUE(other->await([](const std::string& l) { return starts(l, "takeback|"); }, [this] { tick(); }));
  EXPECT_EQ(other->seen.back(), "takeback|done|0");
  EXPECT_EQ(said(), (std::vector<std::string>{"Your friend has been asked to take back your last move.",
                                              "Your friend did not agree.",
                                              "Your friend has been asked to take back your last move.",
                                              "Your move pawn at e2 to e4 has been taken back."}));
  EXPECT_EQ(g.board.fen(), start);
  EXPECT_TRUE(g.move_stack.empty());
  EXPECT_TRUE(grid_agrees());

  // The friend's turn to ask: the window agrees, and the friend's next move counts.
  enter_at("d2");
  enter_at("d4");
  mate.board.push(*mate.board.parse_uci("d2d4"));
  ASSERT_TRUE(friend_plays("e7", "e5"));
  forget();
  other->send("send takeback|ask|1\n");
  std::optional<std::string> answer;
  wxTEST_DIALOG(answer = other->await([](const std::string& l) { return starts(l, "takeback|"); }, [this] { tick(); }),
                Asks(TAKEBACK_QUESTION, wxID_YES));
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, "takeback|yes|1");
  mate.board.pop();
  EXPECT_EQ(g.board.fen(), mate.board.fen());
  EXPECT_TRUE(grid_agrees());
  EXPECT_EQ(said(), std::vector<std::string>{"Your friend's move pawn at e7 to e5 has been taken back."});
  other->send("send takeback|done|1\n");
  ASSERT_TRUE(friend_plays("d7", "d5"));
  EXPECT_EQ(g.move_stack.back(), "black pawn from d7 to d5");
  EXPECT_TRUE(grid_agrees());
}

// The window offers a draw and the friend declines; the friend offers one
// and the window agrees: both games end, and the window is back on the menu.
TEST_F(OnlineGame, ADrawDeclinedThenAgreed) {
  window_joins("crazyhouse", false);
  ASSERT_FALSE(HasFailure());
  for (const std::string& line : two_enters(mate, "e2", "e4").sent) other->send(line);
  ASSERT_TRUE(ticking_until([this] { return g.board.fen() == mate.board.fen(); }));
  forget();
  wxCommandEvent e;
  win->offer_draw(e);
  ASSERT_TRUE(other->await([](const std::string& l) { return starts(l, "draw|"); }, [this] { tick(); }));
  EXPECT_EQ(other->seen.back(), "draw|offer");
  other->send("send draw|no\n");
  ASSERT_TRUE(ticking_until([this] { return heard("Your friend declines the draw."); }));
  EXPECT_TRUE(board_shown(win));

  other->send("send draw|offer\n");
  std::optional<std::string> answer;
  wxTEST_DIALOG(answer = other->await([](const std::string& l) { return starts(l, "draw|"); }, [this] { tick(); }),
                Asks(DRAW_QUESTION, wxID_YES));
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, "draw|yes");
  ASSERT_TRUE(other->await([](const std::string& l) { return l == "quit"; }, [this] { tick(); }));
  ASSERT_TRUE(ticking_until([this] { return on_main_menu(); }));
  EXPECT_EQ(said(), (std::vector<std::string>{"Your offer of a draw has been sent.", "Your friend declines the draw.",
                                              "The game is a draw by agreement."}));
}

// The friend resigns: the window hears the win once and goes back to the
// menu. Then the window resigns, and the friend is told in its lines.
TEST_F(OnlineGame, AResignationEitherWay) {
  window_hosts("atomic", true);
  ASSERT_FALSE(HasFailure());
  enter_at("e2");
  enter_at("e4");
  ASSERT_TRUE(other->await([](const std::string& l) { return starts(l, "move|"); }, [this] { tick(); }));
  forget();
  Recorder lines;
  resign(mate, lines);
  for (const std::string& line : lines.sent) other->send(line);
  ASSERT_TRUE(ticking_until([this] { return on_main_menu(); }));
  EXPECT_EQ(said(), std::vector<std::string>{"Your friend resigned. You win!"});
  EXPECT_EQ(cues(), std::vector<std::string>{"win.ogg"});

  other.reset();
  forget();
  window_joins("standard", false);
  ASSERT_FALSE(HasFailure());
  wxCommandEvent e;
  wxTEST_DIALOG(win->resign_game(e), wxExpectModal<wxMessageDialog>(wxID_YES).Describe("resign?"));
  ASSERT_TRUE(other->await([](const std::string& l) { return l == "quit"; }, [this] { tick(); }));
  const std::vector<std::string> tail(other->seen.end() - 4, other->seen.end());
  EXPECT_EQ(tail,
            (std::vector<std::string>{"play|win.ogg", "speak|Your friend resigned. You win!", "resign|black", "quit"}));
  ASSERT_TRUE(ticking_until([this] { return on_main_menu(); }));
}

// A friend whose game knows only the older kinds (the scripted friend here
// speaks them alone, and skips what it does not know without answering):
// the window's takeback goes unanswered, a second question waits for it,
// and the game plays on to its end.
TEST_F(OnlineGame, AFriendThatKnowsOnlyTheOlderKinds) {
  window_hosts("standard", false);
  ASSERT_FALSE(HasFailure());
  const auto friend_plays = [this](const char* from, const char* to) {
    for (const std::string& line : two_enters(mate, from, to).sent) other->send(line);
    return ticking_until([this] { return g.board.fen() == mate.board.fen(); });
  };
  ASSERT_TRUE(friend_plays("f2", "f3"));
  enter_at("e7");
  enter_at("e5");
  mate.board.push(*mate.board.parse_uci("e7e5"));
  forget();
  wxCommandEvent e;
  win->take_back_move(e);
  win->offer_draw(e);
  ASSERT_TRUE(other->await([](const std::string& l) { return starts(l, "takeback|"); }, [this] { tick(); }));
  ASSERT_TRUE(friend_plays("g2", "g4"));
  enter_at("d8");
  enter_at("h4");
  EXPECT_TRUE(heard("Checkmate!"));
  EXPECT_TRUE(heard("You win!"));
  ASSERT_TRUE(ticking_until([this] { return on_main_menu(); }));
  ASSERT_TRUE(other->await([](const std::string& l) { return l == "quit"; }, [this] { tick(); }));
  const std::vector<std::string> heard_all = said();
  ASSERT_GE(heard_all.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(heard_all.begin(), heard_all.begin() + 2),
            (std::vector<std::string>{"Your friend has been asked to take back your last move.",
                                      "Your friend has yet to answer your last question."}));
  EXPECT_EQ(std::count(other->seen.begin(), other->seen.end(), "draw|offer"), 0) << "one question at a time";
}

namespace {

using std::chrono::milliseconds;
using namespace std::chrono_literals;

const clock::TimeControl BLITZ{5min, 3s};  // the time control question's "5 minutes plus 3 seconds a move."
const std::string BLITZ_LINE = "send timecontrol|300000|3000\n";

// Online on a clock: the window's clocks and the friend's each read a fake
// time source of their own, advanced alike.
struct OnlineClocks : OnlineGame {
  FakeTime window_time, friend_time;

  void before_window() override { g.time_source = &window_time; }
  void TearDown() override {
    OnlineGame::TearDown();
    g.time_source = &clock::steady_time();
    g.clock.reset();
  }
  void advance(milliseconds by) {
    window_time.advance(by);
    friend_time.advance(by);
  }
  // The friend's game keeps the clock too, started as its board opens.
  void friend_keeps_clock() {
    mate.time_source = &friend_time;
    start_game(mate, {"online", mate.wantturn, mate.gamemode, mate.board, DropRule::Placement, BLITZ});
    mate.clock->start(mate.board.side_to_move());
  }
  // The window's move, and the friend's clocks turned by its clock line.
  void window_moves_on_clock() {
    ASSERT_TRUE(window_moves());
    std::optional<milliseconds> told;
    for (auto it = other->seen.rbegin(); it != other->seen.rend() && !told; ++it)
      if (starts(*it, "clock|")) told = milliseconds(std::atoll(it->c_str() + 6));
    ASSERT_TRUE(told) << "the move came without the window's time";
    mate.clock->opponent_moved(told);
  }
  // The friend's move, its clock turned as its window turns it.
  void friend_moves_on_clock() {
    ASSERT_TRUE(friend_moves());
    ASSERT_FALSE(mate.clock->move_made(mate.board));
    ASSERT_TRUE(ticking_until([this] { return heard(marker(friend_plies_)); }));
  }
  void expect_same_clocks(int ply) {
    ASSERT_TRUE(g.clock && mate.clock);
    for (chess::Color c : {chess::WHITE, chess::BLACK})
      EXPECT_LE(std::abs((g.clock->clock().remaining(c) - mate.clock->clock().remaining(c)).count()), 100)
          << "after ply " << ply << (c == chess::WHITE ? ", white" : ", black");
  }
  // What the window said from `from` on, and the time up lines the friend got.
  std::vector<std::string> said_from(std::size_t from) const {
    const auto all = said();
    return std::vector<std::string>(all.begin() + std::ptrdiff_t(std::min(from, all.size())), all.end());
  }
  std::vector<std::string> friend_seen_from_timeup() const {
    auto at =
        std::find_if(other->seen.begin(), other->seen.end(), [](const std::string& l) { return starts(l, "timeup|"); });
    return std::vector<std::string>(at, other->seen.end());
  }
};

}  // namespace

// The window joins a game on the host's clock: it hears the time control
// with its colour, and after every move of a whole game both sides' clocks
// agree, each read on its own time source.
TEST_F(OnlineClocks, BothClocksAgreeAfterEveryMove) {
  window_joins("standard", false, BLITZ_LINE);
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(g.clock) << "the window's game has no clock";
  EXPECT_EQ(boxes.shown.back(), "You are black. White moves first. 5 minutes plus 3 seconds a move.");
  friend_keeps_clock();
  for (int ply = 0; ply < 30 && board_shown(win); ++ply) {
    advance(milliseconds(200 + pick(6000)));
    if (windows_turn())
      window_moves_on_clock();
    else
      friend_moves_on_clock();
    if (HasFatalFailure() || mate.board.outcome().over()) break;
    EXPECT_EQ(g.board.fen(), mate.board.fen()) << "after ply " << ply;
    expect_same_clocks(ply);
  }
  // T names the friend.
  wxCommandEvent e;
  win->say_clocks(e);
  EXPECT_EQ(last_said(), clocks_sentence(g.clock.get(), clock::Opponent::Friend));
  EXPECT_NE(last_said().find(". Your friend has "), std::string::npos) << last_said();
}

// The window hosts on a clock and runs out of time: it hears its warnings,
// the cue of its last seconds and its loss, the friend is told (the time
// control before the board line, the fall, the words for an older game and
// the end), and nothing is said after.
TEST_F(OnlineClocks, TheWindowsOwnFallIsToldToTheFriend) {
  window_hosts("standard", true, 1);
  ASSERT_FALSE(HasFailure());
  const auto control = std::find(other->seen.begin(), other->seen.end(), "timecontrol|300000|3000");
  ASSERT_NE(control, other->seen.end()) << "no time control for the friend";
  ASSERT_NE(control + 1, other->seen.end());
  EXPECT_TRUE(starts(*(control + 1), "board|black|standard"));
  ASSERT_TRUE(g.clock);
  friend_keeps_clock();
  forget();
  for (int second = 0; second < 300 && board_shown(win); ++second) {
    advance(1s);
    tick();
  }
  ASSERT_TRUE(ticking_until([this] { return on_main_menu(); }));
  ASSERT_TRUE(other->await([](const std::string& l) { return l == "quit"; }, [this] { tick(); }));
  EXPECT_EQ(said(), (std::vector<std::string>{"One minute left.", "30 seconds left.", "10 seconds left.",
                                              "Your time is up. You lose!"}));
  std::vector<std::string> expected_cues(9, "clock.ogg");
  expected_cues.push_back("lose.ogg");
  EXPECT_EQ(cues(), expected_cues);
  EXPECT_EQ(friend_seen_from_timeup(), (std::vector<std::string>{"timeup|white", "play|win.ogg",
                                                                 "speak|Your friend's time is up. You win!", "quit"}));
  for (int i = 0; i < 5; ++i) {
    advance(1s);
    tick();
    pump_events();
  }
  EXPECT_EQ(said().size(), 4u) << "something was said after the end";
}

// The friend's fall: told by the friend's game, the window hears it once in
// its own words, before its own claim would come; when the friend's game
// goes quiet instead, the window claims it two seconds after the friend's
// clock reached zero here, and tells the friend.
TEST_F(OnlineClocks, TheFriendsFallToldOrClaimed) {
  for (const bool friend_tells : {true, false}) {
    SCOPED_TRACE(friend_tells ? "told by the friend" : "claimed by the window");
    window_joins("standard", false, BLITZ_LINE);
    ASSERT_FALSE(HasFailure());
    friend_keeps_clock();
    advance(2s);
    friend_moves_on_clock();
    advance(3s);
    window_moves_on_clock();
    ASSERT_FALSE(HasFatalFailure());
    forget();
    // The friend thinks until its clock on the window reaches zero, and on.
    const milliseconds left = g.clock->clock().remaining(chess::WHITE);
    for (milliseconds t{0}; t < left + clock::FRIEND_GRACE - 200ms; t += 100ms) {
      advance(100ms);
      tick();
    }
    ASSERT_TRUE(g.clock);
    EXPECT_FALSE(g.clock->ended()) << "claimed within the grace";
    EXPECT_TRUE(said().empty()) << "claimed within the grace";
    if (friend_tells) {
      const auto fall = mate.clock->tick(mate.board).time_up;
      ASSERT_TRUE(fall);
      Recorder lines;
      end_on_time_told(*fall, mate.player_colour(), true, lines);
      for (const std::string& line : lines.sent) other->send(line);
    } else {
      advance(300ms);
    }
    ASSERT_TRUE(ticking_until([this] { return on_main_menu(); }));
    EXPECT_EQ(said(), (std::vector<std::string>{"Your friend's time is up. You win!"}));
    EXPECT_EQ(cues(), (std::vector<std::string>{"win.ogg"}));
    if (!friend_tells) {
      ASSERT_TRUE(other->await([](const std::string& l) { return l == "quit"; }, [this] { tick(); }));
      EXPECT_EQ(friend_seen_from_timeup(), (std::vector<std::string>{"timeup|white", "play|lose.ogg",
                                                                     "speak|Your time is up. You lose!", "quit"}));
    }
    other.reset();
    forget();
  }
}

// A player who thinks for longer than the server's idle limit keeps the game:
// the window greets the server while connected (here every second, in play
// every 30 s), and the server, told to close connections silent for 2 s,
// counts the greeting as the client's word.
TEST_F(OnlineGame, ALongThinkKeepsTheGame) {
  server.emplace(std::vector<std::string>{"--idle-timeout", "2"});
  ASSERT_GT(server->port(), 0);
  ::setenv("VELKARO_SERVER", server->address().c_str(), 1);
  ::setenv("VELKARO_KEEPALIVE_SECONDS", "1", 1);
  window_joins("standard", true);
  ::unsetenv("VELKARO_KEEPALIVE_SECONDS");
  ASSERT_FALSE(HasFailure());
  // The window's turn, thought over for 5 s; the friend's own client greets too.
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::string> friend_heard;
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    other->send("chess\n");
    pump_events_until([&] {
      tick();
      return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(500) * (friend_heard.size() + 1);
    });
    for (auto& line : other->take_lines()) friend_heard.push_back(line);
    friend_heard.push_back("(a greeting)");
  }
  EXPECT_TRUE(board_shown(win));
  EXPECT_FALSE(heard("Your friend has left the game."));
  EXPECT_FALSE(heard("The connection to the server was lost."));
  EXPECT_EQ(std::count(friend_heard.begin(), friend_heard.end(), "quit"), 0);
  // The game goes on: the friend's word still reaches the window.
  other->send("send speak|Still thinking?\n");
  EXPECT_TRUE(ticking_until([this] { return heard("Still thinking?"); }));
}
