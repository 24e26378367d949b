// A game in progress: the current position plus the moves that led to it,
// which repetition and taking moves back need. This is the type the game code
// holds; search and perft work on Position directly.
#pragma once

#include <optional>
#include <span>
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
                                       std::string* why = nullptr, FenMode mode = FenMode::Strict);

  const Position& position() const { return pos_; }
  Variant variant() const { return pos_.variant(); }
  bool is_chess960() const { return pos_.is_chess960(); }
  Color side_to_move() const { return pos_.side_to_move(); }
  std::string fen() const { return pos_.fen(); }
  Piece piece_at(Square s) const { return is_square(s) ? pos_.piece_at(s) : NO_PIECE; }

  // --- moves
  MoveList legal_moves() const;
  int legal_move_count() const { return count_legal_moves(pos_); }
  bool is_legal(Move m) const { return chess::is_legal(pos_, m); }
  bool is_capture(Move m) const { return pos_.is_capture(m); }
  bool is_castling(Move m) const { return pos_.is_castling(m); }
  // What pushing the move would do, as push reads it; nothing
  // when it cannot be played.
  std::optional<MoveDescription> describe(Move m) const;
  // Plays a move, legal or not (a friend's move is not checked), read as
  // Position::playable reads it: castling and en passant only where their
  // conditions hold. False, with nothing changed, when it cannot be played at
  // all. A pawn moved to the last rank without a promotion stays a pawn.
  bool push(Move m);
  // Takes back the last move, with any edit made after it; false when there is none.
  bool pop();
  const std::vector<Move>& move_stack() const { return moves_; }
  std::string uci(Move m) const;  // the move as UCI text in this position
  std::optional<Move> parse_uci(std::string_view text, std::string* why = nullptr) const;  // legal moves only
  // The position the latest run of moves was played from, and those moves:
  // what an engine is told. A run starts at the start of the game, at an
  // edit, and after a move the rules do not allow (a friend's, or the null
  // move), which no engine could replay.
  const Position& setup_position() const;
  std::span<const Move> moves_since_setup() const;
  // The game's positions, for looking back through it: the one the game's
  // move i (0 first) was played from, with any edit made before it (the
  // current position for i = the number of moves), and the one it led to,
  // before any edit after it. i must not exceed, or for position_after reach,
  // the number of moves.
  const Position& position_before(std::size_t i) const;
  Position position_after(std::size_t i) const;

  // --- editing. An edit changes the current position only: the moves before
  // it stay, and repetition still counts the positions they led through.
  // Plain placement, as a friend's message puts or takes a piece.
  bool set_piece_at(Square s, Piece p, bool promoted = false);
  Piece remove_piece_at(Square s);
  // A piece taken off as a capture: in crazyhouse into the capturer's pocket.
  Piece capture_at(Square s);
  // A piece dropped from its side's pocket onto an empty square; false, with
  // nothing changed, when the pocket does not hold it or the square is taken.
  bool drop_at(Square s, Piece p);
  // The pawn on s becomes a piece of type t of its colour (marked as promoted
  // in crazyhouse); false, with nothing changed, when no pawn stands on s.
  bool promote_at(Square s, PieceType t);
  bool add_to_pocket(Color c, PieceType t);
  bool take_from_pocket(Color c, PieceType t);
  void set_side_to_move(Color c);

  // --- state of the game
  bool in_check() const { return pos_.in_check(); }
  bool is_checkmate() const;
  bool is_stalemate() const;
  bool is_insufficient_material() const;
  // Some series of legal moves still lets side c win by the variant's goal,
  // judged from the material on the board as the major servers judge it:
  // what decides a game lost on time (the laws make it a draw when the
  // opponent could never win).
  bool can_still_win(Color c) const;
  bool is_fifty_moves() const { return pos_.halfmove_clock() >= 100; }
  bool is_repetition(int times = 3) const;
  // The side to move has lost, or won, by the variant's own rule.
  bool is_variant_loss() const;
  bool is_variant_win() const;
  bool is_variant_draw() const;
  Outcome outcome() const;

  // --- queries
  Bitboard attackers_to(Square s, Color c) const { return is_square(s) ? pos_.attackers_to(s, c) : 0; }
  Bitboard pieces(Color c, PieceType t) const { return pos_.pieces(c, t); }

  // The position is consistent and the history agrees with it.
  bool is_consistent(std::string* why = nullptr) const;

 private:
  void start_history();
  void after_edit();
  Position pos_;
  std::vector<Position> previous_;
  std::vector<Move> moves_;
  std::vector<std::uint64_t> keys_;  // key of every position of the game, the current one last
  std::vector<std::size_t> setups_;  // where each run of moves starts, as a count of moves; 0 first
};

}  // namespace chess
