// A game in progress: the current position plus the moves that led to it,
// which repetition and taking moves back need. This is the type the game code
// holds; search and perft work on Position directly.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chess/movegen.h"
#include "chess/position.h"

namespace chess {

// The squares of a bitboard in ascending order.
std::vector<Square> squares_of(Bitboard b);

class Board {
 public:
  explicit Board(Variant v = Variant::Standard);
  explicit Board(const Position& pos);
  static Board chess960(int number);
  static std::optional<Board> from_fen(std::string_view fen, Variant v, bool chess960 = false,
                                       std::string* error = nullptr);
  // Replaces the position from a FEN of this board's variant; on failure the
  // board is unchanged and false comes back with the reason.
  bool set_fen(std::string_view fen, std::string* error = nullptr);

  const Position& position() const { return pos_; }
  Variant variant() const { return pos_.variant(); }
  bool is_chess960() const { return pos_.is_chess960(); }
  Color turn() const { return pos_.side_to_move(); }
  std::string fen() const { return pos_.fen(); }
  Piece piece_at(Square s) const { return is_square(s) ? pos_.piece_on(s) : NO_PIECE; }

  // --- moves
  MoveList legal_moves() const;
  int legal_move_count() const { return count_legal_moves(pos_); }
  bool is_legal(Move m) const { return chess::is_legal(pos_, m); }
  bool is_capture(Move m) const { return pos_.is_capture(m); }
  bool is_castling(Move m) const { return pos_.is_castling(m); }
  // Plays a move (legal ones, or the null move).
  void push(Move m);
  // Plays a move as a peer sent it, legal or not; false, with nothing changed,
  // when no piece stands on the origin (or, for a drop, the square is taken).
  bool push_unchecked(Move m);
  // Takes back the last move; false when there is none.
  bool pop();
  const std::vector<Move>& move_stack() const { return moves_; }
  std::string uci(Move m) const;                // the move as UCI text in this position
  std::optional<Move> parse_uci(std::string_view text, std::string* error = nullptr) const;  // legal moves only

  // --- editing; each edit starts a new history (no move to take back)
  void set_piece_at(Square s, Piece p, bool promoted = false);
  Piece remove_piece_at(Square s);
  void set_turn(Color c);

  // --- state of the game
  bool is_check() const { return pos_.in_check(); }
  bool is_checkmate() const;
  bool is_stalemate() const;
  bool is_insufficient_material() const;
  bool is_fifty_moves() const { return pos_.halfmove_clock() >= 100; }
  bool is_repetition(int times = 3) const;
  // The side to move has lost, or won, by the variant's own rule.
  bool is_variant_loss() const;
  bool is_variant_win() const;
  bool is_variant_draw() const;
  Outcome outcome() const;

  // --- queries
  Bitboard attackers(Color c, Square s) const { return pos_.attackers_to(s, c); }
  std::vector<Square> pieces(Color c, PieceType t) const { return squares_of(pos_.pieces(c, t)); }

 private:
  void start_history();
  Position pos_;
  std::vector<Position> previous_;
  std::vector<Move> moves_;
  std::vector<std::uint64_t> keys_;  // key of every position of the game, the current one last
};

}  // namespace chess
