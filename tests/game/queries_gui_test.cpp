// The board's questions asked as the player asks them: real key presses on a
// real board screen under an X server, then what was spoken and where the
// cursor went.
#include <algorithm>
#include <stdexcept>

#include <wx/grid.h>
#include <wx/uiaction.h>

#include "game/shell/game_start.h"
#include "game/shell/variants.h"
#include "window_fixture.h"
#include "x11_windows.h"

// Last: X11's headers define names such as None that clash with the chess library's.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

using namespace game;
using namespace game_test;

namespace {

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

unsigned long xid_of(wxTopLevelWindow* window) {
  GtkWidget* widget = window->GetHandle();
  GdkWindow* gdk = widget ? gtk_widget_get_window(widget) : nullptr;
  return gdk ? GDK_WINDOW_XID(gdk) : 0;
}

std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

struct BoardQueries : game_test::Window {
  X11Display display;

  // The window is closed as the player closes it, which also stops the
  // board's polling timer.
  void TearDown() override {
    if (alive) alive->Close(true);
    pump_events();
    Window::TearDown();
    g.mode = "offline";
    g.wantturn = true;
    g.lastmove = {0, 0};
  }

  // Opens the board screen on `fen` for a player of that colour, closing the
  // colour message as the player would.
  void open_board(const char* fen, bool white = true, const char* mode = "offline") {
    std::string error;
    auto board = chess::Board::from_fen(fen, chess::Variant::Standard, false, &error);
    if (!board) throw std::invalid_argument(error);
    start_game(g, {mode, white, std::string(standard_tag()), *board});
    wxTEST_DIALOG(
        {
          win->changescreen(&Mywin::board);
          pump_events();
        },
        wxExpectModal<wxMessageDialog>(wxID_OK).Describe("the colour message"));
    ASSERT_NE(win->grid, nullptr);
    ASSERT_TRUE(pump_events_until([this] { return wxWindow::FindFocus() == win->grid; }));
  }

  // Puts the cursor on a square and forgets what that said.
  void cursor_on(const char* square) {
    const chess::Square s = chess::parse_square(square);
    win->set_cursor(chess::file_of(s), chess::rank_of(s));
    pump_events();
    platform->speech->said.clear();
  }

  // Presses a key (with modifiers) on the board and returns what was spoken
  // for it, once at least `utterances` have come and the events have settled.
  std::vector<std::string> press(int key, int modifiers, std::size_t utterances) {
    platform->speech->said.clear();
    const unsigned long xid = xid_of(win);
    // No window manager runs on the test display: focus the window as one would.
    display.give_focus(xid);
    EXPECT_TRUE(pump_events_until([&] { return display.focus() == xid; })) << "the window has no focus";
    wxUIActionSimulator keys;
    keys.Char(key, modifiers);
    EXPECT_TRUE(pump_events_until([&] { return platform->speech->said.size() >= utterances; }))
        << "heard " << platform->speech->said.size() << " of " << utterances;
    pump_events();
    std::vector<std::string> texts;
    for (const auto& u : platform->speech->said) {
      EXPECT_FALSE(u.interrupt) << u.text;
      texts.push_back(u.text);
    }
    return texts;
  }

  // The cursor, in g and on the grid, is on `square`.
  void expect_cursor(const char* square) {
    const chess::Square s = chess::parse_square(square);
    EXPECT_EQ(g.x, chess::file_of(s)) << square;
    EXPECT_EQ(g.y, chess::rank_of(s)) << square;
    EXPECT_EQ(win->grid->GetGridCursorRow(), chess::file_of(s)) << square;
    EXPECT_EQ(win->grid->GetGridCursorCol(), chess::rank_of(s)) << square;
  }
};

// One announcement of the square the cursor landed on, and nothing else.
void expect_announced(const std::vector<std::string>& said, const std::string& square) {
  ASSERT_EQ(said.size(), 1u) << testing::PrintToString(said);
  EXPECT_EQ(said[0].rfind(square, 0), 0u) << said[0];
}

TEST_F(BoardQueries, TypeJumpsVisitBothColoursAndAnnounceOnlyTheSquare) {
  open_board(START);
  cursor_on("h2");
  expect_announced(press('p', wxMOD_ALT, 1), "a7");
  expect_cursor("a7");
  cursor_on("h7");
  expect_announced(press('p', wxMOD_ALT, 1), "a2");  // round the end without a word
  expect_cursor("a2");
  struct {
    char key;
    const char* from;
    const char* to;
  } const jumps[] = {{'q', "d1", "d8"}, {'k', "e8", "e1"}, {'b', "c1", "f1"}, {'n', "e4", "b1"}, {'r', "h8", "a1"}};
  for (const auto& jump : jumps) {
    SCOPED_TRACE(std::string("Alt+") + jump.key + " from " + jump.from);
    cursor_on(jump.from);
    expect_announced(press(jump.key, wxMOD_ALT, 1), jump.to);
    expect_cursor(jump.to);
  }
}

TEST_F(BoardQueries, TypeJumpWithNothingToFindStaysAndSaysSo) {
  open_board("4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1");
  cursor_on("c4");
  EXPECT_EQ(press('q', wxMOD_ALT, 1), std::vector<std::string>{"There are none."});
  expect_cursor("c4");
}

TEST_F(BoardQueries, TheOnlyQueenUnderTheCursorIsAnnouncedAgain) {
  open_board("4k3/8/8/8/3Q4/8/8/4K3 w - - 0 1");
  cursor_on("d4");
  expect_announced(press('q', wxMOD_ALT, 1), "d4");
  expect_cursor("d4");
}

TEST_F(BoardQueries, PieceListJumpsWrapWithANotice) {
  open_board(START);
  cursor_on("h7");
  auto said = press(WXK_RIGHT, wxMOD_ALT, 2);
  ASSERT_EQ(said.size(), 2u) << testing::PrintToString(said);
  EXPECT_EQ(said[0], "Wrapping to first item in list.");
  EXPECT_EQ(said[1].rfind("e1", 0), 0u) << said[1];
  expect_cursor("e1");

  said = press(WXK_LEFT, wxMOD_ALT, 2);
  ASSERT_EQ(said.size(), 2u) << testing::PrintToString(said);
  EXPECT_EQ(said[0], "Wrapping to end of list.");
  EXPECT_EQ(said[1].rfind("h7", 0), 0u) << said[1];
  expect_cursor("h7");

  // From an empty square: the first and the last item, without a notice.
  cursor_on("e4");
  expect_announced(press(WXK_RIGHT, wxMOD_ALT, 1), "e1");
  expect_cursor("e1");
  cursor_on("e4");
  expect_announced(press(WXK_LEFT, wxMOD_ALT, 1), "h7");
  expect_cursor("h7");
  // Within the list, one item at a time.
  expect_announced(press(WXK_LEFT, wxMOD_ALT, 1), "g7");
  cursor_on("e1");
  expect_announced(press(WXK_RIGHT, wxMOD_ALT, 1), "d1");
}

TEST_F(BoardQueries, AttackersOfTheCursorSquareOnePerUtterance) {
  open_board("7k/8/5n2/1b6/8/8/8/4K3 w - - 0 1");
  cursor_on("d7");
  EXPECT_EQ(press('a', wxMOD_NONE, 2),
            (std::vector<std::string>{"The bishop attacks from b5.", "The knight attacks from f6."}));
  expect_cursor("d7");
  cursor_on("a1");
  EXPECT_EQ(press('a', wxMOD_NONE, 1), std::vector<std::string>{"No one is attacking here."});
}

TEST_F(BoardQueries, ABlackPlayerHearsWhitesAttackers) {
  open_board(START, false, "online");  // online: no computer moves for white meanwhile
  cursor_on("f3");
  EXPECT_EQ(press('a', wxMOD_NONE, 3),
            (std::vector<std::string>{"The knight attacks from g1.", "The pawn attacks from e2.",
                                      "The pawn attacks from g2."}));
  cursor_on("f6");
  EXPECT_EQ(press('a', wxMOD_NONE, 1), std::vector<std::string>{"No one is attacking here."});
}

TEST_F(BoardQueries, LegalMovesOfThePieceUnderTheCursor) {
  open_board(START);
  cursor_on("e2");
  auto said = press('m', wxMOD_NONE, 3);
  ASSERT_EQ(said.size(), 3u) << testing::PrintToString(said);
  EXPECT_EQ(said.back(), "Total legal moves: 2.");
  EXPECT_EQ(sorted({said[0], said[1]}), (std::vector<std::string>{"From e2 to e3.", "From e2 to e4."}));
  cursor_on("e7");
  EXPECT_EQ(press('m', wxMOD_NONE, 1), std::vector<std::string>{"This is not your piece."});
  cursor_on("a1");
  EXPECT_EQ(press('m', wxMOD_NONE, 1), std::vector<std::string>{"Total legal moves: 0."});
}

TEST_F(BoardQueries, LegalMovesOnTheOpponentsTurn) {
  // Online, so that no computer takes its turn meanwhile.
  open_board("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", true, "online");
  cursor_on("d2");
  EXPECT_EQ(press('m', wxMOD_NONE, 1), std::vector<std::string>{"It is not your turn."});
}

TEST_F(BoardQueries, LastMoveThenRepeatWhichDoesNotStore) {
  open_board(START);
  EXPECT_EQ(press('l', wxMOD_NONE, 1), std::vector<std::string>{"The opposite side has yet to move."});
  g.lastmove = {chess::parse_square("e7"), chess::parse_square("e5")};
  EXPECT_EQ(press('l', wxMOD_NONE, 1), std::vector<std::string>{"The opposite side last moved from e7 to e5."});
  // Repeating twice says the same twice: a repeat is not what is repeated next.
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(press('r', wxMOD_NONE, 1), std::vector<std::string>{"The opposite side last moved from e7 to e5."});
  EXPECT_EQ(lastsaid, "The opposite side last moved from e7 to e5.");
}

TEST_F(BoardQueries, RepeatBeforeAnythingWasSaid) {
  open_board(START);
  lastsaid.reset();
  EXPECT_EQ(press('r', wxMOD_NONE, 1), std::vector<std::string>{"I've yet to say anything."});
  EXPECT_FALSE(lastsaid.has_value());
  // Alt+R is the rook jump, not repeat.
  cursor_on("e4");
  expect_announced(press('r', wxMOD_ALT, 1), "a1");
}

}  // namespace
