/*
 * Keeps a game as the current position plus histories that move in step: the position before each
 * move, the moves, one key per position, and the move counts at which a new run starts. push
 * extends them and pop cuts them back, while the editing methods change the position in place and
 * then call after_edit to bring the key and runs up to date. The end-of-game queries work from the
 * current position, its keys and its legal moves on each call, so no result is cached.
 */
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

std::optional<Board> Board::from_fen(std::string_view fen, Variant v, bool chess960, std::string* why, FenMode mode) {
  auto pos = Position::from_fen(fen, v, chess960, why, mode);
  if (!pos) return std::nullopt;
  return Board(*pos);
}

// Leaves one key and one run start with no moves, so keys_.back() and setups_.back() are valid
// from construction on.
void Board::start_history() {
  previous_.clear();
  moves_.clear();
  keys_.assign(1, pos_.key());
  setups_.assign(1, 0);
}

// Must follow every successful change to pos_ made outside push and pop. The last key is replaced,
// not added to, which keeps keys_ one longer than moves_. Several edits in a row share one run
// start: after 5 moves, two edits add a single 5.
void Board::after_edit() {
  keys_.back() = pos_.key();
  if (setups_.back() != moves_.size()) setups_.push_back(moves_.size());
}

// When the run has no moves yet, its start is the current position, which is not in previous_. The
// reference follows the board's storage, so copy the position if it must outlive a push, pop or
// edit.
const Position& Board::setup_position() const {
  std::size_t at = setups_.back();
  return at < previous_.size() ? previous_[at] : pos_;
}

// Empty right after an edit or an unreplayable move. The span views moves_ directly, so a later
// push or pop can invalidate it.
std::span<const Move> Board::moves_since_setup() const { return std::span(moves_).subspan(setups_.back()); }

const Position& Board::position_before(std::size_t i) const { return i < previous_.size() ? previous_[i] : pos_; }

// One move played again, as push played it (moves_ holds the playable form).
Position Board::position_after(std::size_t i) const {
  // Replays from the stored position because previous_[i + 1] may already contain edits made after
  // move i. The at call throws when i is out of range, before moves_ is indexed.
  Position after = previous_.at(i);
  if (moves_[i].is_null())
    after.play_null();
  else
    after.play(moves_[i]);
  return after;
}

MoveList Board::legal_moves() const {
  MoveList list;
  generate_legal_moves(pos_, list);
  return list;
}

std::optional<MoveDescription> Board::describe(Move m) const {
  auto playable = pos_.playable(m);
  if (!playable) return std::nullopt;
  return pos_.describe(*playable);
}

bool Board::push(Move m) {
  auto playable = pos_.playable(m);
  if (!playable) return false;
  // Legality must be judged here, while pos_ is still the position before the move.
  const bool replayable = !playable->is_null() && chess::is_legal(pos_, *playable);
  previous_.push_back(pos_);
  moves_.push_back(*playable);
  if (playable->is_null())
    pos_.play_null();
  else
    pos_.play(*playable);
  keys_.push_back(pos_.key());
  // The run starts after this move: if it is the 8th, 8 is stored, and moves_since_setup is empty
  // until the next push.
  if (!replayable) setups_.push_back(moves_.size());
  return true;
}

// Restoring the stored position also drops edits made after the move, while edits made before it
// survive, since push saved them. Run starts beyond the new move count go too; the initial 0 can
// never exceed it, so setups_ is never emptied.
bool Board::pop() {
  if (previous_.empty()) return false;
  pos_ = previous_.back();
  previous_.pop_back();
  moves_.pop_back();
  keys_.pop_back();
  while (setups_.back() > moves_.size()) setups_.pop_back();
  return true;
}

std::string Board::uci(Move m) const { return move_to_uci(pos_, m); }

std::optional<Move> Board::parse_uci(std::string_view text, std::string* why) const {
  Move m;
  if (parse_uci_move(pos_, text, m, why) != MoveParse::Ok) return std::nullopt;
  return m;
}

bool Board::set_piece_at(Square s, Piece p, bool promoted) {
  if (!pos_.set_piece_at(s, p, promoted)) return false;
  after_edit();
  return true;
}

Piece Board::remove_piece_at(Square s) {
  Piece p = pos_.remove_piece_at(s);
  // An empty square changes nothing, so no new run is started.
  if (p != NO_PIECE) after_edit();
  return p;
}

Piece Board::capture_at(Square s) {
  Piece p = pos_.capture_at(s);
  if (p != NO_PIECE) after_edit();
  return p;
}

bool Board::drop_at(Square s, Piece p) {
  if (!is_square(s) || !is_piece(p) || pos_.piece_at(s) != NO_PIECE) return false;
  // The pocket is charged before the piece is placed, so a refusal returns with the board
  // untouched. The square was checked above for the same reason.
  if (!pos_.take_from_pocket(color_of(p), type_of(p))) return false;
  pos_.set_piece_at(s, p);
  after_edit();
  return true;
}

bool Board::promote_at(Square s, PieceType t) {
  // The range test lets a king through as well as the usual promotion pieces. It does not look at
  // the rank, so the pawn may stand anywhere.
  if (!is_square(s) || type_of(pos_.piece_at(s)) != PAWN || t < KNIGHT || t > KING) return false;
  pos_.set_piece_at(s, make_piece(color_of(pos_.piece_at(s)), t), true);
  after_edit();
  return true;
}

bool Board::add_to_pocket(Color c, PieceType t) {
  if (!pos_.add_to_pocket(c, t)) return false;
  after_edit();
  return true;
}

bool Board::take_from_pocket(Color c, PieceType t) {
  if (!pos_.take_from_pocket(c, t)) return false;
  after_edit();
  return true;
}

// Starts a new run even when c is already the side to move.
void Board::set_side_to_move(Color c) {
  pos_.set_side_to_move(c);
  after_edit();
}

bool Board::is_consistent(std::string* why) const {
  if (!pos_.is_consistent(why)) return false;
  // The sizes are checked first, which also guarantees that keys_ is not empty when its last
  // element is read below.
  if (keys_.size() != previous_.size() + 1 || moves_.size() != previous_.size()) {
    if (why) *why = "history lengths disagree";
    return false;
  }
  if (keys_.back() != pos_.key()) {
    if (why) *why = "the current key is out of date";
    return false;
  }
  if (setups_.front() != 0 || setups_.back() > moves_.size() || !std::is_sorted(setups_.begin(), setups_.end())) {
    if (why) *why = "the runs of moves disagree with the history";
    return false;
  }
  return true;
}

// A game already ended by the variant's own rule is not also reported as checkmate, and Suicide
// has no checkmate at all.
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
      // Two knights, or a knight and a bishop, give false even when split between the sides,
      // because minors then differs from bishops.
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

// The current position counts as one of the times, so the default 3 needs two earlier equal keys.
// The whole game is searched, including positions before an edit.
bool Board::is_repetition(int times) const { return std::count(keys_.begin(), keys_.end(), keys_.back()) >= times; }

// Both sides are checked against the side to move: with White to move, a Black win is a loss here
// and a White win is is_variant_win.
bool Board::is_variant_loss() const {
  Outcome o = variant_end(pos_);
  return o.over() && o.winner == (side_to_move() == WHITE ? Winner::Black : Winner::White);
}

bool Board::is_variant_win() const {
  Outcome o = variant_end(pos_);
  return o.over() && o.winner == (side_to_move() == WHITE ? Winner::White : Winner::Black);
}

bool Board::is_variant_draw() const {
  Outcome o = variant_end(pos_);
  return o.over() && o.winner == Winner::None;
}

// The order decides which result is reported. The variant's own ending comes first, and having no
// legal move comes before the draw rules, so a mate delivered as the clock reaches 100 half-moves
// is still checkmate.
Outcome Board::outcome() const {
  Outcome ended = variant_end(pos_);
  if (ended.over()) return ended;
  const Color us = side_to_move();
  const Winner we = us == WHITE ? Winner::White : Winner::Black;
  const Winner they = us == WHITE ? Winner::Black : Winner::White;
  if (legal_move_count() == 0) {
    switch (pos_.variant()) {
      case Variant::Suicide: {
        // Stalemated: the side with fewer pieces wins.
        int mine = popcount(pos_.pieces(us)), theirs = popcount(pos_.pieces(~us));
        // With 2 pieces against 5 the side to move wins; equal counts are a draw.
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
