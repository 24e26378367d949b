/*
 * Finds the move a SAN text names by choosing among the position's legal moves; a move is never
 * built from the text itself, so whatever comes back is legal. The marks at the end are cut off
 * first, then castling, drops and moves of pieces on the board each take their own path. A refusal
 * returns nothing and puts its reason in *why when the caller gave one.
 */
#include "chess/pgn_move.h"

#include "chess/movegen.h"
#include "chess/variant_rules.h"

namespace chess::pgn {

namespace {

// The piece a SAN letter names: upper case, never the pawn.
PieceType upper_piece(char c) {
  const Piece p = piece_from_letter(c);
  return p != NO_PIECE && color_of(p) == WHITE && type_of(p) != PAWN ? type_of(p) : NO_PIECE_TYPE;
}

std::optional<Move> refuse(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return std::nullopt;
}

// The text without the marks that may follow a move.
std::string_view without_marks(std::string_view t) {
  while (!t.empty() && (t.back() == '!' || t.back() == '?')) t.remove_suffix(1);
  // Annotation marks go before this single sign, so "Nf3+!" becomes "Nf3". In "Nf3!+" or "Nf3++"
  // something is left over and the text is refused later.
  if (!t.empty() && (t.back() == '+' || t.back() == '#')) t.remove_suffix(1);
  return t;
}

std::optional<Move> castling(const MoveList& legal, bool king_side, std::string* why) {
  // The side is told by whether the target square lies above the origin, not by fixed squares.
  for (Move m : legal)
    if (m.kind() == CASTLING && (m.to() > m.from()) == king_side) return m;
  return refuse(why, king_side ? "castling on the king's side is not allowed here"
                               : "castling on the queen's side is not allowed here");
}

std::optional<Move> drop(const Position& pos, const MoveList& legal, PieceType type, Square to, std::string* why) {
  for (Move m : legal)
    if (m.is_drop() && m.drop_type() == type && m.to() == to) return m;
  // No legal drop matched; from here on only the reason is sought, from the widest cause to the
  // narrowest.
  if (!rules::has_drops(pos.variant())) return refuse(why, "this variant has no drops");
  if (pos.pocket_count(pos.side_to_move(), type) == 0)
    return refuse(why, std::string("the pocket holds no ") + piece_type_name(type));
  return refuse(why, std::string("a ") + piece_type_name(type) + " cannot be dropped on " + square_name(to));
}

// What SAN says of a move of a piece on the board.
struct Written {
  PieceType piece = PAWN;
  int from_file = -1, from_rank = -1;
  bool capture = false;
  Square to = SQ_NONE;
  PieceType promotion = NO_PIECE_TYPE;
};

// Works inward from both ends: the piece letter from the front, then promotion, target square and
// x from the back, so that only the origin is left in the middle. "exd8=Q" gives promotion Q,
// target d8, a capture and from_file 4; "Qh4e1" gives target e1, from_file 7 and from_rank 3.
// Anything still left over makes the text unreadable.
std::optional<Written> read_written(std::string_view t) {
  Written w;
  if (!t.empty() && upper_piece(t[0]) != NO_PIECE_TYPE) {
    w.piece = upper_piece(t[0]);
    t.remove_prefix(1);
  }
  if (t.size() >= 2 && t[t.size() - 2] == '=') {
    // A king gets through here; whether the variant offers that promotion is settled by the legal
    // moves.
    w.promotion = upper_piece(t.back());
    if (w.promotion == NO_PIECE_TYPE || w.piece != PAWN) return std::nullopt;
    t.remove_suffix(2);
  }
  if (t.size() < 2) return std::nullopt;
  w.to = parse_square(t.substr(t.size() - 2));
  if (w.to == SQ_NONE) return std::nullopt;
  t.remove_suffix(2);
  if (!t.empty() && t.back() == 'x') {
    w.capture = true;
    t.remove_suffix(1);
  }
  if (!t.empty() && t[0] >= 'a' && t[0] <= 'h') {
    w.from_file = t[0] - 'a';
    t.remove_prefix(1);
  }
  if (!t.empty() && t[0] >= '1' && t[0] <= '8') {
    w.from_rank = t[0] - '1';
    t.remove_prefix(1);
  }
  if (!t.empty()) return std::nullopt;
  // A pawn names its file when it captures, and only then.
  if (w.piece == PAWN && (w.from_rank >= 0 || (w.from_file >= 0) != w.capture)) return std::nullopt;
  return w;
}

}  // namespace

std::optional<Move> read_recorded_move(const Position& pos, std::string_view text, std::string* why) {
  const std::string_view t = without_marks(text);
  MoveList legal;
  generate_legal_moves(pos, legal);
  if (legal.empty()) return refuse(why, "the game is over: no move can follow");
  if (t == "O-O" || t == "0-0") return castling(legal, true, why);
  if (t == "O-O-O" || t == "0-0-0") return castling(legal, false, why);
  const std::string unreadable = "this is not a move in standard algebraic notation";
  if (const std::size_t at = t.find('@'); at != std::string_view::npos) {
    // "P" is compared by itself because upper_piece() refuses pawns. With nothing before the @ the
    // drop is a pawn's, and t[0] is not looked at as a piece.
    const PieceType type = at == 0 ? PAWN : t.substr(0, at) == "P" ? PAWN : upper_piece(t[0]);
    const Square to = parse_square(t.substr(at + 1));
    if (at > 1 || type == NO_PIECE_TYPE || type == KING || to == SQ_NONE) return refuse(why, unreadable);
    return drop(pos, legal, type, to, why);
  }
  const std::optional<Written> w = read_written(t);
  if (!w) return refuse(why, unreadable);

  std::optional<Move> found;
  bool ambiguous = false, promotes = false;
  for (Move m : legal) {
    // Castling has its own notation; left in, it could answer to a plain king move such as "Kg1".
    if (m.is_drop() || m.kind() == CASTLING || m.to() != w->to) continue;
    if (type_of(pos.piece_at(m.from())) != w->piece) continue;
    if (w->from_file >= 0 && file_of(m.from()) != w->from_file) continue;
    if (w->from_rank >= 0 && rank_of(m.from()) != w->from_rank) continue;
    if (m.promotion_type() != w->promotion) {
      promotes |= m.is_promotion();
      continue;
    }
    // Only a second origin makes the text ambiguous. With knights on b1 and f3 both free to reach
    // d2, "Nd2" is refused and "Nbd2" is read; a pinned knight has no legal move there and so does
    // not count.
    if (found && found->from() != m.from()) ambiguous = true;
    found = m;
  }
  const std::string piece = piece_type_name(w->piece);
  if (ambiguous) return refuse(why, "more than one " + piece + " can move to " + square_name(w->to));
  if (!found) {
    if (promotes) return refuse(why, "a pawn reaching the last rank must say what it becomes");
    return refuse(why, "no " + piece + " can move to " + square_name(w->to) + " here");
  }
  if (pos.is_capture(*found) != w->capture)
    return refuse(why, w->capture ? "it is written as a capture but takes nothing"
                                  : "it takes a piece but is not written as a capture");
  return found;
}

}  // namespace chess::pgn
