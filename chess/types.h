// Basic value types of the rules library: colours, pieces, squares, moves, variants.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace chess {

using Bitboard = std::uint64_t;

enum Color : int { WHITE = 0, BLACK = 1 };
constexpr Color operator~(Color c) { return Color(c ^ 1); }

enum PieceType : int { NO_PIECE_TYPE = 0, PAWN = 1, KNIGHT, BISHOP, ROOK, QUEEN, KING };
constexpr int PIECE_TYPE_NB = 7;

// A piece packs colour and type: white pieces are 1..6, black pieces 9..14.
enum Piece : std::uint8_t { NO_PIECE = 0 };
constexpr Piece make_piece(Color c, PieceType t) { return Piece(c * 8 + t); }
constexpr PieceType type_of(Piece p) { return PieceType(p & 7); }
constexpr Color color_of(Piece p) { return Color(p >> 3); }
constexpr int PIECE_NB = 16;

// Squares are 8 * rank + file: a1 = 0, h1 = 7, a8 = 56, h8 = 63.
using Square = int;
constexpr Square SQ_NONE = 64;
constexpr int file_of(Square s) { return s & 7; }
constexpr int rank_of(Square s) { return s >> 3; }
constexpr Square make_square(int file, int rank) { return rank * 8 + file; }
constexpr bool is_square(int s) { return s >= 0 && s < 64; }
// A real piece: white 1..6 or black 9..14.
constexpr bool is_piece(Piece p) { return int(p) < PIECE_NB && type_of(p) >= PAWN && type_of(p) <= KING; }
constexpr Bitboard square_bb(Square s) { return Bitboard(1) << s; }
// Rank index as seen from colour c (0 = its own back rank).
constexpr int relative_rank(Color c, Square s) { return c == WHITE ? rank_of(s) : 7 - rank_of(s); }
constexpr Square pawn_push(Color c) { return c == WHITE ? 8 : -8; }

// A move in 16 bits: destination (6), origin (6), kind (4).
// Castling is stored as the king moving onto its own rook; a drop keeps the
// dropped piece type in the origin field, and has no origin square.
enum MoveKind : int {
  NORMAL = 0,
  EN_PASSANT = 1,
  CASTLING = 2,
  DROP = 3,
  PROMOTION = 4,  // 4 + (promoted type - KNIGHT): knight, bishop, rook, queen, king
};

class Move {
 public:
  constexpr Move() = default;
  constexpr explicit Move(std::uint16_t raw) : raw_(raw) {}
  static constexpr Move make(Square from, Square to, MoveKind kind = NORMAL) {
    return Move(std::uint16_t(to | (from << 6) | (kind << 12)));
  }
  static constexpr Move promotion(Square from, Square to, PieceType promoted) {
    return Move(std::uint16_t(to | (from << 6) | ((int(PROMOTION) + int(promoted) - int(KNIGHT)) << 12)));
  }
  static constexpr Move drop(PieceType type, Square to) { return make(type, to, DROP); }
  static constexpr Move null() { return Move(); }

  // The origin square; a drop has none (SQ_NONE).
  constexpr Square from() const { return is_drop() ? SQ_NONE : origin_bits(); }
  constexpr Square to() const { return raw_ & 63; }
  constexpr int kind_bits() const { return raw_ >> 12; }
  constexpr MoveKind kind() const { return kind_bits() >= PROMOTION ? PROMOTION : MoveKind(kind_bits()); }
  constexpr bool is_promotion() const { return kind_bits() >= PROMOTION; }
  constexpr PieceType promotion_type() const {
    return is_promotion() ? PieceType(kind_bits() - int(PROMOTION) + int(KNIGHT)) : NO_PIECE_TYPE;
  }
  constexpr bool is_drop() const { return kind_bits() == DROP; }
  constexpr PieceType drop_type() const { return is_drop() ? PieceType(origin_bits()) : NO_PIECE_TYPE; }
  constexpr bool is_null() const { return raw_ == 0; }
  constexpr std::uint16_t raw() const { return raw_; }
  constexpr bool operator==(const Move&) const = default;

 private:
  constexpr int origin_bits() const { return (raw_ >> 6) & 63; }
  std::uint16_t raw_ = 0;
};

enum class Variant : int {
  Standard,  // also Chess960, which is a flag of the position
  Suicide,
  Atomic,
  KingOfTheHill,
  RacingKings,
  Horde,
  ThreeCheck,
  Crazyhouse,
};
constexpr int VARIANT_NB = 8;

// Outcome of a finished game. Reason None means the game goes on.
enum class Winner : int { White, Black, None };
enum class EndReason : int {
  None,
  Checkmate,
  Stalemate,
  InsufficientMaterial,
  FiftyMoves,
  Repetition,
  KingExploded,
  KingOnTheHill,
  ThreeChecks,
  KingReachedEighthRank,
  HordeDestroyed,
  NoPiecesLeft,
};
struct Outcome {
  Winner winner = Winner::None;
  EndReason reason = EndReason::None;
  bool over() const { return reason != EndReason::None; }
  bool operator==(const Outcome&) const = default;
};

// Texts of the basic values.
char piece_letter(Piece p);                  // FEN letter: 'K' white king, 'q' black queen
Piece piece_from_letter(char c);             // NO_PIECE when c is no FEN letter
const char* piece_type_name(PieceType t);    // "pawn" ... "king", "" for none
std::string square_name(Square s);           // "e4"
Square parse_square(std::string_view text);  // SQ_NONE when not a square name
const char* variant_uci_name(Variant v);     // "chess", "atomic", "3check", ...
bool variant_from_uci_name(std::string_view name, Variant& out);
const char* outcome_reason_text(EndReason r);  // "checkmate", "king exploded", ...

}  // namespace chess
