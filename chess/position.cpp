#include "chess/position.h"

#include "chess/movegen.h"
#include "chess/variant_rules.h"

namespace chess {

namespace {

struct ZobristKeys {
  std::uint64_t piece[PIECE_NB][64];
  std::uint64_t pocket[2][PIECE_TYPE_NB][17];
  std::uint64_t castling[16];
  std::uint64_t ep_file[8];
  std::uint64_t checks[2][4];
  std::uint64_t promoted[64];
  std::uint64_t black_to_move;
  ZobristKeys() {
    std::uint64_t s = 0x2545F4914F6CDD1DULL;
    auto next = [&s] {
      s ^= s >> 12;
      s ^= s << 25;
      s ^= s >> 27;
      return s * 2685821657736338717ULL;
    };
    for (auto& p : piece)
      for (auto& k : p) k = next();
    for (auto& c : pocket)
      for (auto& t : c)
        for (auto& k : t) k = next();
    for (auto& k : castling) k = next();
    for (auto& k : ep_file) k = next();
    for (auto& c : checks)
      for (auto& k : c) k = next();
    for (auto& k : promoted) k = next();
    black_to_move = next();
  }
};
const ZobristKeys zobrist;

}  // namespace

Position::Position() { init_bitboards(); }

Square Position::king_square(Color c) const {
  Bitboard k = pieces(c, KING);
  return k ? lsb(k) : SQ_NONE;
}

void Position::set_side_to_move(Color c) {
  side_ = c;
  compute_checkers();
}

void Position::set_piece_at(Square s, Piece p, bool promoted) {
  if (!is_square(s)) return;
  if (board_[s] != NO_PIECE) take(s);  // replaced, not captured: no pocket gets it
  promoted_ &= ~square_bb(s);
  if (p != NO_PIECE && type_of(p) != NO_PIECE_TYPE) {
    if (variant_ == Variant::Crazyhouse) {
      // A placed piece is a drop from its side's pocket; a promoted one comes from a pawn on the board.
      if (promoted)
        promoted_ |= square_bb(s);
      else if (pocket_[color_of(p)][type_of(p)] > 0)
        --pocket_[color_of(p)][type_of(p)];
    }
    put(s, p);
  }
  refresh();
}

Piece Position::remove_piece_at(Square s) {
  if (!is_square(s) || board_[s] == NO_PIECE) return NO_PIECE;
  Piece p = board_[s];
  capture_to_pocket(p, s);  // in crazyhouse a removed piece is a captured one
  promoted_ &= ~square_bb(s);
  take(s);
  castling_ &= ~castling_mask_[s];
  refresh();
  return p;
}

Bitboard Position::attackers_to(Square s, Color c, Bitboard occupied) const {
  Bitboard ours = by_color_[c];
  return ((pawn_attacks(~c, s) & by_type_[PAWN]) | (knight_attacks(s) & by_type_[KNIGHT]) |
          (bishop_attacks(s, occupied) & (by_type_[BISHOP] | by_type_[QUEEN])) |
          (rook_attacks(s, occupied) & (by_type_[ROOK] | by_type_[QUEEN])) | (king_attacks(s) & by_type_[KING])) &
         ours & occupied;
}

void Position::compute_checkers() {
  checkers_ = 0;
  Square k = king_square(side_);
  if (k == SQ_NONE || !rules::king_is_royal(variant_)) return;
  if (variant_ == Variant::Atomic) {
    Square their_king = king_square(~side_);
    if (their_king != SQ_NONE && (king_attacks(k) & square_bb(their_king))) return;
  }
  checkers_ = attackers_to(k, ~side_);
}

void Position::refresh() {
  // Rights whose king or rook no longer stands in place are dropped.
  for (Color c : {WHITE, BLACK})
    for (bool ks : {true, false}) {
      int i = castling_index(c, ks);
      if (!(castling_ & (1 << i))) continue;
      Square k = king_square(c), r = castle_rook_[i];
      if (k == SQ_NONE || r == SQ_NONE || board_[r] != make_piece(c, ROOK) || rank_of(k) != rank_of(r) ||
          relative_rank(c, k) != 0)
        castling_ &= ~(1 << i);
    }
  if (ep_ != SQ_NONE) {
    // Keep the en-passant square only while it still makes sense.
    Square pawn = ep_ - pawn_push(side_);
    if (board_[pawn] != make_piece(~side_, PAWN) || board_[ep_] != NO_PIECE ||
        !(pawn_attacks(~side_, ep_) & pieces(side_, PAWN)))
      ep_ = SQ_NONE;
  }
  promoted_ &= pieces();
  compute_checkers();
}

void Position::set_castling(Color c, bool king_side, Square rook) {
  int i = castling_index(c, king_side);
  Square k = king_square(c);
  if (k == SQ_NONE || !is_square(rook)) return;
  castling_ |= std::uint8_t(1 << i);
  castle_rook_[i] = rook;
  Square kto = castling_king_to(c, king_side), rto = castling_rook_to(c, king_side);
  castle_path_[i] = (between_bb(rook, rto) | between_bb(k, kto)) & ~(square_bb(k) | square_bb(rook));
  castling_mask_[k] |= std::uint8_t(c == WHITE ? WHITE_OO | WHITE_OOO : BLACK_OO | BLACK_OOO);
  castling_mask_[rook] |= std::uint8_t(1 << i);
}

bool Position::is_capture(Move m) const {
  if (m.is_drop() || m.is_null()) return false;
  MoveKind k = m.kind();
  if (k == EN_PASSANT) return true;
  if (k == CASTLING) return false;
  return board_[m.to()] != NO_PIECE && color_of(board_[m.to()]) != color_of(board_[m.from()]);
}

Bitboard Position::blast_area(Square to) const {
  return king_attacks(to) & pieces() & ~by_type_[PAWN];
}

void Position::set_ep_after_double_push(Square from, Square to) {
  // Only a step from the second rank can be taken en passant (not the horde's first-rank steps).
  if ((from ^ to) != 16 || relative_rank(side_, from) != 1) return;
  Square skipped = (from + to) / 2;
  if (pawn_attacks(side_, skipped) & pieces(~side_, PAWN)) ep_ = skipped;
}

void Position::capture_to_pocket(Piece captured, Square s) {
  if (variant_ != Variant::Crazyhouse) return;
  PieceType t = (promoted_ & square_bb(s)) ? PAWN : type_of(captured);
  if (t != KING && pocket_[~color_of(captured)][t] < 64) ++pocket_[~color_of(captured)][t];
  promoted_ &= ~square_bb(s);
}

void Position::play(Move m) {
  const Color us = side_, them = ~us;
  const Square from = m.from(), to = m.to();
  ++halfmove_;
  if (us == BLACK) ++fullmove_;
  ep_ = SQ_NONE;
  const MoveKind kind = m.kind();

  if (kind == DROP) {
    PieceType t = m.drop_type();
    if (t < PAWN || t > QUEEN) t = PAWN;
    if (pocket_[us][t]) --pocket_[us][t];
    if (board_[to] != NO_PIECE) take(to);
    put(to, make_piece(us, t));
    if (t == PAWN) halfmove_ = 0;
  } else if (kind == CASTLING) {
    bool king_side = to > from;
    Piece king = board_[from], rook = board_[to];
    take(from);
    take(to);
    put(castling_king_to(color_of(king), king_side), king);
    put(castling_rook_to(color_of(king), king_side), rook);
    castling_ &= ~castling_mask_[from];
  } else {
    Piece pc = board_[from];
    const Color mover = color_of(pc);  // the side to move, unless a peer's move says otherwise
    Square cap_sq = kind == EN_PASSANT ? to - pawn_push(mover) : to;
    Piece captured = board_[cap_sq];
    if (captured != NO_PIECE) {
      capture_to_pocket(captured, cap_sq);
      take(cap_sq);
      halfmove_ = 0;
    }
    take(from);
    if (m.is_promotion()) {
      put(to, make_piece(mover, m.promotion_type()));
      if (variant_ == Variant::Crazyhouse) promoted_ |= square_bb(to);
    } else {
      put(to, pc);
      if (promoted_ & square_bb(from)) promoted_ ^= square_bb(from) | square_bb(to);
    }
    if (type_of(pc) == PAWN) {
      halfmove_ = 0;
      set_ep_after_double_push(from, to);
    }
    castling_ &= ~(castling_mask_[from] | castling_mask_[to]);
    if (variant_ == Variant::Atomic && captured != NO_PIECE) {
      Bitboard blast = blast_area(to) | square_bb(to);
      for (Bitboard b = blast; b;) {
        Square s = pop_lsb(b);
        take(s);
        castling_ &= ~castling_mask_[s];
      }
    }
  }
  side_ = them;
  compute_checkers();
  if (variant_ == Variant::ThreeCheck && checkers_ && checks_given_[us] < 3) ++checks_given_[us];
}

void Position::play_null() {
  ep_ = SQ_NONE;
  ++halfmove_;
  if (side_ == BLACK) ++fullmove_;
  side_ = ~side_;
  compute_checkers();
}

std::uint64_t Position::key() const {
  std::uint64_t k = side_ == BLACK ? zobrist.black_to_move : 0;
  for (Bitboard b = pieces(); b;) {
    Square s = pop_lsb(b);
    k ^= zobrist.piece[board_[s]][s];
  }
  k ^= zobrist.castling[castling_];
  // The en-passant square only tells positions apart when the capture can really be made.
  if (ep_ != SQ_NONE) {
    MoveList list;
    generate_legal_moves(*this, list);
    for (Move m : list)
      if (m.kind() == EN_PASSANT) {
        k ^= zobrist.ep_file[file_of(ep_)];
        break;
      }
  }
  if (variant_ == Variant::Crazyhouse) {
    for (Color c : {WHITE, BLACK})
      for (int t = PAWN; t <= QUEEN; ++t) k ^= zobrist.pocket[c][t][pocket_[c][t] & 15];
    for (Bitboard b = promoted_; b;) k ^= zobrist.promoted[pop_lsb(b)];
  }
  if (variant_ == Variant::ThreeCheck)
    for (Color c : {WHITE, BLACK}) k ^= zobrist.checks[c][checks_given_[c] & 3];
  return k;
}

}  // namespace chess
