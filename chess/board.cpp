#include "chess/board.h"

#include <algorithm>

#include "chess/uci.h"

namespace chess {

std::vector<Square> squares_of(Bitboard b) {
  std::vector<Square> out;
  while (b) out.push_back(pop_lsb(b));
  return out;
}

Board::Board(Variant v) : pos_(Position::start(v)) { start_history(); }

Board::Board(const Position& pos) : pos_(pos) { start_history(); }

Board Board::chess960(int number) { return Board(Position::chess960(number)); }

std::optional<Board> Board::from_fen(std::string_view fen, Variant v, bool chess960, std::string* error) {
  auto pos = Position::from_fen(fen, v, chess960, error);
  if (!pos) return std::nullopt;
  return Board(*pos);
}

bool Board::set_fen(std::string_view fen, std::string* error) {
  auto pos = Position::from_fen(fen, pos_.variant(), pos_.is_chess960(), error);
  if (!pos) return false;
  pos_ = *pos;
  start_history();
  return true;
}

void Board::start_history() {
  previous_.clear();
  moves_.clear();
  keys_.assign(1, pos_.key());
}

MoveList Board::legal_moves() const {
  MoveList list;
  generate_legal_moves(pos_, list);
  return list;
}

void Board::push(Move m) {
  previous_.push_back(pos_);
  moves_.push_back(m);
  if (m.is_null())
    pos_.play_null();
  else
    pos_.play(m);
  keys_.push_back(pos_.key());
}

bool Board::push_unchecked(Move m) {
  if (m.is_null()) {
    push(m);
    return true;
  }
  if (m.kind_bits() > PROMOTION + (KING - KNIGHT)) return false;  // no such kind of move
  if (m.is_drop()) {
    if (pos_.piece_on(m.to()) != NO_PIECE || m.drop_type() < PAWN || m.drop_type() > QUEEN) return false;
  } else {
    Piece pc = pos_.piece_on(m.from());
    if (pc == NO_PIECE || m.from() == m.to()) return false;
    // Castling needs the mover's own rook on the target square, en passant a
    // pawn to take; otherwise the move is a plain one.
    if (m.kind() == CASTLING && pos_.piece_on(m.to()) != make_piece(color_of(pc), ROOK))
      m = Move::make(m.from(), m.to());
    if (m.kind() == EN_PASSANT) {
      Square taken = m.to() - pawn_push(color_of(pc));
      if (!is_square(taken) || pos_.piece_on(taken) == NO_PIECE) m = Move::make(m.from(), m.to());
    }
  }
  push(m);
  return true;
}

bool Board::pop() {
  if (previous_.empty()) return false;
  pos_ = previous_.back();
  previous_.pop_back();
  moves_.pop_back();
  keys_.pop_back();
  return true;
}

std::string Board::uci(Move m) const { return move_to_uci(pos_, m); }

std::optional<Move> Board::parse_uci(std::string_view text, std::string* error) const {
  Move m;
  if (parse_uci_move(pos_, text, m, error) != MoveParse::Ok) return std::nullopt;
  return m;
}

void Board::set_piece_at(Square s, Piece p, bool promoted) {
  pos_.set_piece_at(s, p, promoted);
  start_history();
}

Piece Board::remove_piece_at(Square s) {
  Piece p = pos_.remove_piece_at(s);
  start_history();
  return p;
}

void Board::set_turn(Color c) {
  pos_.set_side_to_move(c);
  start_history();
}

bool Board::is_checkmate() const {
  if (pos_.variant() == Variant::Suicide || variant_end(pos_).over()) return false;
  return pos_.in_check() && legal_move_count() == 0;
}

bool Board::is_stalemate() const {
  if (variant_end(pos_).over()) return false;
  return !pos_.in_check() && legal_move_count() == 0;
}

bool Board::is_insufficient_material() const {
  const Position& p = pos_;
  Bitboard kings = p.pieces(KING), all = p.pieces();
  Bitboard minors = p.pieces(KNIGHT) | p.pieces(BISHOP);
  switch (p.variant()) {
    case Variant::Standard: {
      if (all & (p.pieces(PAWN) | p.pieces(ROOK) | p.pieces(QUEEN))) return false;
      if (popcount(minors) <= 1) return true;
      // Only bishops, all on squares of one colour: no mate is possible.
      Bitboard bishops = p.pieces(BISHOP);
      return minors == bishops && (!(bishops & DARK_SQUARES_BB) || !(bishops & ~DARK_SQUARES_BB));
    }
    case Variant::Atomic:
      // Kings alone, or with a single minor piece, can never blow a king up.
      return all == (kings | minors) && popcount(minors) <= 1;
    case Variant::ThreeCheck:
      return all == kings;
    default:
      return false;  // a king can still walk, pieces can still be dropped or lost
  }
}

bool Board::is_repetition(int times) const {
  return std::count(keys_.begin(), keys_.end(), keys_.back()) >= times;
}

bool Board::is_variant_loss() const {
  Outcome o = variant_end(pos_);
  return o.over() && o.winner == (turn() == WHITE ? Winner::Black : Winner::White);
}

bool Board::is_variant_win() const {
  Outcome o = variant_end(pos_);
  return o.over() && o.winner == (turn() == WHITE ? Winner::White : Winner::Black);
}

bool Board::is_variant_draw() const {
  Outcome o = variant_end(pos_);
  return o.over() && o.winner == Winner::None;
}

Outcome Board::outcome() const {
  Outcome ended = variant_end(pos_);
  if (ended.over()) return ended;
  const Color us = turn();
  const Winner we = us == WHITE ? Winner::White : Winner::Black;
  const Winner they = us == WHITE ? Winner::Black : Winner::White;
  if (legal_move_count() == 0) {
    switch (pos_.variant()) {
      case Variant::Suicide: {
        // Stalemated: the side with fewer pieces wins.
        int mine = popcount(pos_.pieces(us)), theirs = popcount(pos_.pieces(~us));
        return {mine < theirs ? we : mine > theirs ? they : Winner::None, EndReason::Stalemate};
      }
      default:
        if (pos_.in_check()) return {they, EndReason::Checkmate};
        return {Winner::None, EndReason::Stalemate};
    }
  }
  if (is_insufficient_material()) return {Winner::None, EndReason::InsufficientMaterial};
  if (is_fifty_moves()) return {Winner::None, EndReason::FiftyMoves};
  if (is_repetition()) return {Winner::None, EndReason::Repetition};
  return {};
}

}  // namespace chess
