#include "chess/polyglot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "chess/movegen.h"

namespace chess::polyglot {

namespace {

using detail::RANDOM_TABLE;

// Reads `count` bytes at p as one big-endian number.
std::uint64_t read_big_endian(const char* p, int count) {
  std::uint64_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | static_cast<unsigned char>(p[i]);
  return value;
}

// True when a pawn of the side to move stands right beside the pawn that has
// just stepped two squares, so the en-passant file counts in the key.
bool en_passant_counts(const Position& pos) {
  const Square ep = pos.ep_square();
  if (!is_square(ep)) return false;
  const Color us = pos.side_to_move();
  const Square stepped = ep - pawn_push(us);  // where the enemy pawn now stands
  if (!is_square(stepped)) return false;
  const Piece our_pawn = make_piece(us, PAWN);
  const int file = file_of(ep), rank = rank_of(stepped);
  return (file > 0 && pos.piece_at(make_square(file - 1, rank)) == our_pawn) ||
         (file < 7 && pos.piece_at(make_square(file + 1, rank)) == our_pawn);
}

// The legal move of `legal` that the book's 16-bit move stands for, if any.
// Because our castling moves are stored as the king moving onto its own rook,
// exactly as the book writes them, castling needs no translation here.
std::optional<Move> legal_move_for(const MoveList& legal, std::uint16_t raw) {
  if (raw & 0x8000) return std::nullopt;  // the top bit is never set by a writer
  const Square to = raw & 63;
  const Square from = (raw >> 6) & 63;
  const int promotion = (raw >> 12) & 7;
  if (promotion > 4) return std::nullopt;
  const PieceType promoted = promotion == 0 ? NO_PIECE_TYPE : PieceType(KNIGHT + promotion - 1);
  for (Move m : legal) {
    if (m.is_drop()) continue;
    if (m.from() == from && m.to() == to && m.promotion_type() == promoted) return m;
  }
  return std::nullopt;
}

void set_why(std::string* why, std::string text) {
  if (why) *why = std::move(text);
}

}  // namespace

std::uint64_t key(const Position& pos) {
  std::uint64_t k = 0;
  for (Square s = 0; s < 64; ++s) {
    const Piece p = pos.piece_at(s);
    if (p == NO_PIECE) continue;
    const PieceType t = type_of(p);
    if (t < PAWN || t > KING) continue;
    const int kind = 2 * (t - PAWN) + (color_of(p) == WHITE ? 1 : 0);
    k ^= RANDOM_TABLE[64 * kind + s];
  }

  // The table's order of the four castling numbers.
  constexpr int rights_in_table_order[4] = {WHITE_OO, WHITE_OOO, BLACK_OO, BLACK_OOO};
  const int rights = pos.castling_rights();
  for (int i = 0; i < 4; ++i)
    if (rights & rights_in_table_order[i]) k ^= RANDOM_TABLE[detail::RANDOM_CASTLING + i];

  if (en_passant_counts(pos)) k ^= RANDOM_TABLE[detail::RANDOM_EN_PASSANT + file_of(pos.ep_square())];

  if (pos.side_to_move() == WHITE) k ^= RANDOM_TABLE[detail::RANDOM_WHITE_TO_MOVE];
  return k;
}

std::optional<Book> Book::open(const std::string& path, std::string* why) {
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  errno = 0;
  std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    const int err = errno;
    set_why(why, "cannot open opening book '" + path + "': " + (err ? std::strerror(err) : "unknown error"));
    return std::nullopt;
  }

  std::string data;
  char buffer[1 << 16];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
    data.append(buffer, n);
    if (n < sizeof buffer) break;
  }
  if (std::ferror(file.get())) {
    const int err = errno;
    set_why(why, "cannot read opening book '" + path + "': " + (err ? std::strerror(err) : "read error"));
    return std::nullopt;
  }
  if (data.size() % RECORD_SIZE != 0) {
    set_why(why, "opening book '" + path + "' is " + std::to_string(data.size()) +
                     " bytes long, which is not a whole number of 16-byte records");
    return std::nullopt;
  }
  return from_bytes(data);
}

Book Book::from_bytes(std::string_view bytes) {
  Book book;
  book.data_.assign(bytes.data(), bytes.size() - bytes.size() % RECORD_SIZE);
  return book;
}

std::uint64_t Book::key_at(std::size_t index) const { return read_big_endian(data_.data() + index * RECORD_SIZE, 8); }

std::vector<BookEntry> Book::entries(const Position& pos) const {
  std::vector<BookEntry> found;
  const std::uint64_t wanted = key(pos);

  // First record whose key is not below the wanted one.
  std::size_t low = 0, high = size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (key_at(middle) < wanted)
      low = middle + 1;
    else
      high = middle;
  }
  if (low == size() || key_at(low) != wanted) return found;

  MoveList legal;
  generate_legal_moves(pos, legal);
  for (std::size_t i = low; i < size() && key_at(i) == wanted; ++i) {
    const char* record = data_.data() + i * RECORD_SIZE;
    const auto raw = static_cast<std::uint16_t>(read_big_endian(record + 8, 2));
    const std::optional<Move> move = legal_move_for(legal, raw);
    if (!move) continue;
    BookEntry entry;
    entry.move = *move;
    entry.weight = static_cast<std::uint16_t>(read_big_endian(record + 10, 2));
    entry.learn = static_cast<std::uint32_t>(read_big_endian(record + 12, 4));
    found.push_back(entry);
  }
  return found;
}

std::optional<Move> Book::pick(const Position& pos, std::uint64_t random_number) const {
  const std::vector<BookEntry> candidates = entries(pos);
  std::uint64_t total = 0;
  for (const BookEntry& e : candidates) total += e.weight;
  if (total == 0) return std::nullopt;

  // Lay the weights end to end and see whose stretch the draw falls in.
  std::uint64_t point = random_number % total;
  for (const BookEntry& e : candidates) {
    if (point < e.weight) return e.move;
    point -= e.weight;
  }
  return std::nullopt;  // not reached: point < total
}

}  // namespace chess::polyglot
