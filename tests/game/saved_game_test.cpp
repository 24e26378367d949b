// The saved-game file, the move-list text and the atomic file write.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#endif
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "game/shell/atomic_file.h"
#include "game/shell/saved_game.h"
#include "game/shell/variants.h"
#include "game/shell/settings_file.h"

using namespace game;
namespace fs = std::filesystem;
using chess::Board;
using chess::Piece;

namespace {

Piece P(char letter) { return chess::piece_from_letter(letter); }

// Plays UCI moves; each must be legal.
void play(Board& board, std::initializer_list<const char*> moves) {
  // A failed ASSERT leaves only this helper, not the test that called it: the test goes on with
  // the moves played so far, and is still reported as failed.
  for (const char* text : moves) {
    auto m = board.parse_uci(text);
    ASSERT_TRUE(m) << text << " in " << board.fen();
    ASSERT_TRUE(board.push(*m));
  }
}

// Plays the first legal move `n` times.
void play_first(Board& board, int n) {
  for (int i = 0; i < n; ++i) {
    auto moves = board.legal_moves();
    ASSERT_TRUE(moves.begin() != moves.end()) << board.fen();
    ASSERT_TRUE(board.push(*moves.begin()));
  }
}

// Reads bytes that should be good and reports the reason, with the first 300 bytes, when they are
// refused. The failure is not fatal, so callers still assert on the result before they dereference
// it.
std::optional<SavedGame> read(const std::string& bytes) {
  std::string why;
  auto game = read_saved_game(bytes, &why);
  EXPECT_TRUE(game) << why << "\n" << bytes.substr(0, 300);
  return game;
}

// Compares what a six-value file holds. The drop rule and the clock are not compared here, so the
// tests that use them check them separately. The castling rooks are compared as well as the
// rights, because in Chess960 the same rights can belong to rooks on other files.
void expect_same(const SavedGame& a, const SavedGame& b) {
  EXPECT_EQ(a.tag, b.tag);
  EXPECT_EQ(a.board.fen(), b.board.fen());
  EXPECT_EQ(a.board.variant(), b.board.variant());
  EXPECT_EQ(a.board.is_chess960(), b.board.is_chess960());
  EXPECT_EQ(a.board.side_to_move(), b.board.side_to_move());
  EXPECT_EQ(a.board.position().castling_rights(), b.board.position().castling_rights());
  for (chess::Color c : {chess::WHITE, chess::BLACK})
    for (bool king_side : {true, false})
      EXPECT_EQ(a.board.position().castling_rook(c, king_side), b.board.position().castling_rook(c, king_side));
  EXPECT_EQ(a.pieces, b.pieces);
  EXPECT_EQ(a.aipieces, b.aipieces);
  EXPECT_EQ(a.wantturn, b.wantturn);
  EXPECT_EQ(a.move_list, b.move_list);
  EXPECT_EQ(a.board.legal_move_count(), b.board.legal_move_count());
}

TEST(SavedGame, WritesSixValuesInOrder) {
  Board board;
  play(board, {"e2e4"});
  const std::string bytes =
      saved_game_bytes("standard", board, {P('n'), P('p')}, {P('B')}, false, {"white pawn from e2 to e4"});
  const auto doc = nlohmann::json::parse(bytes);
  ASSERT_TRUE(doc.is_array());
  ASSERT_EQ(doc.size(), 6u);
  EXPECT_EQ(doc[0], "standard");
  EXPECT_EQ(doc[1], board.fen());
  EXPECT_EQ(doc[2], nlohmann::json({"n", "p"}));
  EXPECT_EQ(doc[3], nlohmann::json({"B"}));
  EXPECT_EQ(doc[4], false);
  EXPECT_TRUE(doc[4].is_boolean());
  EXPECT_EQ(doc[5], nlohmann::json({"white pawn from e2 to e4"}));
  // An absent move list is written as an empty one.
  SavedGame game{"standard", board, {}, {}, true, std::nullopt};
  // nullopt and an empty list therefore write the same bytes; the difference can only be read back
  // from a file of five values.
  EXPECT_EQ(nlohmann::json::parse(saved_game_bytes(game))[5], nlohmann::json::array());
}

TEST(SavedGame, RoundTripInEveryVariant) {
  for (const VariantChoice& t : VARIANT_CHOICES) {
    for (bool wantturn : {true, false}) {
      // The side to move is white after 0 and 4 plies and black after 1, so together with both
      // values of wantturn the player is seen both on move and waiting.
      for (int plies : {0, 1, 4}) {
        SCOPED_TRACE(std::string(t.tag) + " plies " + std::to_string(plies) + (wantturn ? " white" : " black"));
        Board board = *board_for_tag(t.tag, 0);
        play_first(board, plies);
        // The lists start empty, which in crazyhouse has to agree with the pockets. That holds as
        // long as the first legal moves played above capture nothing.
        SavedGame game{t.tag, board, {}, {}, wantturn, std::vector<std::string>{}};
        if (t.variant != chess::Variant::Crazyhouse) {
          // Outside crazyhouse the lists are kept as they are, whatever the position.
          game.pieces = {P('n'), P('P'), P('K')};
          game.aipieces = {P('q')};
        }
        for (int i = 0; i < plies; ++i) game.move_list->push_back("move " + std::to_string(i + 1));
        auto back = read(saved_game_bytes(game));
        ASSERT_TRUE(back);
        expect_same(*back, game);
        EXPECT_TRUE(back->board.is_consistent());
      }
    }
  }
}

TEST(SavedGame, CrazyhousePocketsComeBackWithBothLists) {
  Board board(chess::Variant::Crazyhouse);
  // Each side takes a pawn and a knight.
  play(board, {"e2e4", "d7d5", "e4d5", "g8f6", "b1c3", "f6d5", "c3d5", "d8d5"});
  // White takes the pawn with e4d5 and the knight with c3d5; black takes the pawn with f6d5 and
  // the knight with d8d5. A captured piece counts in the pocket of the side that took it.
  ASSERT_EQ(board.position().pocket_count(chess::WHITE, chess::PAWN), 1);
  ASSERT_EQ(board.position().pocket_count(chess::WHITE, chess::KNIGHT), 1);
  ASSERT_EQ(board.position().pocket_count(chess::BLACK, chess::KNIGHT), 1);
  ASSERT_EQ(board.position().pocket_count(chess::BLACK, chess::PAWN), 1);
  // The player is white: their captures are black pieces, the computer's white ones.
  SavedGame white{"crazyhouse", board, {P('p'), P('n')}, {P('N'), P('P')}, true, std::vector<std::string>{"a", "b"}};
  auto back = read(saved_game_bytes(white));
  ASSERT_TRUE(back);
  expect_same(*back, white);
  EXPECT_EQ(back->board.position().pocket_count(chess::WHITE, chess::KNIGHT), 1);
  // The order of the lists is kept (the computer drops by it).
  SavedGame reordered = white;
  // The pockets hold only counts, so both orders fit the same position; the order can come back
  // only from the lists in the file.
  reordered.pieces = {P('n'), P('p')};
  back = read(saved_game_bytes(reordered));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pieces, reordered.pieces);
  // The player is black: their pocket is black's.
  SavedGame black{"crazyhouse", board, {P('N'), P('P')}, {P('p'), P('n')}, false, std::vector<std::string>{}};
  // Same board, but with wantturn false the two lists change places: the player's list now holds
  // the white pieces that black took, and the computer's the black ones.
  back = read(saved_game_bytes(black));
  ASSERT_TRUE(back);
  expect_same(*back, black);
}

TEST(SavedGame, Chess960CastlingRightsAndSideToMoveKept) {
  Board board = Board::chess960(0);  // bbqnnrkr: rooks on f and h
  play(board, {"e2e4"});
  ASSERT_EQ(board.side_to_move(), chess::BLACK);
  const Board classical;
  // Makes sure the position can show a mistake at all: here white's queen side rook starts on f,
  // in plain chess on a. With equal rooks, a reader that assumed the classical files would pass
  // unnoticed.
  ASSERT_NE(board.position().castling_rook(chess::WHITE, false),
            classical.position().castling_rook(chess::WHITE, false));
  SavedGame game{"960", board, {}, {}, false, std::vector<std::string>{"white pawn from e2 to e4"}};
  auto back = read(saved_game_bytes(game));
  ASSERT_TRUE(back);
  expect_same(*back, game);
  EXPECT_TRUE(back->board.is_chess960());
  EXPECT_EQ(back->board.side_to_move(), chess::BLACK);
  // The same position in a standard game is refused or read as plain chess.
  auto standard = read_saved_game(saved_game_bytes({"standard", board, {}, {}, false, {}}));
  // Both outcomes are accepted, as the tag and the position do not belong together. What must hold
  // is that the tag decides: a game tagged "standard" does not come back as Chess960.
  if (standard) {
    EXPECT_FALSE(standard->board.is_chess960());
  }
}

TEST(SavedGame, FiveValuesHaveNoMoveList) {
  const std::string fen = Board().fen();
  // With no sixth value move_list is nullopt, while the file further down with "[]" in that place
  // gives a list that is present and empty. Code that uses the list has to tell the two apart.
  auto game = read(R"(["standard", ")" + fen + R"(", ["p"], [], true])");
  ASSERT_TRUE(game);
  EXPECT_FALSE(game->move_list);
  EXPECT_EQ(game->pieces, std::vector<Piece>{P('p')});
  EXPECT_TRUE(game->wantturn);
  game = read(R"(["standard", ")" + fen + R"(", [], [], false, []])");
  ASSERT_TRUE(game);
  ASSERT_TRUE(game->move_list);
  EXPECT_TRUE(game->move_list->empty());
  EXPECT_FALSE(game->wantturn);
}

// A game under the drop rule Move keeps its rule in a seventh value; a file
// without it, as every older one, is a game of the rule Placement, which is
// written as before.
TEST(SavedGame, TheDropRuleRoundTrips) {
  Board board(chess::Variant::Crazyhouse);
  // White's captured pawn is dropped again by P@e4, so white's pocket is empty and black's holds
  // the one pawn taken on d5. The lists below, none for the player and P for the computer, match
  // that.
  play(board, {"e2e4", "d7d5", "e4d5", "d8d5", "P@e4"});
  SavedGame game{"crazyhouse",  board, {}, {P('P')}, true, std::vector<std::string>{"white pawn dropped at e4"},
                 DropRule::Move};
  const std::string bytes = saved_game_bytes(game);
  const auto doc = nlohmann::json::parse(bytes);
  ASSERT_EQ(doc.size(), 7u);
  EXPECT_EQ(doc[6], "move");
  auto back = read(bytes);
  ASSERT_TRUE(back);
  expect_same(*back, game);
  EXPECT_EQ(back->drops, DropRule::Move);

  game.drops = DropRule::Placement;
  EXPECT_EQ(nlohmann::json::parse(saved_game_bytes(game)).size(), 6u);
  game.move_list.reset();
  // Two files of six values: one written under Placement, and the seven-value file cut at its last
  // comma and closed again, which removes just the rule. The cut works because the rule is the
  // last value and has no comma in it.
  for (const std::string& old_file : {saved_game_bytes(game), bytes.substr(0, bytes.rfind(',')) + "]"}) {
    back = read(old_file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->drops, DropRule::Placement) << old_file;
  }
  const std::string fen = Board().fen();
  std::string why;
  // The first two have lists that fit the pockets, so the rule's text is what is left to refuse:
  // an unknown word, then the right word in the wrong case. The third has a valid word, but in a
  // standard game, which cannot have the rule Move.
  for (const std::string& bad : {"[\"crazyhouse\", \"" + board.fen() + "\", [], [\"P\"], true, [], \"sideways\"]",
                                 "[\"crazyhouse\", \"" + board.fen() + "\", [], [\"P\"], true, [], \"Move\"]",
                                 "[\"standard\", \"" + fen + "\", [], [], true, [], \"move\"]"}) {
    EXPECT_FALSE(read_saved_game(bad, &why)) << bad;
    EXPECT_FALSE(why.empty());
  }
}

// A game on a clock keeps its time control and both clocks, after the drop
// rule (then written, even for Placement); an older file has no clock, and
// clocks a game could not have are refused.
TEST(SavedGame, TheClocksRoundTrip) {
  using namespace std::chrono_literals;
  Board board;
  play(board, {"e2e4", "e7e5"});
  SavedGame game{"standard", board, {}, {}, false, std::vector<std::string>{"a", "b"}};
  // White has 287.4 seconds left and black 1.25. The file holds whole milliseconds, so 5 minutes
  // become 300000 and 3 seconds 3000.
  game.clock = SavedClock{{5min, 3s}, 287'400ms, 1'250ms};
  const std::string bytes = saved_game_bytes(game);
  const auto doc = nlohmann::json::parse(bytes);
  // Values are known by their place in the array. The clock is the eighth, so the seventh has to
  // be filled even for Placement, which is left out when there is no clock.
  ASSERT_EQ(doc.size(), 8u) << bytes;
  EXPECT_EQ(doc[6], "placement");
  EXPECT_EQ(doc[7], nlohmann::json::parse(R"({"initial": 300000, "increment": 3000, "white": 287400, "black": 1250})"));
  auto back = read(bytes);
  ASSERT_TRUE(back);
  expect_same(*back, game);
  EXPECT_EQ(back->clock, game.clock);

  Board zh(chess::Variant::Crazyhouse);
  // The largest values that are taken: 180 minutes to start with, 60 seconds of increment and 100
  // hours on a clock, next to a clock that has run down to 0.
  SavedGame move_rule{
      "crazyhouse", zh, {}, {}, true, std::vector<std::string>{}, DropRule::Move, SavedClock{{180min, 60s}, 0ms, 100h}};
  back = read(saved_game_bytes(move_rule));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->drops, DropRule::Move);
  EXPECT_EQ(back->clock, move_rule.clock);

  game.clock.reset();
  back = read(saved_game_bytes(game));  // as every older file: six values
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->clock);

  // Seven good values; each clock below is added as the eighth, so a refusal comes from the clock
  // alone.
  const std::string head = "[\"standard\", \"" + Board().fen() + "\", [], [], true, [], \"placement\", ";
  // The first six are numbers out of range: 59999 is a millisecond under one minute, 10860000 is
  // 181 minutes, 60001 is a millisecond over the longest increment and 360000001 a millisecond
  // over 100 hours; the other two are negative. The rest have the wrong form: a fraction, a text,
  // a missing key, an unknown key, a list and null.
  for (const char* clock :
       {R"({"initial": 59999, "increment": 0, "white": 1, "black": 1})",
        R"({"initial": 10860000, "increment": 0, "white": 1, "black": 1})",
        R"({"initial": 60000, "increment": 60001, "white": 1, "black": 1})",
        R"({"initial": 60000, "increment": -1, "white": 1, "black": 1})",
        R"({"initial": 60000, "increment": 0, "white": -1, "black": 1})",
        R"({"initial": 60000, "increment": 0, "white": 1, "black": 360000001})",
        R"({"initial": 60000, "increment": 0, "white": 1.5, "black": 1})",
        R"({"initial": 60000, "increment": 0, "white": "1", "black": 1})",
        R"({"initial": 60000, "increment": 0, "white": 1})",
        R"({"initial": 60000, "increment": 0, "white": 1, "black": 1, "red": 1})", R"([60000, 0, 1, 1])", "null"}) {
    std::string why;
    EXPECT_FALSE(read_saved_game(head + clock + "]", &why)) << clock;
    EXPECT_FALSE(why.empty()) << clock;
  }
  // The other ends of the ranges, which are still taken: one minute, no increment, an empty clock
  // and exactly 100 hours.
  EXPECT_TRUE(read(head + R"({"initial": 60000, "increment": 0, "white": 0, "black": 360000000})" + "]"));
}

TEST(SavedGame, RefusesBadFiles) {
  const std::string fen = Board().fen();
  const std::string zh = Board(chess::Variant::Crazyhouse).fen();
  Board zh_pockets(chess::Variant::Crazyhouse);
  play(zh_pockets, {"e2e4", "d7d5", "e4d5", "d8d5"});  // each side has a pawn in its pocket
  const std::string zhp = zh_pockets.fen();
  // Puts the text together by hand, since saved_game_bytes takes typed values and could not write
  // most of the faults below.
  auto file = [](const std::string& tag, const std::string& f, const std::string& rest) {
    return "[\"" + tag + "\", \"" + f + "\", " + rest + "]";
  };
  // A reader that called itself for each bracket could run out of stack on 100000 levels; this has
  // to come back as an ordinary refusal.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The array is well formed and its values have the right types, so it tests the amount of data
  // and not the syntax. The last entry is added separately because it must not be followed by a
  // comma.
  std::string big = "[\"standard\", \"" + fen + "\", [], [], true, [";
  while (big.size() < (std::size_t(2) << 20)) big += "\"white pawn from e2 to e4\",";
  big += "\"x\"]]";
  // Each row should be wrong in one way, so that another check does not refuse it first. The cuts
  // are chosen by length: the FEN starts after 14 characters and has 56, so 40 ends inside it and
  // 80 just after the second list. In the crazyhouse rows with zhp each pocket holds one pawn, so
  // a white player needs exactly "p" and then "P"; any other count, type or colour is refused.
  const std::pair<const char*, std::string> bad[] = {
      {"empty", ""},
      {"not JSON", "hello"},
      {"truncated", file("standard", fen, "[], [], true, [\"a\"").substr(0, 40)},
      {"truncated at the end", file("standard", fen, "[], [], true, [\"a\"]").substr(0, 80)},
      {"trailing garbage", file("standard", fen, "[], [], true, []") + "x"},
      {"object", "{\"tag\": \"standard\"}"},
      {"number", "42"},
      {"four values", file("standard", fen, "[], []")},
      {"seven values", file("standard", fen, "[], [], true, [], 1")},
      {"nine values", file("standard", fen, "[], [], true, [], \"placement\", {}, 1")},
      {"tag not a text", "[1, \"" + fen + "\", [], [], true, []]"},
      {"unknown tag", file("chess", fen, "[], [], true, []")},
      {"tag in other case", file("Standard", fen, "[], [], true, []")},
      {"FEN not a text", "[\"standard\", 5, [], [], true, []]"},
      {"bad FEN", file("standard", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1", "[], [], true, []")},
      {"empty FEN", file("standard", "", "[], [], true, []")},
      {"FEN of another variant", file("standard", zhp, "[], [], true, []")},
      {"pieces not a list", file("standard", fen, "\"n\", [], true, []")},
      {"piece not a text", file("standard", fen, "[1], [], true, []")},
      {"piece two letters", file("standard", fen, "[\"nn\"], [], true, []")},
      {"piece empty", file("standard", fen, "[\"\"], [], true, []")},
      {"piece X", file("standard", fen, "[\"X\"], [], true, []")},
      {"piece digit", file("standard", fen, "[], [\"1\"], true, []")},
      {"piece space", file("standard", fen, "[], [\" \"], true, []")},
      {"piece name", file("standard", fen, "[\"knight\"], [], true, []")},
      {"colour as number", file("standard", fen, "[], [], 1, []")},
      {"colour as text", file("standard", fen, "[], [], \"white\", []")},
      {"colour null", file("standard", fen, "[], [], null, []")},
      {"move list not a list", file("standard", fen, "[], [], true, \"a\"")},
      {"move list number", file("standard", fen, "[], [], true, [1]")},
      {"move list nested", file("standard", fen, "[], [], true, [[\"a\"]]")},
      {"move with a line break", file("standard", fen, "[], [], true, [\"a\\nb\"]")},
      {"deeply nested", deep},
      {"2 MiB", big},
      {"crazyhouse pieces missing", file("crazyhouse", zhp, "[], [\"P\"], true, []")},
      {"crazyhouse aipieces missing", file("crazyhouse", zhp, "[\"p\"], [], true, []")},
      {"crazyhouse extra piece", file("crazyhouse", zhp, "[\"p\", \"n\"], [\"P\"], true, []")},
      {"crazyhouse wrong type", file("crazyhouse", zhp, "[\"n\"], [\"P\"], true, []")},
      {"crazyhouse wrong colour", file("crazyhouse", zhp, "[\"P\"], [\"p\"], true, []")},
      {"crazyhouse lists swapped for black", file("crazyhouse", zhp, "[\"p\"], [\"P\"], false, []")},
      {"crazyhouse king", file("crazyhouse", zh, "[\"k\"], [], true, []")},
      {"crazyhouse empty pockets, lists not", file("crazyhouse", zh, "[\"p\"], [], true, []")},
  };
  for (const auto& [what, bytes] : bad) {
    SCOPED_TRACE(what);
    std::string why;
    EXPECT_FALSE(read_saved_game(bytes, &why));
    // A refusal has to give a reason as well.
    EXPECT_FALSE(why.empty());
  }
  // "K" is a FEN letter (outside crazyhouse a list may hold it); the right
  // crazyhouse lists are taken.
  EXPECT_TRUE(read(file("standard", fen, "[\"K\"], [\"k\"], true, []")));
  // One position, read for a white and then for a black player. The fifth value decides which
  // pocket each list is checked against, so the lists that are right for one are wrong for the
  // other.
  EXPECT_TRUE(read(file("crazyhouse", zhp, "[\"p\"], [\"P\"], true, []")));
  EXPECT_TRUE(read(file("crazyhouse", zhp, "[\"P\"], [\"p\"], false, []")));
  // Just within the limit is read.
  std::string padded = file("standard", fen, "[], [], true, []");
  // Spaces after the closing bracket are allowed in JSON, so the file stays good while it grows to
  // exactly MAX_SAVED_GAME_BYTES. One more space is then refused for size alone.
  padded += std::string(MAX_SAVED_GAME_BYTES - padded.size(), ' ');
  EXPECT_TRUE(read(padded));
  EXPECT_FALSE(read_saved_game(padded + " "));
}

TEST(SavedGame, NeverThrowsOnAnyBytes) {
  // Every prefix of a good file, and a few bytes changed in it.
  Board board(chess::Variant::Crazyhouse);
  play(board, {"e2e4", "d7d5", "e4d5", "d8d5"});
  const std::string good = saved_game_bytes("crazyhouse", board, {P('p')}, {P('P')}, true, {"a", "b"});
  ASSERT_TRUE(read(good));
  // The closing bracket is the last byte, so no shorter piece is a whole array; n = 0 is the empty
  // file.
  for (std::size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(read_saved_game(good.substr(0, n))) << n;
  // The result is not checked, because some changes leave a good file, such as an x in place of a
  // letter in a move's text. The test fails only if an exception gets out. The bytes tried include
  // the ones that open, close or escape JSON text, a zero byte and 0xff, which is not valid in
  // UTF-8.
  for (std::size_t i = 0; i < good.size(); ++i)
    for (char c : {'\0', '"', '[', ']', '\\', '\xff', 'x'}) {
      std::string bytes = good;
      bytes[i] = c;
      (void)read_saved_game(bytes);
    }
}

TEST(MoveListText, NumberedLinesWithThePlatformEnding) {
  // Each line ends as text files end on this system ("\r\n" on Windows).
  auto lines = [](std::initializer_list<const char*> texts) {
    std::string joined;
    for (const char* text : texts) joined += std::string(text) + std::string(LINE_END);
    return joined;
  };
  // No moves give no text at all, not even a line ending.
  EXPECT_EQ(move_list_text({}), "");
  EXPECT_EQ(move_list_text({"white pawn from e2 to e4", "black pawn from e7 to e5", "white knight from g1 to f3"}),
            lines({"1: white pawn from e2 to e4", "2: black pawn from e7 to e5", "3: white knight from g1 to f3"}));
  std::vector<std::string> many(12, "m");
  const std::string text = move_list_text(many);
  // The empty first text puts a line ending before "10: m", so the match must begin at the start
  // of a line. Any padding before the number, or a gap in the numbering, would break it.
  EXPECT_NE(text.find(lines({"", "10: m", "11: m", "12: m"})), std::string::npos);
  const std::string first = lines({"1: m"});
  EXPECT_EQ(text.substr(0, first.size()), first);
}

// Gives each test an empty folder of its own. The process id keeps test programs that run at the
// same time apart, and clearing the folder first removes what a stopped run with the same id may
// have left.
struct AtomicFile : testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("velkaro-atomic-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    // A test that ends early may leave the folder read-only, and then its entries could not be
    // removed.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  static std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // A file that cannot be opened also gives an empty string, so a test that expects empty
    // contents has to check separately that the file exists.
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The directory iterator gives entries in no fixed order; sort the result before comparing more
  // than one name.
  std::vector<fs::path> entries() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
    return out;
  }
};

TEST_F(AtomicFile, WritesAndReplaces) {
  const fs::path file = dir / "game.cg";
  ASSERT_TRUE(write_file_atomically(file, "first"));
  EXPECT_EQ(contents(file), "first");
  ASSERT_TRUE(write_file_atomically(file, "second, longer"));
  EXPECT_EQ(contents(file), "second, longer");
  ASSERT_TRUE(write_file_atomically(file, ""));
  EXPECT_EQ(contents(file), "");
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(entries(), std::vector<fs::path>{"game.cg"});  // no temporary left
}

TEST_F(AtomicFile, KeepsTheOldFileWhenTheWriteFails) {
  const fs::path file = dir / "game.cg";
  ASSERT_TRUE(write_file_atomically(file, "old"));
#ifndef _WIN32
  if (::geteuid() != 0) {  // root writes into read-only folders
    // Without the write permission no new file can be made in the folder, so the write fails
    // before the old file is touched. The permission is given back before the folder is looked at.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(write_file_atomically(file, "new"));
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(contents(file), "old");
    EXPECT_EQ(entries(), std::vector<fs::path>{"game.cg"});
  }
#endif
  // The target is a folder (empty or not): it stays, nothing is left behind.
  fs::create_directories(dir / "folder");
  EXPECT_FALSE(write_file_atomically(dir / "folder", "new"));
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  fs::create_directories(dir / "full" / "inside");
  EXPECT_FALSE(write_file_atomically(dir / "full", "new"));
  EXPECT_TRUE(fs::is_directory(dir / "full" / "inside"));
  // A missing folder.
  EXPECT_FALSE(write_file_atomically(dir / "missing" / "game.cg", "new"));
  EXPECT_EQ(contents(file), "old");
  auto names = entries();
  std::sort(names.begin(), names.end());
  // The list is complete, so a temporary file left by any of the failed writes above would show up
  // as an extra name.
  EXPECT_EQ(names, (std::vector<fs::path>{"folder", "full", "game.cg"}));
  // A path without a file name.
  EXPECT_FALSE(write_file_atomically("", "x"));
}

#ifndef _WIN32
// The temporary file cannot be written whole (a file size limit, which holds
// for root too): the old file stays, the temporary goes.
TEST_F(AtomicFile, KeepsTheOldFileWhenTheBytesDoNotFit) {
  const fs::path file = dir / "game.cg";
  ASSERT_TRUE(write_file_atomically(file, "old"));
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  // Going over the file size limit raises SIGXFSZ, which ends the process by default. Ignored, it
  // lets the write call fail with an error that write_file_atomically can report.
  auto* previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again afterwards without special rights. Of the 100000 bytes at most 4096 fit, so the write
  // fails partway and not at the start.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked only after the limit and the handler are back, because both
  // apply to the whole process and would also affect test output written to a file.
  const bool written = write_file_atomically(file, std::string(100000, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previous_handler);
  EXPECT_FALSE(written);
  EXPECT_EQ(contents(file), "old");
  EXPECT_EQ(entries(), std::vector<fs::path>{"game.cg"});
}
#endif

TEST_F(AtomicFile, SettingsFileWritesThroughIt) {
  const fs::path file = dir / "Brimholt Chess.dat";
  ASSERT_TRUE(write_settings(file, builtin_engine()));
  EXPECT_EQ(read_settings(file), builtin_engine());
  // One entry means that the settings were written without leaving a temporary file beside them,
  // and the failing write below shows that the error reaches the caller of write_settings.
  EXPECT_EQ(entries(), std::vector<fs::path>{"Brimholt Chess.dat"});
  EXPECT_FALSE(write_settings(dir / "missing" / "x.dat", builtin_engine()));
}

}  // namespace
