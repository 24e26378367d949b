#include "game/opponent/computer_move.h"

#include "game/board/announcements.h"
#include "game/board/captured_pieces.h"
#include "game/board/game_end.h"
#include "tables/tables.h"

namespace game {

using namespace chess;

namespace {

// Which captured piece is dropped first. Knights rank between bishops and
// rooks, as their worth on a crowded crazyhouse board suggests.
int drop_rank(PieceType t) {
  switch (t) {
    case QUEEN:
      return 5;
    case BISHOP:
      return 4;
    case KNIGHT:
      return 3;
    case ROOK:
      return 2;
    default:
      return 1;
  }
}

void say_drop(SharedState& s, const MoveRecord& record, Effects& out) {
  const Piece piece = record.d.piece;
  const Square square = record.d.to;
  if (s.options.move_style == MoveStyle::ShortAlgebraic)
    out.speak(short_algebraic_phrase(record, s.options.square_letters, !s.options.name_checking_piece));
  else
    out.speak(computer_drop_sentence(piece, square, s.options.square_letters));
  // Under the rule Move every side's drop is a move, and the history says so alike.
  s.move_stack.push_back(s.drop_rule == DropRule::Move ? drop_move_entry(piece, square)
                                                       : computer_drop_entry(piece, square));
  s.move_records.push_back(record);
}

}  // namespace

namespace {

bool checks_before_moving(const Board& board, Color mover) {
  for (Square king : squares_of(board.pieces(~mover, KING)))
    if (board.attackers_to(king, mover)) return true;
  return false;
}

}  // namespace

std::optional<ComputerDrop> choose_computer_drop(const SharedState& s) {
  // Under the drop rule Move the computer drops only as the move its search chooses.
  if (!tag_keeps_pockets(s.gamemode) || s.aipieces.empty() || s.drop_rule == DropRule::Move) return std::nullopt;
  ComputerDrop drop;
  int best_rank = 0;
  for (std::size_t i = 0; i < s.aipieces.size(); ++i) {
    const int rank = drop_rank(type_of(s.aipieces[i]));
    if (rank > best_rank) {
      best_rank = rank;
      drop.index = i;
    }
  }
  const PieceType type = type_of(s.aipieces[drop.index]);
  drop.piece = make_piece(~color_of(s.aipieces[drop.index]), type);
  const int lowest = type == PAWN ? 1 : 0, highest = type == PAWN ? 6 : 7;
  int best_score = -99999;
  for (int file = 0; file < 8; ++file)
    for (int rank = lowest; rank <= highest; ++rank) {
      const Square square = make_square(file, rank);
      if (s.board.piece_at(square) != NO_PIECE) continue;
      Board trial(s.board.position());
      if (!trial.drop_at(square, drop.piece) && !trial.set_piece_at(square, drop.piece)) continue;
      // The move still comes: a piece that attacked the player's king now
      // would leave it in check on the computer's turn, and the computer
      // must keep a move to make.
      if (checks_before_moving(trial, color_of(drop.piece)) || trial.legal_move_count() == 0) continue;
      const int score = ::tables::evaluate_board(trial);
      if (score > best_score) {
        best_score = score;
        drop.square = square;
      }
    }
  if (drop.square == SQ_NONE) return std::nullopt;
  return drop;
}

void make_computer_drop(SharedState& s, const ComputerDrop& drop, Effects& out) {
  // The list follows the pocket; should they ever disagree, the piece is placed all the same.
  if (!s.board.drop_at(drop.square, drop.piece)) s.board.set_piece_at(drop.square, drop.piece);
  if (drop.index < s.aipieces.size()) s.aipieces.erase(s.aipieces.begin() + std::ptrdiff_t(drop.index));
  say_drop(s, record_placement(s.board, drop.piece, drop.square), out);
}

ComputerMoveResult apply_computer_move(SharedState& s, Move move, Effects& out) {
  if (!s.board.is_legal(move)) return ComputerMoveResult::Unplayable;
  const std::optional<MoveDescription> described = s.board.describe(move);
  if (!described) return ComputerMoveResult::Unplayable;
  const MoveDescription& m = *described;
  const Color computer = m.side;
  const Pocket pocket_before = pocket_of(s.board, computer);
  const MoveRecord record = record_move(s.board, move);
  const bool sentences = s.options.move_style == MoveStyle::Sentences;
  const SquareLetters letters = s.options.square_letters;

  if (m.drop) {
    s.board.push(move);
    say_drop(s, record, out);
  } else {
    if (sentences) out.speak(move_sentence(m, letters));
    s.move_stack.push_back(move_entry(m));
    s.move_records.push_back(record);
    std::string& entry = s.move_stack.back();
    if (m.captured != NO_PIECE) {
      if (sentences) out.speak(captured_sentence(m, letters));
      entry += captured_entry(m);
      out.play("capture2.ogg");
    }
    s.board.push(move);
    bool promoted_piece_survives = true;
    for (const PlacedPiece& victim : m.destroyed) {
      out.play("capture2.ogg");
      if (sentences) out.speak(destroyed_sentence(victim, letters));
      entry += destroyed_entry(victim);
      if (victim.square == m.to) promoted_piece_survives = false;
    }
    if (sentences && m.promotion != NO_PIECE && promoted_piece_survives)
      out.speak(promoted_sentence(m, m.promotion, letters));
    // Short algebraic: the whole move in one phrase, the check in it unless
    // the checking piece is named after it.
    if (!sentences) out.speak(short_algebraic_phrase(record, letters, !s.options.name_checking_piece));
    s.lastmove = {m.from, m.to};
  }
  note_captures(s.board, computer, pocket_before, m, s.aipieces);
  s.source.reset();

  // A move that ends the game is followed by its end alone: no check, no turn.
  const Outcome outcome = s.board.outcome();
  if (outcome.over()) {
    announce_game_end(outcome, s.board.variant(), s.player_colour(), false, out);
    return ComputerMoveResult::GameOver;
  }
  // Three-check is scored in checks: each is counted aloud.
  if (s.board.in_check()) {
    if (s.board.variant() == Variant::ThreeCheck)
      out.speak(check_sentence(s.board));
    else if (sentences || s.options.name_checking_piece)
      out.speak(opponent_check_sentence(s.board, s.options));
  }
  out.speak(turn_sentence(s.board.side_to_move()));
  return ComputerMoveResult::Moved;
}

}  // namespace game
