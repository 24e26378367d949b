/*
 * Writes moves as UCI text and reads them back. Both readers first take the text apart with
 * read_move_text, which looks only at its form. parse_uci_move then searches the generated legal
 * moves for a match, while parse_uci_move_unchecked builds the move from the pieces on the board.
 * Castling is held as king onto rook, so outside Chess960 it is translated to and from the king's
 * two-square step.
 */
#include "chess/uci.h"

#include "chess/movegen.h"

namespace chess {

namespace {

// Move text taken apart before any position is consulted. Without a promotion letter `piece` stays
// NO_PIECE_TYPE, which equals promotion_type() of a move that does not promote.
struct MoveText {
  bool drop = false;
  PieceType piece = NO_PIECE_TYPE;  // dropped piece, or promotion piece
  Square from = SQ_NONE, to = SQ_NONE;
};

PieceType promotion_from_letter(char c) {
  switch (c) {
    case 'n':
      return KNIGHT;
    case 'b':
      return BISHOP;
    case 'r':
      return ROOK;
    case 'q':
      return QUEEN;
    case 'k':
      return KING;
    default:
      return NO_PIECE_TYPE;
  }
}

// On failure `mt` may be partly filled and must not be used; `why` may be null when no reason is
// wanted.
bool read_move_text(std::string_view text, MoveText& mt, std::string* why) {
  auto fail = [&](const char* reason) {
    if (why) *why = std::string("malformed move '") + std::string(text.substr(0, 16)) + "': " + reason;
    return false;
  };
  // Tested before the general form, since a drop is also four characters long. The piece letter
  // may be in either case, as both "N" and "n" yield a knight.
  if (text.size() == 4 && text[1] == '@') {
    Piece p = piece_from_letter(text[0]);
    mt.drop = true;
    mt.piece = type_of(p);
    mt.to = parse_square(text.substr(2));
    if (p == NO_PIECE || mt.piece == KING) return fail("no piece that can be dropped");
    if (mt.to == SQ_NONE) return fail("bad square");
    return true;
  }
  if (text.size() != 4 && text.size() != 5) return fail("wrong length");
  mt.from = parse_square(text.substr(0, 2));
  mt.to = parse_square(text.substr(2, 2));
  if (mt.from == SQ_NONE || mt.to == SQ_NONE) return fail("bad square");
  if (text.size() == 5) {
    mt.piece = promotion_from_letter(text[4]);
    if (mt.piece == NO_PIECE_TYPE) return fail("bad promotion piece");
  }
  return true;
}

// The standard way of writing a castling move: the king's two-square step.
Square standard_castling_target(const Position& pos, Move m) {
  // The stored target is the rook's square on the king's own rank, so a higher number means the
  // rook stands towards the h-file: e1 to h1 is 4 to 7, the king's side.
  return Position::castling_king_to(pos.side_to_move(), m.to() > m.from());
}

}  // namespace

std::string move_to_uci(const Position& pos, Move m) {
  if (m.is_null()) return "0000";
  // WHITE is chosen only for its upper-case letter, whoever is dropping; promotions below use
  // BLACK for the lower-case one.
  if (m.is_drop()) return std::string(1, piece_letter(make_piece(WHITE, m.drop_type()))) + "@" + square_name(m.to());
  Square to = m.to();
  if (m.kind() == CASTLING && !pos.is_chess960()) to = standard_castling_target(pos, m);
  std::string out = square_name(m.from()) + square_name(to);
  if (m.is_promotion()) out += piece_letter(make_piece(BLACK, m.promotion_type()));
  return out;
}

MoveParse parse_uci_move(const Position& pos, std::string_view text, Move& out, std::string* why) {
  // Has to come before read_move_text, which would refuse "00" as a square.
  if (text == "0000") {
    out = Move::null();
    return MoveParse::Ok;
  }
  MoveText mt;
  if (!read_move_text(text, mt, why)) return MoveParse::Malformed;
  MoveList list;
  generate_legal_moves(pos, list);
  for (Move m : list) {
    if (m.is_drop() != mt.drop || m.to() == SQ_NONE) continue;
    if (mt.drop) {
      if (m.drop_type() == mt.piece && m.to() == mt.to) return out = m, MoveParse::Ok;
      continue;
    }
    // The promotion letter must match exactly, so "e7e8" does not select any of the pawn's
    // promotions and ends as Illegal.
    if (m.from() != mt.from || m.promotion_type() != mt.piece) continue;
    bool target_matches = m.to() == mt.to;
    // Standard chess thus takes both forms of castling, "e1g1" and "e1h1".
    if (m.kind() == CASTLING && !pos.is_chess960()) target_matches |= standard_castling_target(pos, m) == mt.to;
    if (target_matches) return out = m, MoveParse::Ok;
  }
  if (why) *why = "illegal move '" + std::string(text) + "' in " + pos.fen();
  return MoveParse::Illegal;
}

MoveParse parse_uci_move_unchecked(const Position& pos, std::string_view text, Move& out, std::string* why) {
  if (text == "0000") {
    out = Move::null();
    return MoveParse::Ok;
  }
  MoveText mt;
  if (!read_move_text(text, mt, why)) return MoveParse::Malformed;
  if (mt.drop) {
    out = Move::drop(mt.piece, mt.to);
    return MoveParse::Ok;
  }
  Piece pc = pos.piece_at(mt.from);
  // Moving to the same square is refused here because no later step compares the two squares.
  if (pc == NO_PIECE || mt.from == mt.to) {
    if (why) *why = "no piece can make the move '" + std::string(text) + "'";
    return MoveParse::Illegal;
  }
  const Color us = color_of(pc);
  const Piece target = pos.piece_at(mt.to);
  if (type_of(pc) == KING && rank_of(mt.from) == rank_of(mt.to) && relative_rank(us, mt.from) == 0) {
    // Onto its own rook, or (standard chess) two squares towards a corner rook.
    if (target == make_piece(us, ROOK)) {
      out = Move::make(mt.from, mt.to, CASTLING);
      return MoveParse::Ok;
    }
    int df = file_of(mt.to) - file_of(mt.from);
    if (!pos.is_chess960() && (df == 2 || df == -2) && target == NO_PIECE) {
      // For "e1g1" the file difference is 2, so the corner is h1 and the move is stored as e1 to
      // h1, the same form the generator's castling moves have.
      Square corner = make_square(df > 0 ? 7 : 0, rank_of(mt.from));
      if (pos.piece_at(corner) == make_piece(us, ROOK)) {
        out = Move::make(mt.from, corner, CASTLING);
        return MoveParse::Ok;
      }
    }
  }
  // A pawn changing file onto the empty en passant square needs its own kind, because the captured
  // pawn does not stand on the target.
  if (type_of(pc) == PAWN && file_of(mt.from) != file_of(mt.to) && target == NO_PIECE && mt.to == pos.ep_square()) {
    out = Move::make(mt.from, mt.to, EN_PASSANT);
    return MoveParse::Ok;
  }
  out = mt.piece != NO_PIECE_TYPE && mt.piece != PAWN ? Move::promotion(mt.from, mt.to, mt.piece)
                                                      : Move::make(mt.from, mt.to);
  return MoveParse::Ok;
}

}  // namespace chess
