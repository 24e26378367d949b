// A chess position of any supported variant. Copyable and small: the move
// generator and perft copy it and play a move on the copy.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chess/bitboard.h"
#include "chess/types.h"

namespace chess {

// Castling rights, one bit each.
enum CastlingRight : int { WHITE_OO = 1, WHITE_OOO = 2, BLACK_OO = 4, BLACK_OOO = 8 };
constexpr int castling_index(Color c, bool king_side) { return c * 2 + (king_side ? 0 : 1); }

// How strictly a FEN is read. Strict (engines, tests) accepts only positions
// that can arise in a game by the rules. Lenient (saved games) also accepts
// what the game itself can produce by edits and a friend's moves: pawns on the
// first or last rank, the side not to move in check, any number of kings.
enum class FenMode { Strict, Lenient };

// A piece and where it stands.
struct PlacedPiece {
  Square square = SQ_NONE;
  Piece piece = NO_PIECE;
  bool operator==(const PlacedPiece&) const = default;
};

// Everything a move does, worked out before it is made, so that what is said,
// shown, recorded and sent all follow the rules as the library applies them.
struct MoveDescription {
  Move move;               // the move as it will be played
  Color side = WHITE;      // colour of the moving piece
  Piece piece = NO_PIECE;  // the moving piece; for a drop, the dropped piece
  Square from = SQ_NONE;   // origin; none for a drop
  Square to = SQ_NONE;     // where the moving piece ends; for castling, the king's destination
  bool drop = false;
  bool castling = false;
  bool en_passant = false;
  Piece captured = NO_PIECE;         // the piece taken, if any
  Square captured_square = SQ_NONE;  // where it stood (for en passant, not `to`)
  Square rook_from = SQ_NONE;        // castling: the rook's origin and destination
  Square rook_to = SQ_NONE;
  Piece promotion = NO_PIECE;  // the piece a promoted pawn becomes
  // Atomic: every other piece the capture destroys, in ascending order of
  // square, then the capturing piece itself (on `to`).
  std::vector<PlacedPiece> destroyed;
};

// A random key per piece on each square; a position keeps the sum of its
// pieces' keys up to date as they come and go, for its hash.
extern const std::array<std::array<std::uint64_t, 64>, PIECE_NB> PIECE_SQUARE_KEYS;

class Position {
 public:
  Position();  // empty board, standard variant, white to move

  // --- setting up
  static Position start(Variant v);
  static Position chess960(int number);  // 0..959; other numbers give the classical set-up (518)
  // Reads a FEN for the variant; on failure returns nothing and says why in *why.
  static std::optional<Position> from_fen(std::string_view fen, Variant v, bool chess960 = false,
                                          std::string* why = nullptr, FenMode mode = FenMode::Strict);
  std::string fen() const;

  // --- pieces
  Piece piece_at(Square s) const { return board_[s]; }
  Bitboard pieces() const { return by_color_[WHITE] | by_color_[BLACK]; }
  Bitboard pieces(Color c) const { return by_color_[c]; }
  Bitboard pieces(PieceType t) const { return by_type_[t]; }
  Bitboard pieces(Color c, PieceType t) const { return by_color_[c] & by_type_[t]; }
  Bitboard pieces(Color c, PieceType a, PieceType b) const { return by_color_[c] & (by_type_[a] | by_type_[b]); }
  Square king_square(Color c) const;  // SQ_NONE when that side has no king

  // --- editing: plain placement. An edit changes what it names and what
  // follows from that alone (castling rights whose king or rook has gone, an
  // en-passant square that no longer applies, check); pockets are never
  // touched unless the call says so.
  // Puts p on s, replacing what stood there (NO_PIECE empties the square).
  // `promoted` marks the piece as a promoted pawn (crazyhouse). False, with
  // nothing changed, when s is no square or p no piece.
  bool set_piece_at(Square s, Piece p, bool promoted = false);
  // Takes the piece off s and returns it (NO_PIECE when there was none).
  Piece remove_piece_at(Square s);
  // Takes the piece off s as a capture: in crazyhouse it goes into the other
  // side's pocket, as a pawn if it was a promoted one.
  Piece capture_at(Square s);
  // Crazyhouse pockets. False, with nothing changed, outside crazyhouse, for a
  // king or no piece, for a full pocket, or when there is nothing to take.
  bool add_to_pocket(Color c, PieceType t);
  bool take_from_pocket(Color c, PieceType t);

  // --- state
  Color side_to_move() const { return side_; }
  void set_side_to_move(Color c);
  Variant variant() const { return variant_; }
  bool is_chess960() const { return chess960_; }
  int castling_rights() const { return castling_; }
  Square castling_rook(Color c, bool king_side) const { return castle_rook_[castling_index(c, king_side)]; }
  Square ep_square() const { return ep_; }
  int halfmove_clock() const { return halfmove_; }
  int fullmove_number() const { return fullmove_; }
  int pocket_count(Color c, PieceType t) const { return pocket_[c][t]; }
  Bitboard promoted_pieces() const { return promoted_; }
  int checks_given(Color c) const { return checks_given_[c]; }

  // --- attacks and checks
  // Squares of colour c's pieces that attack s, with the given occupancy.
  Bitboard attackers_to(Square s, Color c, Bitboard occupied) const;
  Bitboard attackers_to(Square s, Color c) const { return attackers_to(s, c, pieces()); }
  Bitboard checkers() const { return checkers_; }
  bool in_check() const { return checkers_ != 0; }

  // --- moves
  bool is_capture(Move m) const;  // en passant included; drops and castling never capture
  bool is_castling(Move m) const { return m.kind() == CASTLING; }
  bool is_en_passant(Move m) const { return m.kind() == EN_PASSANT; }
  // Squares whose pieces an atomic capture on `to` destroys, besides the captured
  // piece and the capturing piece: the non-pawn pieces around `to`.
  Bitboard blast_area(Square to) const;
  // How any move, legal or not, can be played without corrupting the
  // position: castling, en passant and promotion only where their conditions
  // hold (else the plain move between the same squares). Nothing when it
  // cannot be played at all: no piece on the origin, origin and target the
  // same, a kind of move that does not exist, a drop onto a piece or of a
  // piece that cannot be dropped.
  std::optional<Move> playable(Move m) const;
  // What a playable move does (see MoveDescription).
  MoveDescription describe(Move m) const;
  // Plays a move that is playable (legal moves are). Sets everything that
  // follows from it: captures, explosions, pockets, castling rights, counters.
  void play(Move m);
  void play_null();

  // The square the castling king ends on, and the rook's destination.
  static Square castling_king_to(Color c, bool king_side) { return make_square(king_side ? 6 : 2, c == WHITE ? 0 : 7); }
  static Square castling_rook_to(Color c, bool king_side) { return make_square(king_side ? 5 : 3, c == WHITE ? 0 : 7); }
  Bitboard castling_path(int index) const { return castle_path_[index]; }

  // A hash of everything that decides which moves follow; used for repetition.
  std::uint64_t key() const;

  // Whether every part of the position agrees with every other (pieces by
  // square and by bitboard, pockets, promoted marks, castling, en passant,
  // check, counters). Says what is wrong in *why. Debug builds check it after
  // every change.
  bool is_consistent(std::string* why = nullptr) const;

  // Recomputes cached data after the position was edited piece by piece.
  void refresh();
  // Rebuilds castling data for the given rights (rook squares must be set first).
  void set_castling(Color c, bool king_side, Square rook);

 private:
  friend struct FenReader;
  void put(Square s, Piece p) {
    board_[s] = p;
    board_key_ ^= PIECE_SQUARE_KEYS[p][s];
    by_type_[type_of(p)] |= square_bb(s);
    by_color_[color_of(p)] |= square_bb(s);
  }
  void take(Square s) {
    Piece p = board_[s];
    board_[s] = NO_PIECE;
    board_key_ ^= PIECE_SQUARE_KEYS[p][s];
    by_type_[type_of(p)] &= ~square_bb(s);
    by_color_[color_of(p)] &= ~square_bb(s);
  }
  void compute_checkers();
  Bitboard checkers_of_side_to_move() const;
  bool castling_pieces_in_place(Color c, bool king_side, Square k, Square r) const;
  void set_ep_after_double_push(Square from, Square to);
  void capture_to_pocket(Piece captured, Square s);
  void check_after_change() const;

  std::array<Piece, 64> board_{};
  std::uint64_t board_key_ = 0;  // the pieces' part of key()
  std::array<Bitboard, PIECE_TYPE_NB> by_type_{};
  std::array<Bitboard, 2> by_color_{};
  Bitboard checkers_ = 0;
  Bitboard promoted_ = 0;
  std::array<Bitboard, 4> castle_path_{};
  std::array<std::int8_t, 4> castle_rook_{SQ_NONE, SQ_NONE, SQ_NONE, SQ_NONE};
  std::array<std::uint8_t, 64> castling_mask_{};
  std::array<std::array<std::uint8_t, PIECE_TYPE_NB>, 2> pocket_{};
  std::array<std::uint8_t, 2> checks_given_{};
  Square ep_ = SQ_NONE;
  int halfmove_ = 0;
  int fullmove_ = 1;
  std::uint8_t castling_ = 0;
  Color side_ = WHITE;
  Variant variant_ = Variant::Standard;
  bool chess960_ = false;
};

// Asked of nearly every move a search looks at: inlined.
inline bool Position::is_capture(Move m) const {
  if (m.is_drop() || m.is_null()) return false;
  const MoveKind k = m.kind();
  if (k == EN_PASSANT) return true;
  if (k == CASTLING) return false;
  return board_[m.to()] != NO_PIECE && color_of(board_[m.to()]) != color_of(board_[m.from()]);
}

}  // namespace chess
