// Tests of the Polyglot opening-book reader: the position key against the
// published test keys, and lookups in small books written byte by byte.
#include "chess/polyglot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "chess/movegen.h"
#include "chess/uci.h"

namespace chess {
namespace {

namespace fs = std::filesystem;
using polyglot::Book;
using polyglot::BookEntry;

constexpr const char* START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

Position position_from_fen(const std::string& fen) {
  std::string error;
  std::optional<Position> pos = Position::from_fen(fen, Variant::Standard, false, &error);
  EXPECT_TRUE(pos.has_value()) << fen << ": " << error;
  return pos.value_or(Position::start(Variant::Standard));
}

// Plays UCI moves from the given position; each one must be legal.
Position after_moves(Position pos, const std::vector<std::string>& moves) {
  for (const std::string& text : moves) {
    Move m;
    std::string error;
    EXPECT_EQ(parse_uci_move(pos, text, m, &error), MoveParse::Ok) << text << ": " << error;
    pos.play(m);
  }
  return pos;
}

Square sq(const char* name) { return parse_square(name); }

// ---------------------------------------------------------------- keys

struct KeyCase {
  const char* fen;                 // where to start
  std::vector<std::string> moves;  // then these moves
  std::uint64_t expected;
};

TEST(PolyglotKey, MatchesPublishedTestKeys) {
  const std::vector<KeyCase> cases = {
      {START_FEN, {}, 0x463b96181691fc9cULL},
      {START_FEN, {"e2e4"}, 0x823c9b50fd114196ULL},
      {START_FEN, {"e2e4", "d7d5"}, 0x0756b94461c50fb0ULL},
      {START_FEN, {"e2e4", "d7d5", "e4e5"}, 0x662fafb965db29d4ULL},
      {START_FEN, {"e2e4", "d7d5", "e4e5", "f7f5"}, 0x22a48b5a8e47ff78ULL},
      {START_FEN, {"e2e4", "d7d5", "e4e5", "f7f5", "e1e2"}, 0x652a607ca3f242c1ULL},
      {START_FEN, {"e2e4", "d7d5", "e4e5", "f7f5", "e1e2", "e8f7"}, 0x00fdd303c946bdd9ULL},
      {START_FEN, {"a2a4", "b7b5", "h2h4", "b5b4", "c2c4"}, 0x3c8123ea7b067637ULL},
      {START_FEN, {"a2a4", "b7b5", "h2h4", "b5b4", "c2c4", "b4c3", "a1a3"}, 0x5c3f9b829b279560ULL},
      // The same positions given as FEN. An en-passant square that no pawn can
      // use must not count, whether or not the FEN names it.
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", {}, 0x823c9b50fd114196ULL},
      {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", {}, 0x0756b94461c50fb0ULL},
      {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", {}, 0x22a48b5a8e47ff78ULL},
      {"rnbqkbnr/p1pppppp/8/8/PpP4P/8/1P1PPPP1/RNBQKBNR b KQkq c3 0 3", {}, 0x3c8123ea7b067637ULL},
      {"rnbqkbnr/p1pppppp/8/8/P6P/R1p5/1P1PPPP1/1NBQKBNR b Kkq - 0 4", {}, 0x5c3f9b829b279560ULL},
  };
  for (const KeyCase& c : cases) {
    std::string moves;
    for (const std::string& m : c.moves) moves += m + " ";
    SCOPED_TRACE(std::string(c.fen) + " | " + moves);
    const Position pos = after_moves(position_from_fen(c.fen), c.moves);
    EXPECT_EQ(polyglot::key(pos), c.expected) << std::hex << "got 0x" << polyglot::key(pos);
  }
}

// The en-passant file counts as soon as a pawn stands beside the pawn that
// stepped two squares, even when taking it would leave the king in check.
TEST(PolyglotKey, EnPassantFileCountsEvenWhenTheCaptureIsIllegal) {
  // After ...c7c5 the white pawn on b5 could take on c6, but that would open
  // the fifth rank between the king on a5 and the rook on h5.
  const Position pos = after_moves(position_from_fen("4k3/2p5/8/KP5r/8/8/8/8 b - - 0 1"), {"c7c5"});
  ASSERT_EQ(pos.ep_square(), sq("c6"));
  ASSERT_FALSE(is_legal(pos, Move::make(sq("b5"), sq("c6"), EN_PASSANT)));
  const Position without_ep = position_from_fen("4k3/8/8/KPp4r/8/8/8/8 w - - 0 2");
  const std::uint64_t file_c = polyglot::detail::RANDOM_TABLE[polyglot::detail::RANDOM_EN_PASSANT + 2];
  EXPECT_EQ(polyglot::key(pos), polyglot::key(without_ep) ^ file_c);
}

// ---------------------------------------------------------------- writing books

// Bits of a book move: destination, origin, promotion field.
std::uint16_t raw_move(const char* from, const char* to, int promotion = 0) {
  return std::uint16_t(sq(to) | (sq(from) << 6) | (promotion << 12));
}

struct Record {
  std::uint64_t key;
  std::uint16_t move;
  std::uint16_t weight;
  std::uint32_t learn;
};

void put_big_endian(std::string& out, std::uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(char((value >> (8 * i)) & 0xff));
}

// Sorts by key as a book must be (keeping the given order among equal keys)
// and encodes each record in 16 big-endian bytes.
std::string encode(std::vector<Record> records) {
  std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.key < b.key; });
  std::string out;
  for (const Record& r : records) {
    put_big_endian(out, r.key, 8);
    put_big_endian(out, r.move, 2);
    put_big_endian(out, r.weight, 2);
    put_big_endian(out, r.learn, 4);
  }
  return out;
}

class PolyglotBook : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("velkaro_polyglot_" + std::string(info->name()) + "_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  std::string write_file(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    EXPECT_TRUE(out.good()) << path;
    return path.string();
  }

  Book open_book(const std::vector<Record>& records) {
    std::string error;
    std::optional<Book> book = Book::open(write_file("book.bin", encode(records)), &error);
    EXPECT_TRUE(book.has_value()) << error;
    return book.value_or(Book::from_bytes(""));
  }

  fs::path dir_;
};

// Records of unrelated positions around the interesting ones, so that the
// search has to find its way through a longer file.
void add_neighbours(std::vector<Record>& records) {
  std::mt19937_64 random(20240611);
  records.push_back({0, raw_move("e2", "e4"), 9, 0});
  records.push_back({~std::uint64_t(0), raw_move("e2", "e4"), 9, 0});
  for (int i = 0; i < 50; ++i) records.push_back({random(), raw_move("d2", "d4"), 9, 0});
}

TEST_F(PolyglotBook, FindsThePositionsLegalEntriesInFileOrder) {
  const Position start = Position::start(Variant::Standard);
  const std::uint64_t start_key = polyglot::key(start);
  std::vector<Record> records = {
      {start_key, raw_move("e2", "e4"), 1, 0x01020304},
      {start_key, raw_move("e2", "e5"), 7, 0},  // no such move: left out
      {start_key, raw_move("g1", "f3"), 0, 0},
      {start_key, raw_move("d2", "d4"), 3, 0xfffffffe},
  };
  add_neighbours(records);
  const Book book = open_book(records);
  EXPECT_EQ(book.size(), records.size());

  const std::vector<BookEntry> found = book.entries(start);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].move, Move::make(sq("e2"), sq("e4")));
  EXPECT_EQ(found[0].weight, 1);
  EXPECT_EQ(found[0].learn, 0x01020304u);
  EXPECT_EQ(found[1].move, Move::make(sq("g1"), sq("f3")));
  EXPECT_EQ(found[1].weight, 0);
  EXPECT_EQ(found[2].move, Move::make(sq("d2"), sq("d4")));
  EXPECT_EQ(found[2].weight, 3);
  EXPECT_EQ(found[2].learn, 0xfffffffeu);

  // A position the book does not know.
  EXPECT_TRUE(book.entries(after_moves(start, {"h2h3"})).empty());
}

struct MoveCase {
  const char* fen;
  std::uint16_t raw;
  std::optional<Move> expected;  // nothing: the record must be left out
};

TEST_F(PolyglotBook, TurnsBookMovesIntoOurMoves) {
  const char* castles_white = "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1";
  const char* castles_black = "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R b KQkq - 0 1";
  const char* promotes = "7k/P7/8/8/8/8/8/K7 w - - 0 1";
  const char* en_passant = "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3";
  const std::vector<MoveCase> cases = {
      {castles_white, raw_move("e1", "h1"), Move::make(sq("e1"), sq("h1"), CASTLING)},
      {castles_white, raw_move("e1", "a1"), Move::make(sq("e1"), sq("a1"), CASTLING)},
      {castles_black, raw_move("e8", "h8"), Move::make(sq("e8"), sq("h8"), CASTLING)},
      {castles_black, raw_move("e8", "a8"), Move::make(sq("e8"), sq("a8"), CASTLING)},
      {castles_white, raw_move("e8", "h8"), std::nullopt},  // not white's king
      {promotes, raw_move("a7", "a8", 1), Move::promotion(sq("a7"), sq("a8"), KNIGHT)},
      {promotes, raw_move("a7", "a8", 2), Move::promotion(sq("a7"), sq("a8"), BISHOP)},
      {promotes, raw_move("a7", "a8", 3), Move::promotion(sq("a7"), sq("a8"), ROOK)},
      {promotes, raw_move("a7", "a8", 4), Move::promotion(sq("a7"), sq("a8"), QUEEN)},
      {promotes, raw_move("a7", "a8", 0), std::nullopt},                       // a pawn cannot stay a pawn there
      {promotes, raw_move("a7", "a8", 5), std::nullopt},                       // no such promotion
      {promotes, raw_move("a1", "a2", 4), std::nullopt},                       // promotion of a king move
      {promotes, std::uint16_t(raw_move("a1", "b1") | 0x8000), std::nullopt},  // stray top bit
      {promotes, raw_move("a1", "b1"), Move::make(sq("a1"), sq("b1"))},
      {en_passant, raw_move("e5", "f6"), Move::make(sq("e5"), sq("f6"), EN_PASSANT)},
      {en_passant, raw_move("e5", "d6"), std::nullopt},  // d6 cannot be taken en passant any more
  };
  std::vector<Record> records;
  for (const MoveCase& c : cases) records.push_back({polyglot::key(position_from_fen(c.fen)), c.raw, 1, 0});
  const Book book = open_book(records);

  for (const MoveCase& c : cases) {
    const Position pos = position_from_fen(c.fen);
    SCOPED_TRACE(std::string(c.fen) + " raw " + std::to_string(c.raw));
    // Only this case's record may come back among the position's entries.
    std::vector<Move> expected;
    for (const MoveCase& other : cases)
      if (std::string(other.fen) == c.fen && other.expected) expected.push_back(*other.expected);
    std::vector<Move> got;
    for (const BookEntry& e : book.entries(pos)) got.push_back(e.move);
    EXPECT_EQ(got, expected);

    // And the case alone, in a book of its own.
    const Book single = Book::from_bytes(encode({{polyglot::key(pos), c.raw, 1, 0}}));
    const std::vector<BookEntry> alone = single.entries(pos);
    if (c.expected) {
      ASSERT_EQ(alone.size(), 1u);
      EXPECT_EQ(alone[0].move, *c.expected);
      EXPECT_TRUE(is_legal(pos, alone[0].move));
    } else {
      EXPECT_TRUE(alone.empty());
    }
  }
}

TEST_F(PolyglotBook, PickFollowsTheCumulativeWeights) {
  const Position start = Position::start(Variant::Standard);
  const std::uint64_t start_key = polyglot::key(start);
  std::vector<Record> records = {
      {start_key, raw_move("e2", "e4"), 1, 0},
      {start_key, raw_move("e2", "e5"), 50, 0},  // illegal: its weight must not count
      {start_key, raw_move("g1", "f3"), 0, 0},   // weight 0: never chosen
      {start_key, raw_move("d2", "d4"), 3, 0},
  };
  add_neighbours(records);
  const Book book = open_book(records);
  const Move e4 = Move::make(sq("e2"), sq("e4"));
  const Move d4 = Move::make(sq("d2"), sq("d4"));

  // Weights 1 and 3 lie end to end as [0, 1) and [1, 4); the draw modulo 4 picks.
  const std::vector<std::pair<std::uint64_t, Move>> draws = {
      {0, e4}, {1, d4}, {2, d4}, {3, d4}, {4, e4}, {7, d4}, {1000000, e4}, {~std::uint64_t(0), d4},
  };
  for (const auto& [draw, expected] : draws) {
    SCOPED_TRACE("draw " + std::to_string(draw));
    const std::optional<Move> picked = book.pick(start, draw);
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, expected);
  }

  int e4_count = 0, d4_count = 0, other = 0;
  for (std::uint64_t draw = 0; draw < 4000; ++draw) {
    const std::optional<Move> picked = book.pick(start, draw * 2654435761u);
    if (picked == e4)
      ++e4_count;
    else if (picked == d4)
      ++d4_count;
    else
      ++other;
  }
  EXPECT_EQ(other, 0);
  EXPECT_EQ(e4_count, 1000);
  EXPECT_EQ(d4_count, 3000);
}

TEST_F(PolyglotBook, PickGivesNothingWithoutPositiveWeight) {
  const Position start = Position::start(Variant::Standard);
  const Position after_e4 = after_moves(start, {"e2e4"});
  std::vector<Record> records = {
      {polyglot::key(start), raw_move("e2", "e4"), 0, 0},
      {polyglot::key(start), raw_move("d2", "d4"), 0, 0},
      {polyglot::key(after_e4), raw_move("e7", "e4"), 5, 0},  // only an illegal move
  };
  const Book book = open_book(records);
  EXPECT_EQ(book.entries(start).size(), 2u);
  for (std::uint64_t draw : {std::uint64_t(0), std::uint64_t(1), ~std::uint64_t(0)}) {
    EXPECT_FALSE(book.pick(start, draw).has_value());
    EXPECT_FALSE(book.pick(after_e4, draw).has_value());
    EXPECT_FALSE(book.pick(after_moves(start, {"a2a3"}), draw).has_value());
  }
}

TEST_F(PolyglotBook, OpenReportsUnreadableFiles) {
  struct OpenCase {
    const char* name;
    std::string path;
    std::string error_mentions;
  };
  const std::string record = encode({{1, raw_move("e2", "e4"), 1, 0}});
  const std::vector<OpenCase> cases = {
      {"missing file", (dir_ / "no-such-book.bin").string(), "no-such-book.bin"},
      {"a folder", dir_.string(), dir_.string()},
      {"one byte short", write_file("short.bin", (record + record).substr(0, 31)), "31 bytes"},
      {"one byte too many", write_file("long.bin", record + record + "x"), "33 bytes"},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(Book::open(c.path, &error).has_value());
    EXPECT_NE(error.find(c.error_mentions), std::string::npos) << error;
    EXPECT_FALSE(Book::open(c.path).has_value());  // no error text wanted: still fails cleanly
  }

  // An empty file is a book without records.
  std::string error;
  const std::optional<Book> empty = Book::open(write_file("empty.bin", ""), &error);
  ASSERT_TRUE(empty.has_value()) << error;
  EXPECT_EQ(empty->size(), 0u);
  EXPECT_TRUE(empty->entries(Position::start(Variant::Standard)).empty());
}

TEST_F(PolyglotBook, DamagedBooksNeverCrashNorGiveIllegalMoves) {
  const Position start = Position::start(Variant::Standard);
  const std::uint64_t start_key = polyglot::key(start);
  const std::vector<Position> probes = {
      start,
      after_moves(start, {"e2e4"}),
      position_from_fen("r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1"),
      position_from_fen("7k/P7/8/8/8/8/8/K7 w - - 0 1"),
  };

  // A good book cut short inside its last record: the whole records stay usable.
  std::vector<Record> records = {
      {start_key, raw_move("e2", "e4"), 2, 0},
      {start_key, raw_move("c2", "c4"), 2, 0},
  };
  add_neighbours(records);
  const std::string whole = encode(records);
  const Book cut = Book::from_bytes(whole.substr(0, whole.size() - 5));
  EXPECT_EQ(cut.size(), records.size() - 1);
  std::vector<Move> kept;
  for (const BookEntry& e : cut.entries(start)) kept.push_back(e.move);
  EXPECT_EQ(kept, (std::vector<Move>{Move::make(sq("e2"), sq("e4")), Move::make(sq("c2"), sq("c4"))}));

  // Garbage: random bytes, unsorted keys, and records that carry the probed
  // positions' keys with random moves.
  std::mt19937_64 random(7);
  std::string garbage;
  for (int i = 0; i < 4000; ++i) {
    if (i % 2 == 0) {
      put_big_endian(garbage, polyglot::key(probes[(i / 2) % probes.size()]), 8);
      put_big_endian(garbage, random(), 8);
    } else {
      put_big_endian(garbage, random(), 8);
      put_big_endian(garbage, random(), 8);
    }
  }
  garbage += "tail";
  for (std::size_t length : {std::size_t(0), std::size_t(3), std::size_t(16), std::size_t(17), garbage.size()}) {
    SCOPED_TRACE("length " + std::to_string(length));
    const Book book = Book::from_bytes(std::string_view(garbage).substr(0, length));
    EXPECT_EQ(book.size(), length / 16);
    for (const Position& pos : probes) {
      for (const BookEntry& e : book.entries(pos)) EXPECT_TRUE(is_legal(pos, e.move)) << e.move.raw();
      for (std::uint64_t draw = 0; draw < 8; ++draw) {
        const std::optional<Move> picked = book.pick(pos, random());
        if (picked) {
          EXPECT_TRUE(is_legal(pos, *picked)) << picked->raw();
        }
      }
    }
  }

  // The same garbage through a file, sized to whole records.
  const std::string path = write_file("garbage.bin", garbage.substr(0, garbage.size() - 4));
  std::string error;
  const std::optional<Book> from_file = Book::open(path, &error);
  ASSERT_TRUE(from_file.has_value()) << error;
  EXPECT_EQ(from_file->size(), 4000u);
  for (const Position& pos : probes)
    for (const BookEntry& e : from_file->entries(pos)) EXPECT_TRUE(is_legal(pos, e.move));
}

}  // namespace
}  // namespace chess
