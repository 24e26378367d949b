// The game in play as PGN and a PGN game put in play: the tags and movetext
// of games played through the game's own entry points (against the built-in
// engine and an engine, online, on a clock, crazyhouse placements and drops),
// and a file's game loaded: position, history, side, variant, records.
#include <gtest/gtest.h>

#include <algorithm>

#include "fake_time.h"
#include "game/board/announcements.h"
#include "game/board/clock_turns.h"
#include "game/board/move_entry.h"
#include "game/board/review.h"
#include "game/opponent/computer_move.h"
#include "game/shell/game_start.h"
#include "game/shell/option_rows.h"
#include "game/shell/pgn_export.h"
#include "game/shell/pgn_load.h"
#include "game/shell/settings_file.h"
#include "game_steps.h"
#include "online_player.h"

using namespace game;
using namespace chess;
using namespace std::chrono_literals;
namespace pgn = chess::pgn;

namespace {

const ExportDay DAY{2027, 1, 3};
const PromotionChoice QUEENS = [](Piece, Square) { return QUEEN; };

// A game played as the board plays it (the steps of play_step); on a clock
// the mover's clock is kept as the board keeps it after each move.
struct Played : OnlinePlayer {
  const FakeTime* time = nullptr;
  explicit Played(const std::string& tag, bool white = true, const std::string& mode = "offline",
                  DropRule rule = DropRule::Placement, std::optional<clock::TimeControl> control = std::nullopt,
                  const FakeTime* own_time = nullptr) {
    if (own_time) s.time_source = own_time;
    start_game(s, {mode, white, tag, *board_for_tag(tag, 518), rule, control});
    s.options.player_name = "Ann";
    if (s.clock) s.clock->start(s.board.side_to_move());
  }
  void play(const std::string& step) {
    const Color mover = s.board.side_to_move();
    play_step(*this, step);
    // A placement is no turn: the clocks go on.
    if (!s.move_records.empty() && s.move_records.back().placement) return;
    if (s.clock && !s.board.outcome().over()) {
      ASSERT_FALSE(s.clock->move_made(s.board)) << "no flag falls in these games";
      note_clock_left(s, mover);
    }
  }
  void play_all(const std::vector<std::string>& steps) {
    for (const std::string& step : steps) play(step);
  }
  std::string exported() const { return pgn::write_game(game_as_pgn(s, DAY)); }
};

// The tag lines of a PGN text, and its movetext joined on one line.
std::string tags_of(const std::string& text) { return text.substr(0, text.find("\n\n") + 1); }
std::string movetext_of(const std::string& text) {
  std::string moves = text.substr(text.find("\n\n") + 2);
  std::replace(moves.begin(), moves.end(), '\n', ' ');
  while (!moves.empty() && moves.back() == ' ') moves.pop_back();
  return moves;
}

TEST(PgnExport, AGameAgainstTheBuiltInEngine) {
  Played game("standard");
  game.s.chessengine = {"standard", "not set", 2, ""};
  game.play_all({"e2e4", "c e7e5", "g1f3", "c b8c6"});
  const std::string text = game.exported();
  EXPECT_EQ(tags_of(text),
            "[Event \"Casual game\"]\n[Site \"Velkaro\"]\n[Date \"2027.01.03\"]\n[Round \"-\"]\n[White \"Ann\"]\n"
            "[Black \"Velkaro (depth 2)\"]\n[Result \"*\"]\n[Termination \"Unterminated\"]\n"
            "[Variant \"Standard\"]\n[TimeControl \"-\"]\n");
  EXPECT_EQ(movetext_of(text), "1. e4 e5 2. Nf3 Nc6 *");
}

TEST(PgnExport, TheComputerIsNamedByItsEngineAndLevel) {
  const std::pair<EngineRecord, const char*> cases[] = {
      {{"standard", "not set", 1, ""}, "Velkaro (depth 1)"},
      {{"standard", "not set", 2, ""}, "Velkaro (depth 2)"},
      {{"Stockfish", "50", 5, "/usr/games/stockfish"}, "Stockfish (skill 50)"},
      {{"Fairy-Stockfish", "not set", 7, "/usr/games/fairy-stockfish"}, "Fairy-Stockfish (depth 7)"},
  };
  for (const auto& [engine, name] : cases) EXPECT_EQ(engine_player_name(engine), name);
  // The player black against an engine; the computer white moves first.
  Played game("standard", false);
  game.s.chessengine = cases[2].first;
  game.play_all({"c d2d4", "d7d5"});
  const pgn::Game written = game_as_pgn(game.s, DAY);
  EXPECT_EQ(pgn::tag_value(written.tags, "White"), "Stockfish (skill 50)");
  EXPECT_EQ(pgn::tag_value(written.tags, "Black"), "Ann");
  EXPECT_EQ(movetext_of(pgn::write_game(written)), "1. d4 d5 *");
}

TEST(PgnExport, OnlineTheFriendIsFriend) {
  Played game("standard", true, "online");
  game.play_all({"e2e4", "f e7e5", "g1f3", "f d7d6"});
  const std::string text = game.exported();
  EXPECT_NE(text.find("[White \"Ann\"]\n[Black \"Friend\"]\n"), std::string::npos) << text;
  EXPECT_EQ(movetext_of(text), "1. e4 e5 2. Nf3 d6 *");
}

// On a clock every move has the mover's time after it, increment included.
TEST(PgnExport, OnAClockEachMoveHasItsMoversTime) {
  FakeTime time;
  Played game("standard", true, "offline", DropRule::Placement, clock::TimeControl{5min, 3s}, &time);
  time.advance(12s);
  game.play("e2e4");
  time.advance(1500ms);
  game.play("c e7e5");
  time.advance(61s);
  game.play("g1f3");
  const std::string text = game.exported();
  EXPECT_NE(text.find("[TimeControl \"300+3\"]\n"), std::string::npos) << text;
  EXPECT_EQ(movetext_of(text), "1. e4 {[%clk 0:04:51]} 1... e5 {[%clk 0:05:01]} 2. Nf3 {[%clk 0:03:53]} *");
  // And a game loaded from it goes on with those clocks.
  const auto read = pgn::read_games(text);
  ASSERT_EQ(read.size(), 1u);
  const std::optional<PgnInPlay> in_play = pgn_in_play(read[0].game, DropRule::Placement);
  ASSERT_TRUE(in_play);
  EXPECT_EQ(in_play->game.time_control, (clock::TimeControl{5min, 3s}));
  EXPECT_EQ(in_play->white_left, 233s);
  EXPECT_EQ(in_play->black_left, 301s);
  // Its moves keep their clocks: written again, they are the same.
  SharedState loaded;
  put_in_play(loaded, std::move(*in_play));
  ASSERT_TRUE(loaded.clock);
  EXPECT_EQ(loaded.clock->clock().remaining(WHITE), 233s);
  EXPECT_EQ(movetext_of(pgn::write_game(game_as_pgn(loaded, DAY))), movetext_of(text));
}

// A finished game's result and its end; checkmate here, the fool's mate.
TEST(PgnExport, AFinishedGameHasItsResult) {
  Played game("standard");
  game.play_all({"f2f3", "c e7e5", "g2g4", "c d8h4"});
  ASSERT_TRUE(game.s.board.is_checkmate());
  const pgn::Game written = game_as_pgn(game.s, DAY);
  EXPECT_EQ(written.result, "0-1");
  EXPECT_EQ(pgn::tag_value(written.tags, "Termination"), "Normal");
  EXPECT_EQ(movetext_of(pgn::write_game(written)), "1. f3 e5 2. g4 Qh4# 0-1");
}

// Crazyhouse by the game's own rule: a placement is a comment with the
// position after it, read back as the placement it was.
TEST(PgnExport, CrazyhousePlacementsAreCommentsWithTheirPosition) {
  Played game("crazyhouse");
  game.play_all({"e2e4", "c d7d5", "e4d5", "c d8d5", "b1c3", "c d5a5", "put p e4", "g1f3"});
  const std::string text = game.exported();
  EXPECT_NE(text.find("[Variant \"Crazyhouse\"]\n"), std::string::npos);
  EXPECT_EQ(movetext_of(text),
            "1. e4 d5 2. exd5 Qxd5 3. Nc3 Qa5 {placed P@e4: "
            "rnb1kbnr/ppp1pppp/8/q7/4P3/2N5/PPPP1PPP/R1BQKBNR[p] w KQkq - 2 4} 4. Nf3 *");
  const auto read = pgn::read_games(text);
  ASSERT_EQ(read.size(), 1u);
  ASSERT_FALSE(read[0].failure) << pgn::failure_text(read[0]);
  EXPECT_EQ(read[0].last.fen(), game.s.board.fen());
  EXPECT_EQ(read[0].game.steps.size(), 8u);
  EXPECT_EQ(read[0].game.steps[6], pgn::Step::placed(make_piece(WHITE, PAWN), parse_square("e4")));
}

// Under the drop rule Move a drop is a move: N@f3 in SAN.
TEST(PgnExport, CrazyhouseDropsAsMovesAreSan) {
  Played game("crazyhouse", true, "offline", DropRule::Move);
  game.play_all({"e2e4", "c d7d5", "e4d5", "c g8f6", "put p e6"});
  EXPECT_EQ(movetext_of(game.exported()), "1. e4 d5 2. exd5 Nf6 3. P@e6 *");
}

// A game written, read, put in play and written again is the same text: the
// loaded game keeps its tags, moves, placements and history.
TEST(PgnLoad, AGameWrittenAndLoadedIsWrittenAlike) {
  Played game("crazyhouse");
  game.play_all({"e2e4", "c d7d5", "e4d5", "c d8d5", "b1c3", "c d5a5", "put p e4", "g1f3", "c b8c6"});
  const std::string text = game.exported();
  const auto read = pgn::read_games(text);
  ASSERT_EQ(read.size(), 1u);
  std::optional<PgnInPlay> in_play = pgn_in_play(read[0].game, DropRule::Move);
  ASSERT_TRUE(in_play);
  SharedState loaded;
  loaded.options.player_name = "Someone else";
  put_in_play(loaded, std::move(*in_play));
  EXPECT_EQ(pgn::write_game(game_as_pgn(loaded, {2030, 5, 5})), text);
  // The position, its whole history, the side to move is the player's, the variant and its rule.
  EXPECT_EQ(loaded.board.fen(), game.s.board.fen());
  EXPECT_EQ(loaded.board.move_stack(), game.s.board.move_stack());
  EXPECT_EQ(loaded.gamemode, "crazyhouse");
  EXPECT_EQ(loaded.drop_rule, DropRule::Placement);  // the file's placement says so
  EXPECT_TRUE(loaded.wantturn);
  EXPECT_EQ(loaded.pieces, game.s.pieces);
  EXPECT_EQ(loaded.aipieces, game.s.aipieces);
  EXPECT_EQ(loaded.loaded_entries, 0u);
  EXPECT_EQ(loaded.lastmove, (std::array<int, 2>{parse_square("b8"), parse_square("c6")}));
  EXPECT_FALSE(loaded.finished);
  EXPECT_FALSE(loaded.clock);
  // P reads every move from its records as the played game reads its own.
  EXPECT_EQ(history_text(loaded.move_records, 0, loaded.options), history_text(game.s.move_records, 0, game.s.options));
  EXPECT_EQ(loaded.move_stack.size(), loaded.move_records.size());
  EXPECT_EQ(loaded.move_stack.front(), "white pawn from e2 to e4");
  // Looking back reaches the start.
  Recorder out;
  for (std::size_t i = 0; i < loaded.board.move_stack().size(); ++i) step_back(loaded, out);
  EXPECT_EQ(out.said.back(), "The start of the game.");
  EXPECT_EQ(shown_board(loaded).fen(), Board(Variant::Crazyhouse).fen());
}

// Games as other programs write them: the variant, the start and the rule
// come from the file.
TEST(PgnLoad, TheFilesVariantStartAndDropRule) {
  const struct {
    const char* text;
    const char* tag;
    const char* fen;
    DropRule rule;
    bool white;
  } cases[] = {
      {"[Variant \"Atomic\"]\n\n1. e4 d5 2. exd5 *", "atomic",
       "rnbqkbnr/ppp1pppp/8/8/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2", DropRule::Placement, false},
      {"[Variant \"Crazyhouse\"]\n\n1. e4 d5 2. exd5 Qxd5 3. P@e4 *", "crazyhouse",
       "rnb1kbnr/ppp1pppp/8/3q4/4P3/8/PPPP1PPP/RNBQKBNR[p] b KQkq - 0 3", DropRule::Move, false},
      {"[Variant \"Chess960\"]\n[SetUp \"1\"]\n[FEN \"bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w HFhf - 0 1\"]\n\n"
       "1. e4 *",
       "960", "bbqnnrkr/pppppppp/8/8/4P3/8/PPPP1PPP/BBQNNRKR b KQkq - 0 1", DropRule::Placement, false},
      {"[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 1\"]\n[SetUp \"1\"]\n\n1... Kd7 *", "standard",
       "8/3k4/8/8/8/8/4P3/4K3 w - - 1 2", DropRule::Placement, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto read = pgn::read_games(c.text);
    ASSERT_EQ(read.size(), 1u);
    ASSERT_FALSE(read[0].failure) << pgn::failure_text(read[0]);
    std::optional<PgnInPlay> in_play = pgn_in_play(read[0].game, DropRule::Placement);
    ASSERT_TRUE(in_play);
    SharedState s;
    put_in_play(s, std::move(*in_play));
    EXPECT_EQ(s.gamemode, c.tag);
    EXPECT_EQ(s.board.fen(), c.fen);
    EXPECT_EQ(s.drop_rule, c.rule);
    EXPECT_EQ(s.wantturn, c.white);
    EXPECT_EQ(s.mode, "offline");
    EXPECT_EQ(s.board.move_stack().size(), s.move_records.size());
  }
}

// A finished game: its result from the file, or from its last position;
// it takes no move, and its export says how it ended.
TEST(PgnLoad, AFinishedGameIsKeptFinished) {
  const struct {
    const char* text;
    const char* result;
    const char* termination;
  } cases[] = {
      {"[Result \"1-0\"]\n[Termination \"Abandoned\"]\n\n1. e4 e5 1-0", "1-0", "Abandoned"},
      {"[Result \"1/2-1/2\"]\n\n1. e4 e5 1/2-1/2", "1/2-1/2", "Normal"},
      // The position is over, whatever the file's result says.
      {"1. f3 e5 2. g4 Qh4# *", "0-1", "Normal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto read = pgn::read_games(c.text);
    ASSERT_EQ(read.size(), 1u);
    std::optional<PgnInPlay> in_play = pgn_in_play(read[0].game, DropRule::Placement);
    ASSERT_TRUE(in_play);
    SharedState s;
    put_in_play(s, std::move(*in_play));
    ASSERT_TRUE(s.finished);
    EXPECT_EQ(s.finished->result, c.result);
    EXPECT_EQ(looking_back_refusal(s), "This game is over.");
    Recorder out;
    s.x = 4, s.y = 1;  // the e2 pawn, or wherever: no move is taken
    EXPECT_EQ(press_enter(s, out, QUEENS), EnterResult::Refused);
    EXPECT_EQ(out.said, std::vector<std::string>{"This game is over."});
    const pgn::Game written = game_as_pgn(s, DAY);
    EXPECT_EQ(written.result, c.result);
    EXPECT_EQ(pgn::tag_value(written.tags, "Termination"), c.termination);
  }
  EXPECT_EQ(finished_game_sentence("1-0"), "This game is over: 1-0. Control Left looks back through its moves.");
}

// The list of a file's games, from their tags alone.
TEST(PgnLoad, EachGameOfAFileIsAnEntry) {
  const std::string file =
      "[White \"Anna\"]\n[Black \"Bert\"]\n[Date \"2026.12.31\"]\n[Result \"1-0\"]\n\n1. e4 e5 1-0\n\n"
      "[White \"?\"]\n[Date \"????.??.??\"]\n\n1. d4 *\n\n"
      "[Black \"Cora\"]\n[Date \"2025.??.??\"]\n[Result \"1/2-1/2\"]\n\n1. c4 1/2-1/2\n";
  std::vector<std::string> entries;
  for (const pgn::Summary& summary : pgn::read_summaries(file)) entries.push_back(summary_entry(summary));
  EXPECT_EQ(entries, (std::vector<std::string>{"Anna against Bert, 2026.12.31, 1-0.",
                                               "Unknown against Unknown, no date, unfinished.",
                                               "Unknown against Cora, 2025.??.??, 1/2-1/2."}));
}

// The game chosen from the list is read from its own bytes: a good one is
// put in play, a bad one told with its number in the whole file.
TEST(PgnLoad, TheChosenGameAloneIsRead) {
  const std::string file =
      "[White \"A\"]\n\n1. e4 e5 *\n\n[White \"B\"]\n\n1. d4 Nf9 *\n\n"
      "[White \"C\"]\n[Variant \"Horde\"]\n\n1. e4 *\n";
  const std::vector<pgn::Summary> games = pgn::read_summaries(file);
  ASSERT_EQ(games.size(), 3u);
  std::string why;
  const std::optional<PgnInPlay> first = summary_in_play(file, games[0], DropRule::Placement, &why);
  ASSERT_TRUE(first) << why;
  EXPECT_EQ(first->game.board.fen(), "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2");
  EXPECT_FALSE(summary_in_play(file, games[1], DropRule::Placement, &why));
  EXPECT_EQ(why.rfind("Game 2, move 1 for black, Nf9: ", 0), 0u) << why;
  // A horde game's white side has no e-pawn on e2 to move from: refused by the reader too.
  EXPECT_FALSE(summary_in_play(file, games[2], DropRule::Placement, &why));
  EXPECT_EQ(why.rfind("Game 3, move 1 for white, e4: ", 0), 0u) << why;
}

// The player's name: typed in a prompt, kept in the settings file.
TEST(PlayerName, TypedKeptAndRefused) {
  const struct {
    const char* typed;
    std::optional<std::string> kept;
  } cases[] = {
      {"Ann", "Ann"},
      {"  Ann Lee \t", "Ann Lee"},
      {"", "Player"},
      {"   ", "Player"},
      {"Zoë \"the rook\"", "Zoë \"the rook\""},
      {"two\nlines", std::nullopt},
      {"\xff\xfe", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(player_name_typed(c.typed), c.kept) << c.typed;
  std::string why;
  EXPECT_FALSE(player_name_typed(std::string(101, 'a'), &why));
  EXPECT_EQ(why, "That name is too long.");
  EXPECT_TRUE(player_name_typed(std::string(100, 'a')));

  // The options screen's row: its value is the name, and typing sets it.
  const std::vector<OptionRow> rows = option_rows();
  auto row = std::find_if(rows.begin(), rows.end(), [](const OptionRow& r) { return r.label == "Your name"; });
  ASSERT_NE(row, rows.end());
  ASSERT_TRUE(row->type);
  GameOptions options;
  EXPECT_EQ(option_row_text(*row, options), "Your name: Player");
  EXPECT_TRUE(row->type(options, "Bea", nullptr));
  EXPECT_EQ(option_row_text(*row, options), "Your name: Bea");
  EXPECT_FALSE(row->type(options, "a\tb\x01", &why));
  EXPECT_EQ(options.player_name, "Bea");

  // Kept in the settings file, and a value the game would not write is the default.
  const auto text = settings_text(builtin_engine(), options, "");
  ASSERT_TRUE(text);
  EXPECT_EQ(read_settings_text(*text).options.player_name, "Bea");
  EXPECT_EQ(read_settings_text(R"({"options": {"player_name": "a\nb"}})").options.player_name, "Player");
  EXPECT_EQ(read_settings_text(R"({"options": {"player_name": 7}})").options.player_name, "Player");
}

}  // namespace
