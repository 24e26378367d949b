// Whether one side could still win, from the material alone: what a game lost
// on time needs. A side that cannot win by any series of legal moves cannot
// win on the clock either, and the game is a draw.
#include "chess/board.h"

namespace chess {

namespace {

bool on_one_square_colour(Bitboard b) { return !(b & DARK_SQUARES_BB) || !(b & ~DARK_SQUARES_BB); }

// Standard chess: mate needs more than a lone minor piece, unless the other
// side has pieces that can stand in its own king's way.
bool can_mate(const Position& p, Color us) {
  const Color them = ~us;
  if (p.pieces(us, PAWN) | p.pieces(us, ROOK) | p.pieces(us, QUEEN)) return true;
  const Bitboard knights = p.pieces(us, KNIGHT), bishops = p.pieces(us, BISHOP);
  if (!(knights | bishops)) return false;  // a lone king
  // Two knights, a knight and a bishop, or bishops on both colours can mate
  // with the other side's help, whatever it has.
  if (popcount(knights) >= 2 || (knights && bishops) || (bishops && !on_one_square_colour(bishops))) return true;
  const Bitboard blockers = p.pieces(them) & ~p.pieces(them, KING);
  if (knights) {
    // A lone knight mates when a piece of theirs blocks their king's way out;
    // a queen never can: it always takes the knight or covers the square.
    return (blockers & ~p.pieces(them, QUEEN)) != 0;
  }
  // Bishops on one colour: a blocker must stand on the other colour, which a
  // pawn (it can promote), a knight, or a bishop of the other colour can do.
  const Bitboard their_bishops = p.pieces(them, BISHOP);
  const Bitboard other_colour = (bishops & DARK_SQUARES_BB) ? ~DARK_SQUARES_BB : DARK_SQUARES_BB;
  return (p.pieces(them, PAWN) | p.pieces(them, KNIGHT)) || (their_bishops & other_colour);
}

}  // namespace

bool Board::can_still_win(Color c) const {
  const Position& p = pos_;
  const Bitboard ours = p.pieces(c) & ~p.pieces(c, KING);
  const Bitboard theirs = p.pieces(~c) & ~p.pieces(~c, KING);
  switch (p.variant()) {
    case Variant::Standard:
      return can_mate(p, c);
    case Variant::Atomic:
      // A king cannot capture, so it alone never explodes anything; a lone
      // minor piece needs a piece of theirs to capture beside their king.
      if (!ours) return false;
      return theirs != 0 || popcount(ours) > 1 || !(ours & (p.pieces(KNIGHT) | p.pieces(BISHOP)));
    case Variant::ThreeCheck:
      return ours != 0;  // a king gives no check; any other piece can, three times
    case Variant::Horde:
      // The horde has no king to help: a single piece (a pawn promotes to
      // one) cannot mate a lone king. The king's side can always take every
      // piece of the horde.
      if (!p.pieces(c, KING)) return popcount(ours) > 1 || theirs != 0;
      return true;
    default:
      // Losing every piece, reaching the hill or the last rank, and dropping
      // captured pieces stay possible while a king stands.
      return true;
  }
}

}  // namespace chess
