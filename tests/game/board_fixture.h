// The board screen in the real window, opened on a chosen position, with
// what it said, the cues it played and whether its grid shows the position.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/grid.h>

#include "game/board/move_entry.h"
#include "game/shell/dialogs.h"
#include "game/shell/game_start.h"
#include "game/shell/variants.h"
#include "window_fixture.h"

namespace game_test {

using namespace game;

struct BoardScreen : Window {
  MessageBoxAnswers boxes;

  // Opens the board on a position, as a new or loaded game does.
  void open(const std::string& fen, const std::string& tag = "standard", bool white = true,
            const std::string& mode = "offline") {
    const auto variant = variant_for_tag(tag);
    ASSERT_TRUE(variant) << tag;
    open_on(*chess::Board::from_fen(fen, variant->variant, variant->chess960), tag, white, mode);
  }
  void open_on(const chess::Board& board, const std::string& tag, bool white = true,
               const std::string& mode = "offline") {
    start_game(g, {mode, white, tag, board});
    boxes.shown.clear();
    win->changescreen(&Mywin::board);
    // The colour message comes once the board is up; the computer, when it
    // moves first, may end the game before the board is looked at.
    ASSERT_TRUE(pump_events_until([this] { return !boxes.shown.empty(); }));
    pump_events();
  }
  std::vector<std::string> said() const {
    std::vector<std::string> out;
    for (const auto& u : platform->speech->said) out.push_back(u.text);
    return out;
  }
  std::string last_said() const { return platform->speech->said.empty() ? "" : platform->speech->said.back().text; }
  // The cues started, by file name.
  std::vector<std::string> cues() const {
    std::vector<std::string> out;
    for (const auto& e : platform->audio->events)
      if (e.rfind("open sounds/", 0) == 0) out.push_back(e.substr(12, e.rfind(' ') - 12));
    return out;
  }
  void forget() {
    platform->speech->said.clear();
    platform->audio->events.clear();
  }
  // Every cell shows the piece the position has there, and nothing else.
  ::testing::AssertionResult grid_agrees() const {
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        const chess::Piece p = g.board.piece_at(chess::make_square(r, c));
        const wxString want = p == chess::NO_PIECE ? wxString() : wxString(chess::piece_letter(p));
        if (win->grid->GetCellValue(r, c) != want)
          return ::testing::AssertionFailure()
                 << chess::square_name(chess::make_square(r, c)) << " shows '" << win->grid->GetCellValue(r, c)
                 << "', the position has '" << want << "'";
      }
    return ::testing::AssertionSuccess();
  }
  void enter_at(const std::string& square) {
    const chess::Square s = chess::parse_square(square);
    win->set_cursor(chess::file_of(s), chess::rank_of(s));
    pump_events();
    win->do_move();
  }
  // Enters a legal move as the player does, with two Enters; when the
  // promotion dialog asks, its entry `promotion_choice` (R, N, B, Q, and K in
  // suicide) is taken. The move as the position then plays it.
  chess::Move enter_move(chess::Move m, int promotion_choice) {
    const chess::MoveDescription d = *g.board.describe(m);
    enter_at(chess::square_name(m.from()));
    bool promotes = false;
    game::player_move(g.board, m.from(), m.is_promotion() ? m.to() : d.to, &promotes);
    bool pawn_survives = true;
    for (const chess::PlacedPiece& p : d.destroyed) pawn_survives &= p.square != d.to;
    const std::string to = chess::square_name(m.kind() == chess::CASTLING ? d.to : m.to());
    if (promotes && pawn_survives) {
      const chess::PieceType types[] = {chess::ROOK, chess::KNIGHT, chess::BISHOP, chess::QUEEN, chess::KING};
      wxTEST_DIALOG(enter_at(to), Pick<game::piecedialog>(promotion_choice).Describe("promotion"));
      return chess::Move::promotion(m.from(), m.to(), types[promotion_choice]);
    }
    enter_at(to);
    // A pawn destroyed by its own capture promotes to nothing: the queen stands in.
    return promotes ? chess::Move::promotion(m.from(), m.to(), chess::QUEEN) : m;
  }
  std::function<wxTopLevelWindow*()> main_window() {
    return [this]() -> wxTopLevelWindow* { return alive ? win : nullptr; };
  }
  bool cursor_at(const std::string& square) const {
    const chess::Square s = chess::parse_square(square);
    return g.x == chess::file_of(s) && g.y == chess::rank_of(s) && win->grid->GetGridCursorRow() == g.x &&
           win->grid->GetGridCursorCol() == g.y;
  }
};

}  // namespace game_test
