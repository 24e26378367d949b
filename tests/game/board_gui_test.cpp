// The board screen in the real window: the grid, walking it with real keys,
// the command table, the player's moves, promotion, castling, drops and the
// end of a game, and the grid always showing the position.
#include <X11/keysym.h>

#include <wx/grid.h>
#include <wx/uiaction.h>

#include "game/shell/dialogs.h"
#include "board_fixture.h"
#include "key_script.h"

using namespace game;
using namespace game_test;

namespace {

// White is to move here, so a black player who opens this position waits for the computer's first
// move.
const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

}  // namespace

// The opening message depends on two things: the player's colour and the side to move in the
// position. The cursor starts on the a-file corner of the player's own side, a1 for white and a8
// for black, and that square is the first and only thing spoken.
TEST_F(BoardScreen, OpensWithTheColourTheCursorAndTheCells) {
  struct Case {
    const char* fen;
    bool white;
    const char* message;
    const char* square;
    const char* heard;
  } cases[] = {
      {START, true, "You are white. Your move.", "a1", "a1: white rook"},
      {START, false, "You are black. White moves first.", "a8", "a8: black rook"},
      // Loaded games: the side to move decides who begins.
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", false, "You are black. Your move.", "a8",
       "a8: black rook"},
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", true, "You are white. Black moves first.", "a1",
       "a1: white rook"},
  };
  // Speech is cleared before the board opens, and open() clears the message boxes itself. The
  // exact comparisons below therefore also fail on an extra message or a square spoken twice.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    forget();
    open(c.fen, "standard", c.white);
    EXPECT_EQ(boxes.shown, std::vector<std::string>{c.message});
    EXPECT_TRUE(cursor_at(c.square));
    EXPECT_EQ(said(), std::vector<std::string>{c.heard});
    EXPECT_TRUE(grid_agrees());
    // Focus may reach the grid some events after the board is up, so the test looks once and then
    // pumps events until it arrives.
    EXPECT_TRUE(board_has_focus(win) || pump_events_until([this] { return board_has_focus(win); }));
    EXPECT_EQ(win->grid->GetName(), "The chess board.");
    EXPECT_NE(win->timer, nullptr);
  }
  // Grid rows are files and grid columns are ranks, so (r, c) is the square with file r and rank
  // c. An even sum is a black square: a1 is 0+0, black; a2 is 0+1, white; h8 is 7+7, black.
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      EXPECT_EQ(win->grid->GetCellTextColour(r, c), wxColour("red"));
      EXPECT_EQ(g.squares[r][c], (r + c) % 2 == 0 ? "black" : "white");
      EXPECT_EQ(win->grid->GetCellBackgroundColour(r, c), wxColour(wxString(g.squares[r][c])));
      EXPECT_TRUE(win->grid->IsReadOnly(r, c));
    }
}

// The arrows follow the chess board, not the grid's layout: Down goes one rank up the numbers (a1
// to a2), which is the next grid column, and Right goes one file on (a2 to b2), which is the next
// grid row. Tab, Home and keypad Enter follow the grid: next column, first column, next row.
TEST_F(BoardScreen, WalkingWithRealKeys) {
  open(START);
  forget();
  KeyScript keys;
  auto on_board = [this] { return board_has_focus(win); };
  // The lambda keeps the square by value, because it is called later, while the script runs, when
  // the parameter of at() is gone.
  auto at = [this](const char* square) { return [this, square] { return board_has_focus(win) && cursor_at(square); }; };
  // The condition of each step describes the state the step before it must have produced. Where
  // the cursor does not move, as at an edge, the number of cues or the last words spoken have to
  // show that the earlier key was handled. The last step has no window and no key and only waits.
  keys.then("Up at a1", main_window(), on_board, XK_Up)
      .then(
          "Left at a1", main_window(), [this] { return cues().size() == 1; }, XK_Left)
      .then(
          "Down to a2", main_window(), [this] { return cues().size() == 2; }, XK_Down)
      .then("Right to b2", main_window(), at("a2"), XK_Right)
      .then("C on b2", main_window(), at("b2"), XK_c)
      .then(
          "S on b2", main_window(), [this] { return last_said() == "black"; }, XK_s)
      .then(
          "Tab to b3", main_window(), [this] { return last_said() == "b2: white pawn"; }, XK_Tab)
      .then("Home to b1", main_window(), at("b3"), XK_Home)
      .then("keypad Enter to c1", main_window(), at("b1"), XK_KP_Enter)
      .then("Return on c1", main_window(), at("c1"), XK_Return)
      .then("the bishop picked up", nullptr, [this] { return last_said() == "bishop selected."; });
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
  // A key that runs into an edge repeats the square, hence a1 twice at the start. C on b2 says
  // "black", since file 1 and rank 1 add up to 2. The empty b3 is spoken by its name alone.
  EXPECT_EQ(said(), (std::vector<std::string>{"a1: white rook", "a1: white rook", "a2: white pawn", "b2: white pawn",
                                              "black", "b2: white pawn", "b3", "b1: white knight", "c1: white bishop",
                                              "bishop selected."}));
  // Only the two edges and the picking up of the bishop make a sound; the steps between squares
  // are silent.
  EXPECT_EQ(cues(), (std::vector<std::string>{"tap.ogg", "tap.ogg", "select.ogg"}));
  EXPECT_TRUE(cursor_at("c1"));  // Return does not move the cursor

  // At h8 the other two edges tap.
  win->set_cursor(7, 7);
  forget();
  KeyScript corner;
  corner.then("Down at h8", main_window(), at("h8"), XK_Down)
      .then(
          "Right at h8", main_window(), [this] { return cues().size() == 1; }, XK_Right)
      .then("two taps", nullptr, [this] { return cues().size() == 2; });
  ASSERT_TRUE(corner.run()) << "stuck at: " << corner.stuck();
  EXPECT_TRUE(cursor_at("h8"));
}

// A real click goes through the grid's own mouse handling, so this covers the way from a screen
// position to the cursor and the spoken square, without set_cursor.
TEST_F(BoardScreen, AMouseClickAnnouncesTheSquare) {
  open(START);
  forget();
  const wxRect cell = win->grid->CellToRect(4, 3);  // e4
  // CellToRect gives the cell's place in the whole grid. It is first corrected for scrolling, then
  // turned into screen coordinates, which is what the simulator's mouse moves take. Half the width
  // and height aim at the middle of the cell, away from its borders.
  const wxPoint centre = win->grid->GetGridWindow()->ClientToScreen(
      win->grid->CalcScrolledPosition(cell.GetPosition()) + wxPoint(cell.width / 2, cell.height / 2));
  wxUIActionSimulator sim;
  sim.MouseMove(centre);
  sim.MouseClick();
  // The click comes back through the event queue, so the cursor has not moved yet when MouseClick
  // returns.
  ASSERT_TRUE(pump_events_until([this] { return cursor_at("e4"); }));
  EXPECT_EQ(last_said(), "e4");
}

TEST_F(BoardScreen, TheMoveByEnterKeepsGridAndPositionTogether) {
  open(START);
  forget();
  enter_at("e2");
  enter_at("e4");
  // The en passant field stays "-" after the double step; no black pawn stands beside e4 to take
  // there.
  EXPECT_EQ(g.board.fen(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
  EXPECT_TRUE(grid_agrees());
  const auto s = said();
  // The two Enters speak other lines as well, so the move is looked for anywhere in the speech,
  // while the turn must be the very last thing said.
  EXPECT_NE(std::find(s.begin(), s.end(), "pawn at e2 to e4."), s.end());
  EXPECT_EQ(s.back(), "It is black's turn.");
  forget();
  // Black is to move now, so white's player is refused at the first Enter, before any piece is
  // picked up.
  enter_at("d7");
  EXPECT_EQ(last_said(), "It is not your turn.");
}

// These moves change more cells than the two that were entered. Castling is entered both ways, by
// the king's target (e1 to g1) and by the rook's own square (e1 to a1). In the atomic case the
// knight takes on c8 and the blast empties b8, c8 and d8, while the pawns on b7 and c7 stay.
TEST_F(BoardScreen, CastlingEnPassantAndExplosionsOnTheGrid) {
  struct Case {
    const char* tag;
    const char* fen;
    bool white;
    const char* from;
    const char* to;
  } cases[] = {
      {"standard", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", true, "e1", "g1"},
      {"standard", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", true, "e1", "a1"},
      {"standard", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", false, "e8", "h8"},
      {"960", "rk5r/8/8/8/8/8/8/RK5R w HAha - 0 1", true, "b1", "a1"},
      {"960", "rk5r/8/8/8/8/8/8/RK5R w HAha - 0 1", true, "b1", "g1"},
      {"standard", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", true, "e5", "d6"},
      {"atomic", "rnbqkbnr/ppp2ppp/1N6/3pp3/8/8/PPPPPPPP/R1BQKBNR w KQkq - 0 1", true, "b6", "c8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " " + c.from + c.to);
    open(c.fen, c.tag, c.white);
    const std::string before = g.board.fen();
    enter_at(c.from);
    enter_at(c.to);
    // A refused move would leave grid and position in agreement too, so the position must first be
    // shown to have changed.
    EXPECT_NE(g.board.fen(), before);
    EXPECT_TRUE(grid_agrees());
  }
}

TEST_F(BoardScreen, PromotionAsksThePieceForBothColours) {
  const char* labels[] = {"Rook.", "Knight.", "Bishop.", "Queen."};
  for (bool white : {true, false})
    for (int item = 0; item < 4; ++item) {
      SCOPED_TRACE(labels[item]);
      // Both positions keep the promotion square empty and both kings out of the pawn's way, so
      // that only the choice of piece differs between the rounds.
      open(white ? "k7/4P3/8/8/8/8/7p/7K w - - 0 1" : "7k/7P/8/8/8/8/4p3/K7 b - - 0 1", "standard", white);
      enter_at(white ? "e7" : "e2");
      piecedialog* asked = nullptr;
      // The dialog is modal, so enter_at returns only after it has been answered. The expectation
      // is set around the call for that reason, and a dialog that does not appear fails the test.
      wxTEST_DIALOG(enter_at(white ? "e8" : "e1"), Pick<piecedialog>(item).Describe("promotion"));
      (void)asked;
      // The letters stand in the order of the dialog's entries, so item 3 is Q. For black the
      // letter is shifted to lower case: 'Q' - 'A' + 'a' is 'q'.
      const char letter = "RNBQ"[item];
      const chess::Square to = chess::parse_square(white ? "e8" : "e1");
      EXPECT_EQ(chess::piece_letter(g.board.piece_at(to)), white ? letter : char(letter - 'A' + 'a'));
      EXPECT_TRUE(grid_agrees());
      EXPECT_EQ(cues().back(), "promotion.ogg");
    }
}

// In suicide chess the king is an ordinary piece, which is why white can play here without one and
// may promote to it. The king comes fifth, after the four usual choices.
TEST_F(BoardScreen, SuicideOffersTheKing) {
  open("8/4P3/8/8/8/8/k7/8 w - - 0 1", "suicide");
  enter_at("e7");
  int offered = 0;
  struct PickKing : wxExpectModalBase<piecedialog, PickKing> {
    // OnInvoked is const and cannot store the count in the object itself, so it writes through
    // this pointer to the test's own variable, which outlives the dialog.
    int* offered;
    explicit PickKing(int* o) : offered(o) {}
    int OnInvoked(piecedialog* dialog) const override {
      *offered = dialog->bmenu->ItemCount();
      EXPECT_EQ(dialog->bmenu->ItemText(4), "King.");
      // The king's entry is focused before the dialog is closed, since the focused entry is the
      // choice being made.
      dialog->bmenu->FocusItem(4);
      return 1;
    }
  };
  wxTEST_DIALOG(enter_at("e8"), PickKing(&offered));
  EXPECT_EQ(offered, 5);
  EXPECT_EQ(g.board.piece_at(chess::parse_square("e8")), chess::make_piece(chess::WHITE, chess::KING));
  EXPECT_TRUE(grid_agrees());
}

// The rook on a8 mates along the back rank: the king on g8 is shut in by its own pawns on f7, g7
// and h7.
TEST_F(BoardScreen, AWinEndsTheGameInTheMainMenu) {
  open("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
  forget();
  enter_at("a1");
  enter_at("a8");
  ASSERT_TRUE(pump_events_until([this] { return menu_ready(); }));
  const auto s = said();
  // The move itself is spoken first, so only the last two lines are compared.
  EXPECT_EQ(std::vector<std::string>(s.end() - 2, s.end()), (std::vector<std::string>{"Checkmate!", "You win!"}));
  EXPECT_EQ(cues().back(), "win.ogg");
  // Leaving the board clears both pointers. Code that runs after the end of a game has to check
  // win->grid before using it, as cursor_at and grid_agrees in the fixture would read through
  // null.
  EXPECT_EQ(win->timer, nullptr);
  EXPECT_EQ(win->grid, nullptr);
}

TEST_F(BoardScreen, DropsInCrazyhouse) {
  open("4k3/8/8/8/8/8/8/4K3[Nb] w - - 0 1", "crazyhouse");
  // The captured pieces are kept twice: in the position's pocket, in the colour that may drop them
  // (N, white's), and in this list, in the colour they were taken in (black's knight). A test has
  // to set both so that they match.
  g.pieces = {chess::make_piece(chess::BLACK, chess::KNIGHT)};
  wxCommandEvent e;
  // File 4, rank 0 is e1, where white's own king stands, so the drop is refused before any dialog
  // opens.
  win->set_cursor(4, 0);
  forget();
  win->droppiece(e);
  EXPECT_EQ(last_said(), "There is already a piece here.");
  win->set_cursor(4, 3);
  pump_events();
  wxTEST_DIALOG(win->droppiece(e), Pick<cpiece>(0).Describe("the piece to drop"));
  EXPECT_EQ(win->grid->GetCellValue(4, 3), "N");
  EXPECT_TRUE(g.pieces.empty());
  EXPECT_EQ(g.board.position().pocket_count(chess::WHITE, chess::KNIGHT), 0);
  // A drop does not pass the turn: white still has a move to make after it.
  EXPECT_EQ(g.board.side_to_move(), chess::WHITE);
  EXPECT_TRUE(grid_agrees());
  // The square f4 is free, but the only captured piece has been used, so this refusal again comes
  // without a dialog.
  win->set_cursor(5, 3);
  pump_events();
  win->droppiece(e);
  EXPECT_EQ(last_said(), "You have not captured any pieces.");
}

// Ctrl+D with a pawn chosen for the first or last rank is refused in words
// alone: nothing is placed, no cue sounds, and the captured pieces stay as
// they were, in their order. A refusal asked before the choice still comes
// first; any other piece may go on those ranks.
TEST_F(BoardScreen, NoPawnIsDroppedOnTheFirstOrLastRank) {
  // Indexed by `them`: entry 0 is what a white player has taken, black pieces, and entry 1 what a
  // black player has taken, white pieces.
  const chess::Piece KNIGHT_TAKEN[] = {chess::make_piece(chess::BLACK, chess::KNIGHT),
                                       chess::make_piece(chess::WHITE, chess::KNIGHT)};
  const chess::Piece PAWN_TAKEN[] = {chess::make_piece(chess::BLACK, chess::PAWN),
                                     chess::make_piece(chess::WHITE, chess::PAWN)};
  struct Case {
    bool white;
    const char* square;
    int pick;  // the dialog's entry: 0 the knight, 1 the pawn; -1 no dialog
    bool dropped_before;
    const char* heard;  // nothing: the drop is made
  } cases[] = {
      {true, "d1", 1, false, "A pawn cannot be placed on the first or last rank."},
      {true, "d8", 1, false, "A pawn cannot be placed on the first or last rank."},
      {false, "d1", 1, false, "A pawn cannot be placed on the first or last rank."},
      {false, "d8", 1, false, "A pawn cannot be placed on the first or last rank."},
      {true, "e8", -1, false, "There is already a piece here."},
      {false, "d8", -1, true, "You can only drop one piece per turn."},
      {true, "d8", 0, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.white ? "white to " : "black to ") + c.square);
    open(c.white ? "4k3/8/8/8/8/8/8/4K3[NP] w - - 0 1" : "4k3/8/8/8/8/8/8/4K3[np] b - - 0 1", "crazyhouse", c.white);
    const int them = c.white ? 0 : 1;
    // The order matters, because the dialog's entries follow it: pick 0 is the knight and pick 1
    // the pawn.
    g.pieces = {KNIGHT_TAKEN[them], PAWN_TAKEN[them]};
    // Setting the counter by hand brings about the "one piece per turn" refusal without making a
    // real drop first, which would change the position compared below.
    g.droppedpiece = c.dropped_before ? 1 : 0;
    const chess::Square square = chess::parse_square(c.square);
    win->set_cursor(chess::file_of(square), chess::rank_of(square));
    pump_events();
    forget();
    const std::string before = g.board.fen();
    wxCommandEvent e;
    if (c.pick < 0)
      win->droppiece(e);
    else
      wxTEST_DIALOG(win->droppiece(e), Pick<cpiece>(c.pick).Describe("the piece to drop"));
    EXPECT_TRUE(grid_agrees());
    // The one accepted case: the knight lands on d8, which is file 3, rank 7, and only the pawn is
    // left in the list.
    if (!c.heard) {
      EXPECT_EQ(win->grid->GetCellValue(3, 7), "N");
      EXPECT_EQ(g.pieces, std::vector<chess::Piece>{PAWN_TAKEN[them]});
      continue;
    }
    EXPECT_EQ(said(), std::vector<std::string>{c.heard});
    EXPECT_TRUE(cues().empty());
    // The whole position is compared as text, so a pocket that lost a piece would be noticed as
    // well as a piece placed on the board.
    EXPECT_EQ(g.board.fen(), before);
    EXPECT_EQ(g.pieces, (std::vector<chess::Piece>{KNIGHT_TAKEN[them], PAWN_TAKEN[them]}));
    EXPECT_EQ(g.droppedpiece, c.dropped_before ? 1 : 0);
  }
}

TEST_F(BoardScreen, LeavingAsksFirst) {
  open(START);
  // Answering No must leave the game as it was: the board stays and its timer goes on running.
  boxes.answers["Are you sure you wish to quit?"] = wxID_NO;
  wxCommandEvent e;
  win->back(e);
  pump_events();
  EXPECT_TRUE(board_shown(win));
  EXPECT_NE(win->timer, nullptr);
  // With no answer set for the question, the box agrees to it, and the second attempt leaves the
  // board.
  boxes.answers.clear();
  win->back(e);
  ASSERT_TRUE(pump_events_until([this] { return menu_ready(); }));
  EXPECT_EQ(win->timer, nullptr);
  EXPECT_EQ(boxes.shown.back(), "Are you sure you wish to quit?");
}

namespace {

// A file dialog closed with Cancel.
class CancelFileDialog : public wxExpectModalBase<wxFileDialog, CancelFileDialog> {
 protected:
  int OnInvoked(wxFileDialog*) const override { return wxID_CANCEL; }
};

// The text prompt answered with `text` and OK.
class Type : public wxExpectModalBase<MyDialog, Type> {
 public:
  explicit Type(wxString text) : text_(text) {}

 protected:
  int OnInvoked(MyDialog* dialog) const override {
    EXPECT_EQ(dialog->GetName(), "What would you like to say?");
    // The text goes in before OK is returned, because the caller reads the input once the dialog
    // has closed.
    dialog->input->SetValue(text_);
    return wxID_OK;
  }

 private:
  wxString text_;
};

// The lines the game sends to the server.
struct RecordingLink : ServerLink {
  // Not owned: the vector belongs to the test, which must drop the link before the vector goes out
  // of scope.
  std::vector<std::string>* lines;
  explicit RecordingLink(std::vector<std::string>* l) : lines(l) {}
  bool send(std::string_view bytes) override {
    // The bytes are only a view that may not outlast the call, so each line is stored as a string
    // of its own.
    lines->emplace_back(bytes);
    return true;
  }
};

}  // namespace

// Letters with and without Ctrl or Alt are different commands; the drop key
// lives in crazyhouse games only, the chat key in online games only.
TEST_F(BoardScreen, TheKeyTableTellsCommandsApart) {
  open(START);
  forget();
  auto on_board = [this] { return board_has_focus(win); };
  // Waits for an exact number of spoken lines with the focus back on the board. The focus part
  // matters after a dialog: a key sent too early would go to the closing dialog instead of the
  // board.
  auto heard = [this](std::size_t n) { return [this, n] { return board_has_focus(win) && said().size() == n; }; };
  const std::vector<unsigned long> ctrl = {XK_Control_L}, alt = {XK_Alt_L};
  KeyScript keys;
  // A step that follows a silent command waits for the same number as the one before it: Ctrl+C
  // offline and Q both wait for 2. If the silent command did speak, the count would move past that
  // number and the script would get stuck there.
  keys.then("S", main_window(), on_board, XK_s)
      .then("Ctrl+S", main_window(), heard(1), XK_s, ctrl)
      .then("C", main_window(), heard(1), XK_c)
      .then("Ctrl+C offline", main_window(), heard(2), XK_c, ctrl)
      .then("Q", main_window(), heard(2), XK_q)
      .then("Alt+Q", main_window(), heard(2), XK_q, alt)
      .then("R", main_window(), heard(3), XK_r)
      .then("Alt+R", main_window(), heard(4), XK_r, alt)
      .then("Ctrl+D outside crazyhouse", main_window(), heard(5), XK_d, ctrl)
      .then("S again", main_window(), heard(5), XK_s)
      .then("the square", nullptr, heard(6));
  bool done = false;
  // The expected dialogs are taken in order, the file dialog of Ctrl+S and then the question of Q.
  // The result goes into `done` because the macro itself yields no value.
  wxTEST_DIALOG(done = keys.run(), CancelFileDialog().Describe("Ctrl+S asks where to save"),
                wxExpectModal<wxMessageDialog>(wxNO).Describe("Q asks whether to quit"));
  ASSERT_TRUE(done) << "stuck at: " << keys.stuck();
  // From d1 the rook jump goes to the first rook in square order, a1.
  EXPECT_EQ(said(), (std::vector<std::string>{"a1: white rook", "black", "d1: white queen", "d1: white queen",
                                              "a1: white rook", "a1: white rook"}));
  EXPECT_TRUE(board_shown(win));

  // The pocket is empty, yet the refusal is enough: it shows that the key reached the drop
  // command, while the same key in the standard game above said nothing.
  open("4k3/8/8/8/8/8/8/4K3[] w - - 0 1", "crazyhouse");
  forget();
  KeyScript drop;
  drop.then("Ctrl+D in crazyhouse", main_window(), on_board, XK_d, ctrl).then("the refusal", nullptr, heard(1));
  ASSERT_TRUE(drop.run()) << "stuck at: " << drop.stuck();
  EXPECT_EQ(said(), std::vector<std::string>{"You have not captured any pieces."});

  std::vector<std::string> lines;
  // The link is in place before the online board opens, so that anything sent from the start is
  // recorded.
  g.socket = std::make_unique<RecordingLink>(&lines);
  open(START, "standard", true, "online");
  forget();
  KeyScript chat;
  chat.then("Ctrl+C online", main_window(), on_board, XK_c, ctrl).then("sent", nullptr, heard(1));
  wxTEST_DIALOG(done = chat.run(), Type("Good luck!").Describe("the chat prompt"));
  ASSERT_TRUE(done) << "stuck at: " << chat.stuck();
  // The other side gets the typing cue when the prompt opens and the chat cue and text after it
  // closes. Each line ends in a newline.
  EXPECT_EQ(lines,
            (std::vector<std::string>{"send play|typing.ogg\n", "send play|chat.ogg\n", "send speak|Good luck!\n"}));
  EXPECT_EQ(said(), std::vector<std::string>{"Message sent."});
  // The link points to the local `lines`, and `g` outlives this test, so the link is dropped and
  // the mode put back before the end.
  g.socket.reset();
  g.mode = "offline";
}

// Shift+C tells both sides' checks in three-check, beside C, the square's
// colour; in other variants it is no command.
TEST_F(BoardScreen, ShiftCTellsTheChecksOfThreeCheck) {
  auto on_board = [this] { return board_has_focus(win); };
  auto heard = [this](std::size_t n) { return [this, n] { return board_has_focus(win) && said().size() == n; }; };
  const std::vector<unsigned long> shift = {XK_Shift_L};
  // White has given one check, black two.
  open("4k3/8/8/8/8/8/8/R3K3 w - - 2+1 0 1", "Three-check");
  forget();
  KeyScript keys;
  keys.then("Shift+C", main_window(), on_board, XK_c, shift)
      .then("C", main_window(), heard(1), XK_c)
      .then("Shift+C again", main_window(), heard(2), XK_c, shift)
      .then("the count again", nullptr, heard(3));
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
  // The 2+1 in the position counts the checks each side still needs out of three: white has given
  // 3 - 2 = 1 and black 3 - 1 = 2.
  EXPECT_EQ(said(), (std::vector<std::string>{"White has given 1 check, black 2.", "black",
                                              "White has given 1 check, black 2."}));

  open(START);
  forget();
  KeyScript other;
  // A key that does nothing leaves no sign to wait for, so S is sent after it. When the square is
  // heard as the only line, the keys before it have been handled without a word.
  other.then("Shift+C in standard chess", main_window(), on_board, XK_c, shift)
      .then("S", main_window(), on_board, XK_s)
      .then("only the square", nullptr, heard(1));
  ASSERT_TRUE(other.run()) << "stuck at: " << other.stuck();
  EXPECT_EQ(said(), std::vector<std::string>{"a1: white rook"});
}

TEST_F(BoardScreen, LeavingAnOnlineGameTellsTheServer) {
  std::vector<std::string> lines;
  g.socket = std::make_unique<RecordingLink>(&lines);
  open(START, "standard", false, "online");
  EXPECT_EQ(win->timer, nullptr);  // no computer to poll; the receive loop brings its own
  wxCommandEvent e;
  boxes.answers["Are you sure you wish to quit?"] = wxID_NO;
  win->back(e);
  // The server must hear nothing until the player has agreed to leave; afterwards the one line
  // "quit" is all that was sent during the whole game.
  EXPECT_TRUE(lines.empty());
  boxes.answers.clear();
  win->back(e);
  EXPECT_EQ(lines, std::vector<std::string>{"quit\n"});
  ASSERT_TRUE(pump_events_until([this] { return menu_ready(); }));
  g.socket.reset();
  g.mode = "offline";
}

namespace {

// The computer has answered: the player is to move again, or the game is over.
bool computer_answered() { return (g.board.side_to_move() == chess::WHITE) == g.wantturn; }

}  // namespace

// Each cue the board plays, its file missing in turn: the action that plays
// it still completes (the move is made, the computer answers, the game ends),
// and the cues after it still play.
TEST_F(BoardScreen, EveryActionCompletesWithItsCueMissing) {
  struct Case {
    const char* cue;
    const char* tag;
    const char* fen;
    // `act` does what the player does once the board is open, and `done` is polled until the game
    // has got past the missing cue.
    std::function<void(BoardScreen&)> act;
    std::function<bool(BoardScreen&)> done;
  };
  const auto move = [](const char* from, const char* to) {
    return [=](BoardScreen& t) {
      t.enter_at(from);
      t.enter_at(to);
    };
  };
  const auto nothing = [](BoardScreen&) {};
  const auto back_on_menu = [](BoardScreen& t) { return t.menu_ready(); };
  // computer_answered is already true before the player has moved, so it proves nothing alone. The
  // piece on the target square shows that the player's move was made as well.
  const auto answered_at = [](const char* square, char letter) {
    return [=](BoardScreen&) {
      return computer_answered() && chess::piece_letter(g.board.piece_at(chess::parse_square(square))) == letter;
    };
  };
  const Case cases[] = {
      // Picking up and putting down; the computer's answer follows.
      {"select.ogg", "standard", START, move("e2", "e4"),
       [](BoardScreen& t) {
         return t.grid_agrees() && computer_answered() &&
                g.board.piece_at(chess::parse_square("e4")) != chess::NO_PIECE;
       }},
      {"cancel.ogg", "standard", START,
       [](BoardScreen& t) {
         // Enter on g1 picks the knight up, a second Enter puts it down with the cancel cue, and
         // then the same knight is picked up again and moved to f3.
         t.enter_at("g1");
         t.enter_at("g1");
         t.enter_at("g1");
         t.enter_at("f3");
       },
       answered_at("f3", 'N')},
      {"capture.ogg", "standard", "4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", move("e4", "d5"), answered_at("d5", 'P')},
      // The explosion of an atomic capture.
      {"capture.ogg", "atomic", "4k3/pp6/8/3p4/4P3/8/PP6/4K3 w - - 0 1", move("e4", "d5"),
       [](BoardScreen& t) {
         return computer_answered() && g.board.piece_at(chess::parse_square("d5")) == chess::NO_PIECE &&
                t.grid_agrees();
       }},
      // The computer's capture: its only move takes the queen.
      {"capture2.ogg", "standard", "7k/6Q1/8/8/8/8/8/K7 b - - 0 1", nothing, answered_at("g7", 'k')},
      {"promotion.ogg", "standard", "k7/4P3/8/8/8/8/8/7K w - - 0 1",
       [](BoardScreen& t) {
         // Choice 3 is the queen in the list of enter_move, which answers the promotion dialog.
         t.enter_move(chess::Move::promotion(chess::parse_square("e7"), chess::parse_square("e8"), chess::QUEEN), 3);
       },
       answered_at("e8", 'Q')},
      {"win.ogg", "standard", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", move("a1", "a8"), back_on_menu},
      // The computer mates at once.
      {"lose.ogg", "standard", "6k1/8/8/8/8/8/1r3PPP/6K1 b - - 0 1", nothing, back_on_menu},
      // An edge of the board.
      {"tap.ogg", "standard", START,
       [](BoardScreen& t) {
         t.win->set_cursor(0, 0);
         pump_events();
         wxCommandEvent e;
         t.win->lefta(e);
         t.win->set_cursor(0, 1);
       },
       [](BoardScreen& t) { return t.cursor_at("a2"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cue) + " missing, in " + c.tag);
    // Set before the board opens, because where black begins the computer may play its cue
    // straight away.
    platform->audio->unreadable = {std::string("sounds/") + c.cue};
    open(c.fen, c.tag);
    forget();
    c.act(*this);
    EXPECT_TRUE(pump_events_until([&] { return c.done(*this); }));
    EXPECT_EQ(
        std::count(platform->audio->events.begin(), platform->audio->events.end(), std::string("open sounds/") + c.cue),
        0);
    // After a win or a loss the grid is gone, so this part runs only for games still on the board.
    // The list of missing files is emptied first, so that even the round without tap.ogg can hear
    // it now: Right on h8 runs into the edge and taps.
    if (alive && win->grid) {
      // The board goes on: the next cue plays.
      platform->audio->unreadable.clear();
      win->set_cursor(7, 7);
      pump_events();
      wxCommandEvent e;
      win->righta(e);
      ASSERT_FALSE(cues().empty());
      EXPECT_EQ(cues().back(), "tap.ogg");
    }
  }
}
