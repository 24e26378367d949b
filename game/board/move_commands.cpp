// The player's move, promotion, castling rooks and drops on the board screen.
#include <wx/grid.h>

#include "game/board/clock_turns.h"
#include "game/board/move_entry.h"
#include "game/game.h"
#include "game/shell/dialogs.h"
#include "game/shell/state.h"

namespace game {

void Mywin::do_move() {
  if (!clock_tick()) return;
  LiveEffects live;
  TurnEffects out(live, g.clock);
  const EnterResult result =
      press_enter(g, out, [this](chess::Piece pawn, chess::Square to) { return handle_player_promotions(pawn, to); });
  if (result == EnterResult::Moved || result == EnterResult::GameOver) turn_taken(result == EnterResult::GameOver);
}

void Mywin::turn_taken(bool game_over) {
  sync_grid();
  // The flag fell while a dialog of the turn was open: the game is over.
  if (g.clock && g.clock->ended()) return;
  const chess::Color mover = ~g.board.side_to_move();
  if (!game_over && !clock_after_move()) return;
  note_clock_left(g, mover);
  if (game_over)
    end_game();
  else if (g.mode == "offline")
    ai();
}

chess::PieceType Mywin::handle_player_promotions(chess::Piece piece, int) {
  auto* dialog = new piecedialog(chess::color_of(piece) == chess::WHITE, g.board.variant() == chess::Variant::Suicide);
  dialog->ShowModal();
  // The letter is copied out before Destroy, since the dialog must not be read after that.
  const wxString letter = dialog->GetValue();
  dialog->Destroy();
  const chess::PieceType type = chess::type_of(chess::piece_from_letter(char(letter[0])));
  // A letter that names no piece falls back to a queen.
  return type == chess::NO_PIECE_TYPE ? chess::QUEEN : type;
}

void Mywin::rewrite_rooks() {
  if (grid == nullptr) return;
  for (chess::Color c : {chess::WHITE, chess::BLACK})
    for (chess::Square s : chess::squares_of(g.board.pieces(c, chess::ROOK)))
      grid->SetCellValue(chess::file_of(s), chess::rank_of(s), c == chess::WHITE ? "R" : "r");
  Refresh();
}

void Mywin::droppiece(wxCommandEvent&) {
  if (!clock_tick()) return;
  LiveEffects live;
  TurnEffects out(live, g.clock);
  if (auto refusal = drop_refusal(g)) {
    out.speak(*refusal);
    return;
  }
  // The dialog takes the chosen piece out of the list; a refused drop puts
  // the list back as it was, in its order.
  const std::vector<chess::Piece> captured = g.pieces;
  const chess::Piece chosen = cPiece();
  if (chosen == chess::NO_PIECE) return;
  const DropResult result = drop_from_hand(g, chosen, out, &captured);
  if (result == DropResult::Refused) {
    g.pieces = captured;
    return;
  }
  // Under the drop rule Move the drop was the turn.
  if (result == DropResult::Placed)
    sync_grid();
  else
    turn_taken(result == DropResult::GameOver);
}

}  // namespace game
