/*
 * Converts the basic values to text and back. Pieces go through one string indexed by their packed
 * value, and variants through one table searched from either side, so a name written here reads
 * back as the same variant. Input outside the tables is answered with a neutral value, such as a
 * blank, "-", NO_PIECE or SQ_NONE, and it is up to the caller to test for it.
 */
#include "chess/types.h"

namespace chess {

namespace {
// Indexed by colour * 8 + type, so a black knight is 8 + 2 = 10, the letter 'n'. The blanks at 0,
// 7 and 8 stand for values that are no piece.
constexpr const char* PIECE_LETTERS = " PNBRQK  pnbrqk";
constexpr const char* TYPE_NAMES[] = {"", "pawn", "knight", "bishop", "rook", "queen", "king"};
struct VariantName {
  Variant variant;
  const char* name;
};
constexpr VariantName VARIANT_NAMES[] = {
    {Variant::Standard, "chess"},          {Variant::Suicide, "suicide"},
    {Variant::Atomic, "atomic"},           {Variant::KingOfTheHill, "kingofthehill"},
    {Variant::RacingKings, "racingkings"}, {Variant::Horde, "horde"},
    {Variant::ThreeCheck, "3check"},       {Variant::Crazyhouse, "crazyhouse"},
};
}  // namespace

char piece_letter(Piece p) {
  int i = int(p);
  return (i > 0 && i < 15 && PIECE_LETTERS[i] != ' ') ? PIECE_LETTERS[i] : ' ';
}

Piece piece_from_letter(char c) {
  for (int i = 1; i < 15; ++i)
    if (PIECE_LETTERS[i] == c && c != ' ') return Piece(i);
  // A space ends here too: it would otherwise match the blanks at 7 and 8.
  return NO_PIECE;
}

const char* piece_type_name(PieceType t) { return (t >= PAWN && t <= KING) ? TYPE_NAMES[t] : ""; }

std::string square_name(Square s) {
  if (!is_square(s)) return "-";
  return {char('a' + file_of(s)), char('1' + rank_of(s))};
}

Square parse_square(std::string_view text) {
  if (text.size() != 2 || text[0] < 'a' || text[0] > 'h' || text[1] < '1' || text[1] > '8') return SQ_NONE;
  // "e4" gives file 4 and rank 3, hence square 28. Upper-case files were refused above.
  return make_square(text[0] - 'a', text[1] - '1');
}

const char* variant_uci_name(Variant v) {
  for (const auto& vn : VARIANT_NAMES)
    if (vn.variant == v) return vn.name;
  return "chess";
}

bool variant_from_uci_name(std::string_view name, Variant& out) {
  for (const auto& vn : VARIANT_NAMES)
    if (name == vn.name) {
      out = vn.variant;
      return true;
    }
  // `out` keeps its former value when the name is unknown; the comparison is case-sensitive.
  return false;
}

const char* outcome_reason_text(EndReason r) {
  switch (r) {
    case EndReason::None:
      return "none";
    case EndReason::Checkmate:
      return "checkmate";
    case EndReason::Stalemate:
      return "stalemate";
    case EndReason::InsufficientMaterial:
      return "insufficient material";
    case EndReason::FiftyMoves:
      return "fifty moves";
    case EndReason::Repetition:
      return "repetition";
    case EndReason::KingExploded:
      return "king exploded";
    case EndReason::KingOnTheHill:
      return "king on the hill";
    case EndReason::ThreeChecks:
      return "three checks";
    case EndReason::KingReachedEighthRank:
      return "king reached the eighth rank";
    case EndReason::HordeDestroyed:
      return "horde destroyed";
    case EndReason::NoPiecesLeft:
      return "no pieces left";
  }
  return "none";
}

}  // namespace chess
