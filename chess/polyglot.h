// Reading Polyglot opening books (.bin files).
//
// A book is a flat run of 16-byte records, all numbers big-endian, sorted by
// their first field:
//   bytes 0..7    key of the position (see key() below)
//   bytes 8..9    move: bits 0-5 destination, 6-11 origin, 12-14 promotion
//                 (0 none, 1 knight, 2 bishop, 3 rook, 4 queen); castling is
//                 written as the king moving onto its own rook (e1h1, e1a1, ...)
//   bytes 10..11  weight: how often the move should be chosen, relative to
//                 the other moves of the same position
//   bytes 12..15  learning data, kept but not interpreted
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chess/position.h"
#include "chess/types.h"

namespace chess::polyglot {

// The Polyglot key of a position: pieces, castling rights, the en-passant
// file (only when a pawn of the side to move stands beside the pawn that has
// just made a double step, so that it could take it) and the side to move.
std::uint64_t key(const Position& pos);

struct BookEntry {
  Move move;
  std::uint16_t weight = 0;
  std::uint32_t learn = 0;
};

// A whole book held in memory. Immutable once built, so one book may be
// shared by several threads.
class Book {
 public:
  static constexpr std::size_t RECORD_SIZE = 16;

  // Reads the whole file. Gives nothing, and says why in *why, when the file
  // cannot be read or its size is not a multiple of 16 bytes.
  static std::optional<Book> open(const std::string& path, std::string* why = nullptr);
  // Takes the records from memory; a trailing partial record is ignored.
  static Book from_bytes(std::string_view bytes);

  // Number of records.
  std::size_t size() const { return data_.size() / RECORD_SIZE; }

  // The book's moves for the position, in file order. Records whose move is
  // not legal in the position (a stale or damaged book) are left out.
  std::vector<BookEntry> entries(const Position& pos) const;

  // Picks one of entries(pos) at random, each with a chance proportional to
  // its weight; random_number is the caller's own random draw (any 64-bit
  // value). Entries of weight 0 are never picked. Nothing when the position
  // has no entry of positive weight.
  std::optional<Move> pick(const Position& pos, std::uint64_t random_number) const;

 private:
  Book() = default;
  std::uint64_t key_at(std::size_t index) const;

  std::string data_;  // whole records only
};

namespace detail {
constexpr int RANDOM_TABLE_SIZE = 781;
constexpr int RANDOM_CASTLING = 768;    // four numbers: white short, white long, black short, black long
constexpr int RANDOM_EN_PASSANT = 772;  // eight numbers, files a..h
constexpr int RANDOM_WHITE_TO_MOVE = 780;
extern const std::uint64_t RANDOM_TABLE[RANDOM_TABLE_SIZE];
}  // namespace detail

}  // namespace chess::polyglot
