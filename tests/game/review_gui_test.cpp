// Looking back through the game by real keys on the real board screen: what
// is heard, what the grid's cells show, and that the game waits meanwhile.
#include <X11/keysym.h>

#include "board_fixture.h"
#include "key_script.h"

using namespace game;
using namespace game_test;

namespace {

const std::vector<unsigned long> CTRL = {XK_Control_L};

struct LookingBack : BoardScreen {
  // Every cell shows the piece `board` has there.
  ::testing::AssertionResult grid_shows(const chess::Board& board) const {
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        const chess::Piece p = board.piece_at(chess::make_square(r, c));
        const wxString want = p == chess::NO_PIECE ? wxString() : wxString(chess::piece_letter(p));
        if (win->grid->GetCellValue(r, c) != want)
          return ::testing::AssertionFailure() << chess::square_name(chess::make_square(r, c)) << " shows '"
                                               << win->grid->GetCellValue(r, c) << "', not '" << want << "'";
      }
    return ::testing::AssertionSuccess();
  }
  // Presses the key on the board; what was said once `utterances` have come.
  std::vector<std::string> press(unsigned long keysym, std::vector<unsigned long> held, std::size_t utterances) {
    forget();
    KeyScript keys;
    keys.then(
            "the key", main_window(), [this] { return board_has_focus(win); }, keysym, std::move(held))
        .then("heard", nullptr, [this, utterances] { return said().size() >= utterances; });
    EXPECT_TRUE(keys.run(std::chrono::seconds(20))) << "stuck at: " << keys.stuck();
    pump_events();
    return said();
  }
};

using Texts = std::vector<std::string>;

// A game of four moves, white to move: two steps back show it after 1.e4 e5.
TEST_F(LookingBack, StepsBackReadTheOldPositionAndReturn) {
  chess::Board game;
  for (const char* move : {"e2e4", "e7e5", "g1f3", "b8c6"}) game.push(*game.parse_uci(move));
  open_on(game, "standard");
  const chess::Board present = g.board;
  chess::Board old;
  for (const char* move : {"e2e4", "e7e5"}) old.push(*old.parse_uci(move));
  win->set_cursor(6, 1);  // g2
  pump_events();

  EXPECT_EQ(press(XK_Left, CTRL, 1), Texts{"Move 2, white: knight from g1 to f3."});
  EXPECT_EQ(press(XK_Left, CTRL, 1), Texts{"Move 1, black: pawn from e7 to e5."});
  EXPECT_TRUE(grid_shows(old));
  // The line under the board shows it is not the game.
  EXPECT_EQ(win->spoken_line->GetLabelText(),
            "It is white's turn. You are looking at move 1.\nMove 1, black: pawn from e7 to e5.");
  // The cursor and S read the squares of the position looked at.
  EXPECT_EQ(press(XK_Up, {}, 1), Texts{"g1: white knight"});
  EXPECT_EQ(press(XK_s, {}, 1), Texts{"g1: white knight"});
  // No move is made meanwhile, not even a piece picked up.
  EXPECT_EQ(press(XK_Return, {}, 1), Texts{"You are looking at move 1. Press Control End to return to the game."});
  EXPECT_FALSE(g.source);
  EXPECT_EQ(g.board.fen(), present.fen());
  EXPECT_TRUE(grid_shows(old));

  EXPECT_EQ(press(XK_Home, CTRL, 1), Texts{"The start of the game."});
  EXPECT_TRUE(grid_shows(chess::Board()));
  EXPECT_EQ(press(XK_End, CTRL, 1), Texts{"Back to the game."});
  EXPECT_TRUE(grid_agrees());
  EXPECT_EQ(win->spoken_line->GetLabelText(), "It is white's turn.\nBack to the game.");
  EXPECT_EQ(press(XK_s, {}, 1), Texts{"g1"});
  EXPECT_EQ(press(XK_Right, CTRL, 1), Texts{"This is the present position."});

  // Taking back acts on the game: the player is back in it, whatever it takes back.
  EXPECT_EQ(press(XK_Left, CTRL, 1), Texts{"Move 2, white: knight from g1 to f3."});
  EXPECT_EQ(press(XK_z, CTRL, 1), Texts{"There is no move to take back."});
  EXPECT_TRUE(grid_agrees());
  EXPECT_EQ(press(XK_s, {}, 1), Texts{"g1"});
}

}  // namespace
