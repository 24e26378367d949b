/*
 * Keeps a chess position and changes it, by editing single squares or by playing moves, for
 * standard chess and its variants. The squares, the bitboards and the running board hash describe
 * the same pieces and must change together. Edits that touch the board or the side to move go
 * through refresh(), which drops castling and en-passant state that no longer fits and recomputes
 * the checkers; play() maintains that state itself, step by step. Both ways end in
 * check_after_change(), which in debug builds compares everything with a fresh count and aborts on
 * a mismatch.
 */
#include "chess/position.h"

#include <cstdio>
#include <cstdlib>

#include "chess/movegen.h"
#include "chess/variant_rules.h"
#include "chess/xorshift.h"

namespace chess {

namespace {

// The most pieces of one type a pocket holds; further captures of that type are not added.
constexpr int POCKET_MAX = 64;

// One random number for each fact about a position. XOR puts a fact into the hash and the same XOR
// takes it out again.
struct ZobristKeys {
  std::uint64_t piece[PIECE_NB][64];
  std::uint64_t pocket[2][PIECE_TYPE_NB][17];
  std::uint64_t castling[16];
  std::uint64_t ep_file[8];
  std::uint64_t checks[2][4];
  std::uint64_t promoted[64];
  std::uint64_t black_to_move;
};

// The seed is fixed, so the keys are the same in every run. Each key depends on its place in the
// order of draws: adding or moving a table changes all the keys drawn after it.
constexpr ZobristKeys make_zobrist_keys() {
  ZobristKeys z{};
  Xorshift64Star rng{0x2545F4914F6CDD1DULL};
  for (auto& p : z.piece)
    for (auto& k : p) k = rng.next();
  for (auto& c : z.pocket)
    for (auto& t : c)
      for (auto& k : t) k = rng.next();
  for (auto& k : z.castling) k = rng.next();
  for (auto& k : z.ep_file) k = rng.next();
  for (auto& c : z.checks)
    for (auto& k : c) k = rng.next();
  for (auto& k : z.promoted) k = rng.next();
  z.black_to_move = rng.next();
  return z;
}

// Built by the compiler: a position made during static initialisation (the
// game's shared board) already hashes with the real keys.
constexpr ZobristKeys zobrist = make_zobrist_keys();

}  // namespace

// is_consistent() XORs these over the occupied squares and expects to get board_key_.
constexpr std::array<std::array<std::uint64_t, 64>, PIECE_NB> PIECE_SQUARE_KEYS = [] {
  std::array<std::array<std::uint64_t, 64>, PIECE_NB> keys{};
  for (int p = NO_PIECE + 1; p < PIECE_NB; ++p)  // an empty square adds nothing
    for (int s = 0; s < 64; ++s) keys[std::size_t(p)][std::size_t(s)] = zobrist.piece[p][s];
  return keys;
}();

namespace {

// The squares that must be empty for the king on k to castle with the rook on r.
Bitboard castling_path_between(Color c, bool king_side, Square k, Square r) {
  // Joins the king's way and the rook's way, then leaves out the squares they start from, as those
  // two don't block themselves. With the king on e1 and the rook on h1 this gives f1 and g1; with
  // the rook on a1 it gives b1, c1 and d1.
  const Square kto = Position::castling_king_to(c, king_side), rto = Position::castling_rook_to(c, king_side);
  return (between_bb(r, rto) | between_bb(k, kto)) & ~(square_bb(k) | square_bb(r));
}

}  // namespace

Position::Position() { init_bitboards(); }

// Gives SQ_NONE when the side has no king, which callers must test before using it as a square.
// With several kings it is the one on the lowest square.
Square Position::king_square(Color c) const {
  Bitboard k = pieces(c, KING);
  return k ? lsb(k) : SQ_NONE;
}

// Turning the side over also drops an en-passant square, because refresh() expects it on the sixth
// rank for White and the third for Black.
void Position::set_side_to_move(Color c) {
  side_ = c == BLACK ? BLACK : WHITE;
  refresh();
  check_after_change();
}

// Replaces whatever stands on the square without filling a pocket. A bad square or piece returns
// false before anything has changed.
bool Position::set_piece_at(Square s, Piece p, bool promoted) {
  if (!is_square(s) || (p != NO_PIECE && !is_piece(p))) return false;
  if (board_[s] != NO_PIECE) take(s);
  // Otherwise the new piece would inherit the old one's promoted mark.
  promoted_ &= ~square_bb(s);
  if (p != NO_PIECE) {
    put(s, p);
    const bool can_be_promoted = type_of(p) != PAWN && type_of(p) != KING;
    if (promoted && can_be_promoted && variant_ == Variant::Crazyhouse) promoted_ |= square_bb(s);
  }
  // Must come before the check: the change may have given or lifted a check or removed a castling
  // rook, and stale state would abort a debug build.
  refresh();
  check_after_change();
  return true;
}

Piece Position::remove_piece_at(Square s) {
  if (!is_square(s) || board_[s] == NO_PIECE) return NO_PIECE;
  Piece p = board_[s];
  promoted_ &= ~square_bb(s);
  take(s);
  refresh();
  check_after_change();
  return p;
}

Piece Position::capture_at(Square s) {
  if (!is_square(s) || board_[s] == NO_PIECE) return NO_PIECE;
  // Comes before the removal, which clears the promoted mark that decides whether the piece enters
  // the pocket as a pawn.
  capture_to_pocket(board_[s], s);
  return remove_piece_at(s);
}

bool Position::add_to_pocket(Color c, PieceType t) {
  if (variant_ != Variant::Crazyhouse || t < PAWN || t > QUEEN || pocket_[c][t] >= POCKET_MAX) return false;
  ++pocket_[c][t];
  // No refresh() is needed, since a pocket affects neither checkers nor castling nor en passant.
  check_after_change();
  return true;
}

bool Position::take_from_pocket(Color c, PieceType t) {
  if (variant_ != Variant::Crazyhouse || t < PAWN || t > QUEEN || pocket_[c][t] == 0) return false;
  --pocket_[c][t];
  check_after_change();
  return true;
}

// Looks outward from s: a piece attacks s if the same kind of piece on s would attack it. Pawns
// need the other colour for this: White's pawn attackers of e4 stand on d3 and f3, the squares a
// black pawn on e4 attacks. The last mask drops attackers missing from `occupied`, so a caller can
// test the board with pieces taken away.
Bitboard Position::attackers_to(Square s, Color c, Bitboard occupied) const {
  Bitboard ours = by_color_[c];
  return ((pawn_attacks(~c, s) & by_type_[PAWN]) | (knight_attacks(s) & by_type_[KNIGHT]) |
          (bishop_attacks(s, occupied) & (by_type_[BISHOP] | by_type_[QUEEN])) |
          (rook_attacks(s, occupied) & (by_type_[ROOK] | by_type_[QUEEN])) | (king_attacks(s) & by_type_[KING])) &
         ours & occupied;
}

Bitboard Position::checkers_of_side_to_move() const {
  Square k = king_square(side_);
  if (k == SQ_NONE || !rules::king_is_royal(variant_)) return 0;
  // In atomic chess touching kings can't be in check, since capturing one king would blow up the
  // other too.
  if (variant_ == Variant::Atomic) {
    Square their_king = king_square(~side_);
    if (their_king != SQ_NONE && (king_attacks(k) & square_bb(their_king))) return 0;
  }
  return attackers_to(k, ~side_);
}

void Position::compute_checkers() { checkers_ = checkers_of_side_to_move(); }

void Position::refresh() {
  // Rights whose king or rook no longer stands in place are dropped.
  for (Color c : {WHITE, BLACK})
    for (bool ks : {true, false}) {
      int i = castling_index(c, ks);
      if (!(castling_ & (1 << i))) continue;
      Square k = king_square(c), r = castle_rook_[i];
      // The stored path also shows a king that moved along its rank: from e1 to d1 with the rook
      // on h1, the path grows from f1, g1 to e1, f1, g1 and the right goes.
      if (!castling_pieces_in_place(c, ks, k, r) || castle_path_[i] != castling_path_between(c, ks, k, r))
        castling_ &= ~(1 << i);
    }
  if (ep_ != SQ_NONE) {
    // Keep the en-passant square only while it still makes sense.
    const bool on_its_rank = is_square(ep_) && rank_of(ep_) == (side_ == WHITE ? 5 : 2);
    // With White to move and e6 as the square, a black pawn must stand on e5, e6 must be empty and
    // a white pawn must stand on d5 or f5. The rank test comes first, so the board is not read
    // with a bad index.
    if (!on_its_rank || board_[ep_ - pawn_push(side_)] != make_piece(~side_, PAWN) || board_[ep_] != NO_PIECE ||
        !(pawn_attacks(~side_, ep_) & pieces(side_, PAWN)))
      ep_ = SQ_NONE;
  }
  promoted_ &= pieces() & ~by_type_[PAWN] & ~by_type_[KING];
  compute_checkers();
}

// The one king of its side and the rook on the back rank, the rook on the
// side it castles to. (A side with two kings, made by editing, cannot castle.)
bool Position::castling_pieces_in_place(Color c, bool king_side, Square k, Square r) const {
  return k != SQ_NONE && !more_than_one(pieces(c, KING)) && is_square(r) && board_[r] == make_piece(c, ROOK) &&
         rank_of(k) == rank_of(r) && relative_rank(c, k) == 0 && (r > k) == king_side;
}

// Records the right without checking that a rook stands there; a later refresh() drops it if not.
// castling_mask_ tells play() which rights end when a move touches a square: both for the king's
// square, one for the rook's.
void Position::set_castling(Color c, bool king_side, Square rook) {
  int i = castling_index(c, king_side);
  Square k = king_square(c);
  if (k == SQ_NONE || !is_square(rook)) return;
  castling_ |= std::uint8_t(1 << i);
  castle_rook_[i] = std::int8_t(rook);
  castle_path_[i] = castling_path_between(c, king_side, k, rook);
  castling_mask_[k] |= std::uint8_t(c == WHITE ? WHITE_OO | WHITE_OOO : BLACK_OO | BLACK_OOO);
  castling_mask_[rook] |= std::uint8_t(1 << i);
}

// The neighbours of the square, pawns excepted because they survive a blast. The square itself is
// not included; callers add it.
Bitboard Position::blast_area(Square to) const { return king_attacks(to) & pieces() & ~by_type_[PAWN]; }

// Fits a move to this board so that play() can carry it out. It does not test legality: special
// kinds whose conditions fail become a plain move between the same squares, and a move without a
// piece to make it gives nothing.
std::optional<Move> Position::playable(Move m) const {
  if (m.is_null()) return m;
  if (m.kind_bits() > PROMOTION + (KING - KNIGHT)) return std::nullopt;  // no such kind of move
  const Square from = m.from(), to = m.to();
  if (m.is_drop()) {
    const PieceType t = m.drop_type();
    if (board_[to] != NO_PIECE || t < PAWN || t > QUEEN) return std::nullopt;
    return m;
  }
  const Piece pc = board_[from];
  if (pc == NO_PIECE || from == to) return std::nullopt;
  const Color c = color_of(pc);
  const Move plain = Move::make(from, to);
  switch (m.kind()) {
    case CASTLING: {
      // The king on its square, castling with a rook it still has the right
      // to castle with, and nothing in between.
      for (bool king_side : {true, false}) {
        // The target of a castling move is the rook's square, so it is compared with the stored
        // rook, not with the king's destination.
        const int i = castling_index(c, king_side);
        if ((castling_ & (1 << i)) && castle_rook_[i] == to && king_square(c) == from &&
            board_[to] == make_piece(c, ROOK) && !(castle_path_[i] & pieces()))
          return m;
      }
      return plain;
    }
    case EN_PASSANT: {
      const bool real = c == side_ && type_of(pc) == PAWN && to == ep_ && board_[to] == NO_PIECE &&
                        (pawn_attacks(c, from) & square_bb(to)) && board_[to - pawn_push(c)] == make_piece(~c, PAWN);
      return real ? m : plain;
    }
    case PROMOTION: {
      const PieceType t = m.promotion_type();
      const bool real =
          type_of(pc) == PAWN && relative_rank(c, to) == 7 && (t != KING || rules::can_promote_to_king(variant_));
      return real ? m : plain;
    }
    default:
      return plain;
  }
}

// Must be called before play(), as it reads the mover and the captured piece from the board before
// the move.
MoveDescription Position::describe(Move m) const {
  MoveDescription d;
  d.move = m;
  d.side = side_;
  if (m.is_null()) return d;
  d.to = m.to();
  if (m.is_drop()) {
    d.drop = true;
    d.piece = make_piece(side_, m.drop_type());
    return d;
  }
  const Square from = m.from(), to = m.to();
  const Piece pc = board_[from];
  d.piece = pc;
  d.side = color_of(pc);
  d.from = from;
  if (m.kind() == CASTLING) {
    // The move runs from king to rook, so its direction gives the side: e1h1 takes the king to g1
    // and the rook to f1.
    const bool king_side = to > from;
    d.castling = true;
    d.to = castling_king_to(d.side, king_side);
    d.rook_from = to;
    d.rook_to = castling_rook_to(d.side, king_side);
    return d;
  }
  // The pawn taken en passant stands behind the target: for e5 to d6 it is on d5.
  const Square cap_sq = m.kind() == EN_PASSANT ? to - pawn_push(d.side) : to;
  if (board_[cap_sq] != NO_PIECE && color_of(board_[cap_sq]) != d.side) {
    d.captured = board_[cap_sq];
    d.captured_square = cap_sq;
    d.en_passant = m.kind() == EN_PASSANT;
  }
  if (m.is_promotion()) d.promotion = make_piece(d.side, m.promotion_type());
  if (variant_ == Variant::Atomic && d.captured != NO_PIECE) {
    // The origin is empty by the time the blast comes.
    for (Bitboard b = blast_area(to) & ~square_bb(from); b;) {
      Square s = pop_lsb(b);
      d.destroyed.push_back({s, board_[s]});
    }
    // The capturing piece is destroyed too, listed as what it promoted to. The captured one is not
    // in this list but in d.captured.
    d.destroyed.push_back({to, d.promotion != NO_PIECE ? d.promotion : pc});
  }
  return d;
}

// Needs side_ to be still the mover, so play() calls it before passing the turn. Squares two ranks
// apart from the second rank differ by the bit 16: e2 is 12, e4 is 28, 12 ^ 28 = 16, and their
// mean, 20, is e3.
void Position::set_ep_after_double_push(Square from, Square to) {
  // Only a step from the second rank can be taken en passant (not the horde's first-rank steps).
  if ((from ^ to) != 16 || relative_rank(side_, from) != 1) return;
  Square skipped = (from + to) / 2;
  // A pawn made to jump over a piece (an unchecked move) leaves nothing to take en passant.
  if (board_[skipped] != NO_PIECE) return;
  // Set only when an enemy pawn stands ready to take. That pawn may still be pinned, which key()
  // sorts out.
  if (pawn_attacks(side_, skipped) & pieces(~side_, PAWN)) ep_ = skipped;
}

// The piece changes colour in the pocket, and a promoted one goes back to being a pawn. Kings are
// not pocketed.
void Position::capture_to_pocket(Piece captured, Square s) {
  if (variant_ != Variant::Crazyhouse) return;
  PieceType t = (promoted_ & square_bb(s)) ? PAWN : type_of(captured);
  if (t != KING && pocket_[~color_of(captured)][t] < POCKET_MAX) ++pocket_[~color_of(captured)][t];
  promoted_ &= ~square_bb(s);
}

// Plays the move without testing legality; moves from elsewhere should pass through playable() or
// a legality test first. The side turns over last, because the steps before it depend on who
// moved.
void Position::play(Move m) {
  const Color us = side_, them = ~us;
  const Square from = m.from(), to = m.to();
  // Counted up first; a capture, a pawn move or a pawn drop sets it back to 0 below.
  ++halfmove_;
  if (us == BLACK) ++fullmove_;
  ep_ = SQ_NONE;
  const MoveKind kind = m.kind();

  if (kind == DROP) {
    PieceType t = m.drop_type();
    if (pocket_[us][t]) --pocket_[us][t];
    put(to, make_piece(us, t));
    if (t == PAWN) halfmove_ = 0;
  } else if (kind == CASTLING) {
    bool king_side = to > from;
    Piece king = board_[from], rook = board_[to];
    // A position may mark the castling rook as promoted; the mark goes where the rook goes.
    const bool rook_promoted = promoted_ & square_bb(to);
    promoted_ &= ~square_bb(to);
    // Both pieces are lifted before either is put down, since in Chess960 they may swap squares:
    // king f1 and rook g1 end on g1 and f1.
    take(from);
    take(to);
    put(castling_king_to(color_of(king), king_side), king);
    put(castling_rook_to(color_of(king), king_side), rook);
    if (rook_promoted) promoted_ |= square_bb(castling_rook_to(color_of(king), king_side));
    // The king's square carries both rights of its side, so both go.
    castling_ &= ~castling_mask_[from];
  } else {
    const Piece pc = board_[from];
    const Color mover = color_of(pc);  // the side to move, unless a peer's move says otherwise
    // Differs from the target only en passant, where the target is empty and the pawn behind it
    // must go.
    const Square cap_sq = kind == EN_PASSANT ? to - pawn_push(mover) : to;
    Piece captured = board_[cap_sq];
    if (captured != NO_PIECE) {
      if (color_of(captured) == mover) {
        captured = NO_PIECE;  // a piece of one's own is only cleared away: no capture, no pocket
        promoted_ &= ~square_bb(cap_sq);
      } else {
        capture_to_pocket(captured, cap_sq);
        halfmove_ = 0;
      }
      take(cap_sq);
    }
    take(from);
    // The mark belongs to the piece, so it is taken off the old square and set again on the new
    // one.
    const bool was_promoted = promoted_ & square_bb(from);
    promoted_ &= ~square_bb(from);
    if (m.is_promotion()) {
      put(to, make_piece(mover, m.promotion_type()));
      if (variant_ == Variant::Crazyhouse) promoted_ |= square_bb(to);
    } else {
      put(to, pc);
      if (was_promoted) promoted_ |= square_bb(to);
    }
    if (type_of(pc) == PAWN) {
      halfmove_ = 0;
      // A two-step that captured (only an unchecked move does) leaves nothing to take
      // en passant: in atomic chess its pawn is already gone in the blast.
      if (mover == us && captured == NO_PIECE) set_ep_after_double_push(from, to);
    }
    // The origin covers a king or rook leaving home, the target a rook captured there: a1 takes a8
    // can end the queen-side right of both sides at once.
    castling_ &= ~(castling_mask_[from] | castling_mask_[to]);
    if (variant_ == Variant::Atomic && captured != NO_PIECE) {
      // Taken after the capturing piece has landed and left its origin, so the origin is not in
      // the blast but the piece itself is.
      Bitboard blast = blast_area(to) | square_bb(to);
      for (Bitboard b = blast; b;) {
        Square s = pop_lsb(b);
        take(s);
        // A king or rook lost in the blast takes its castling rights with it.
        castling_ &= ~castling_mask_[s];
      }
    }
  }
  side_ = them;
  // Comes after the turn has passed, so it finds checks against the opponent; the check counter
  // below relies on that. A double check counts once, and the count stops at three.
  compute_checkers();
  if (variant_ == Variant::ThreeCheck && checkers_ && checks_given_[us] < 3) ++checks_given_[us];
  check_after_change();
}

// Passes the turn with the board unchanged. The chance to take en passant lapses, as it does after
// a real move.
void Position::play_null() {
  ep_ = SQ_NONE;
  ++halfmove_;
  if (side_ == BLACK) ++fullmove_;
  side_ = ~side_;
  compute_checkers();
  check_after_change();
}

// The piece part is kept up to date in board_key_; the rest is added here on each call. The move
// counters are left out, so a repeated position gets the same key.
std::uint64_t Position::key() const {
  std::uint64_t k = board_key_ ^ (side_ == BLACK ? zobrist.black_to_move : 0);
  k ^= zobrist.castling[castling_];
  // The en-passant square only tells positions apart when the capture can really be made.
  if (ep_ != SQ_NONE) {
    // ep_ says only that a pawn stands ready. If it is pinned, the position equals one without the
    // square, and only the legal moves show that.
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
    // Two equal-looking pieces differ when one is promoted, since it would enter the pocket as a
    // pawn.
    for (Bitboard b = promoted_; b;) k ^= zobrist.promoted[pop_lsb(b)];
  }
  if (variant_ == Variant::ThreeCheck)
    for (Color c : {WHITE, BLACK}) k ^= zobrist.checks[c][checks_given_[c] & 3];
  return k;
}

// Recounts from the squares and reports the first disagreement in *why. It changes nothing, so it
// may be called at any time.
bool Position::is_consistent(std::string* why) const {
  auto fail = [why](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  std::array<Bitboard, PIECE_TYPE_NB> types{};
  std::array<Bitboard, 2> colours{};
  std::uint64_t board_key = 0;
  for (Square s = 0; s < 64; ++s) {
    const Piece p = board_[s];
    if (p == NO_PIECE) continue;
    if (!is_piece(p)) return fail("impossible piece " + std::to_string(int(p)) + " on " + square_name(s));
    types[type_of(p)] |= square_bb(s);
    colours[color_of(p)] |= square_bb(s);
    board_key ^= PIECE_SQUARE_KEYS[p][s];
  }
  if (types != by_type_ || colours != by_color_) return fail("bitboards disagree with the squares");
  if (board_key != board_key_) return fail("the hash disagrees with the squares");
  if (promoted_ & ~(pieces() & ~by_type_[PAWN] & ~by_type_[KING]))
    return fail("a promoted mark on an empty square, a pawn or a king");
  if (promoted_ && variant_ != Variant::Crazyhouse) return fail("promoted marks outside crazyhouse");
  for (Color c : {WHITE, BLACK})
    for (int t = NO_PIECE_TYPE; t < PIECE_TYPE_NB; ++t) {
      const bool may_hold = variant_ == Variant::Crazyhouse && t >= PAWN && t <= QUEEN;
      if (pocket_[c][t] > (may_hold ? POCKET_MAX : 0)) return fail("impossible pocket");
    }
  for (Color c : {WHITE, BLACK})
    if (checks_given_[c] > (variant_ == Variant::ThreeCheck ? 3 : 0)) return fail("impossible check counter");
  for (Color c : {WHITE, BLACK})
    for (bool ks : {true, false}) {
      const int i = castling_index(c, ks);
      if (!(castling_ & (1 << i))) continue;
      const Square k = king_square(c), r = castle_rook_[i];
      if (!rules::has_castling(variant_) || !castling_pieces_in_place(c, ks, k, r))
        return fail("a castling right without its king and rook");
      if (castle_path_[i] != castling_path_between(c, ks, k, r)) return fail("castling path out of date");
    }
  if (castling_ & ~15) return fail("impossible castling rights");
  if (ep_ != SQ_NONE) {
    // Looser than refresh(): it doesn't ask for a pawn that could take.
    if (!is_square(ep_) || rank_of(ep_) != (side_ == WHITE ? 5 : 2) || board_[ep_] != NO_PIECE ||
        board_[ep_ - pawn_push(side_)] != make_piece(~side_, PAWN))
      return fail("en-passant square " + square_name(ep_) + " without its pawn");
  }
  if (side_ != WHITE && side_ != BLACK) return fail("no side to move");
  if (chess960_ && variant_ != Variant::Standard) return fail("Chess960 outside standard chess");
  // Any new code that moves pieces or turns the side must recompute the checkers before
  // check_after_change(), or it fails here.
  if (checkers_ != checkers_of_side_to_move()) return fail("checkers out of date");
  if (halfmove_ < 0 || fullmove_ < 1) return fail("impossible move counters");
  return true;
}

// Does nothing when NDEBUG is defined. Call it last in a change, since half-made changes are
// inconsistent and would abort the program.
void Position::check_after_change() const {
#ifndef NDEBUG
  std::string why;
  if (!is_consistent(&why)) {
    std::fprintf(stderr, "inconsistent position (%s): %s\n", why.c_str(), fen().c_str());
    std::abort();
  }
#endif
}

}  // namespace chess
