// The review of a game: the verdict on a move from two scores, every text
// of the review, hints and evaluations, the steps back through a reviewed
// game, and the analysis of real games by the built-in search and by
// Stockfish as real processes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "game/analysis/analysis_texts.h"
#include "game/analysis/game_analyser.h"
#include "game/analysis/game_review.h"
#include "game/analysis/position_search.h"
#include "game/analysis/review_progress.h"
#include "game/board/review.h"
#include "game/opponent/installed_engines.h"
#include "game/shell/game_start.h"
#include "game/shell/pgn_export.h"
#include "effects_recorder.h"

using namespace game;
using chess::Board;

namespace {

using Kind = EngineScore::Kind;
constexpr EngineScore cp(int v) { return {Kind::Centipawns, v}; }
constexpr EngineScore mate(int v) { return {Kind::Mate, v}; }

Board played(const std::vector<const char*>& moves, Board board = Board()) {
  for (const char* m : moves) {
    const auto move = board.parse_uci(m);
    EXPECT_TRUE(move) << m;
    if (move) board.push(*move);
  }
  return board;
}

TEST(Verdict, TheLossInWinningChanceDecides) {
  struct Case {
    EngineScore best, after;
    bool engine_choice;
    Verdict want;
  };
  const Case cases[] = {
      {cp(20), cp(10), false, Verdict::Good},
      {cp(0), cp(-60), false, Verdict::Good},         // 5.5 points: a small slip in a level game
      {cp(0), cp(-120), false, Verdict::Inaccuracy},  // 10.9
      {cp(0), cp(-250), false, Verdict::Mistake},     // 21.5
      {cp(0), cp(-400), false, Verdict::Blunder},     // 31.3
      {cp(0), cp(-900), false, Verdict::Blunder},     // a queen left hanging
      {cp(900), cp(700), false, Verdict::Good},       // two pawns less of a won game
      {cp(-900), cp(-1200), false, Verdict::Good},    // and of a lost one
      {cp(0), cp(-900), true, Verdict::Best},         // the engine's own move, whatever the scores
      {cp(30), cp(45), false, Verdict::Good},         // the second search saw more than the first
      // Mates: missed, kept, allowed, or already lost.
      {mate(3), cp(300), false, Verdict::Mistake},
      {mate(3), cp(900), false, Verdict::Good},
      {mate(3), mate(5), false, Verdict::Good},
      {mate(2), cp(0), false, Verdict::Blunder},
      {cp(0), mate(-2), false, Verdict::Blunder},
      {cp(-500), mate(-2), false, Verdict::Inaccuracy},
      {mate(-5), mate(-2), false, Verdict::Good},
  };
  for (const Case& c : cases)
    EXPECT_EQ(judge_move(c.best, c.after, c.engine_choice), c.want)
        << int(c.best.kind) << " " << c.best.value << " -> " << int(c.after.kind) << " " << c.after.value;
  EXPECT_NEAR(winning_chance(cp(0)), 50, 1e-9);
  EXPECT_NEAR(winning_chance(cp(100)), 59.1, 0.1);
  EXPECT_EQ(winning_chance(mate(1)), 100);
  EXPECT_EQ(winning_chance(mate(0)), 0);
}

TEST(AnalysisTexts, PawnsEvaluationsAndVerdicts) {
  const std::pair<int, const char*> pawns[] = {{10, "half a pawn"},
                                               {60, "half a pawn"},
                                               {80, "one pawn"},
                                               {-100, "one pawn"},
                                               {140, "one and a half pawns"},
                                               {200, "two pawns"},
                                               {260, "two and a half pawns"},
                                               {2500, "25 pawns"}};
  for (const auto& [centipawns, words] : pawns) EXPECT_EQ(pawns_words(centipawns), words) << centipawns;

  const std::pair<EngineScore, const char*> evaluations[] = {{cp(0), "The position is about equal."},
                                                             {cp(-29), "The position is about equal."},
                                                             {cp(95), "You are better by about one pawn."},
                                                             {cp(-210), "You are worse by about two pawns."},
                                                             {mate(3), "You can mate in 3 moves."},
                                                             {mate(1), "You can mate in 1 move."},
                                                             {mate(-2), "Your opponent can mate in 2 moves."},
                                                             {mate(0), "You are checkmated."}};
  for (const auto& [score, text] : evaluations) EXPECT_EQ(evaluation_sentence(score), text);

  MoveAssessment a;
  a.best_score = cp(30);
  a.after = cp(-170);
  a.verdict = Verdict::Mistake;
  EXPECT_EQ(verdict_sentence(a, "bishop takes f7, check"),
            "A mistake: it loses about two pawns. Better was bishop takes f7, check.");
  a.best_score = mate(2), a.after = cp(150), a.verdict = Verdict::Blunder;
  EXPECT_EQ(verdict_sentence(a, "queen h7"), "A blunder: it misses a mate in 2 moves. Better was queen h7.");
  a.best_score = cp(0), a.after = mate(-1);
  EXPECT_EQ(verdict_sentence(a, std::nullopt), "A blunder: it allows a mate in 1 move.");
  a.best_score = cp(10), a.after = cp(-100), a.verdict = Verdict::Inaccuracy;
  EXPECT_EQ(verdict_sentence(a, std::nullopt), "An inaccuracy: it loses about one pawn.");
  a.verdict = Verdict::Good;
  EXPECT_EQ(verdict_sentence(a, std::nullopt), "A good move.");
  a.verdict = Verdict::Best;
  EXPECT_EQ(verdict_sentence(a, std::nullopt), "The best move.");

  EXPECT_EQ(hint_sentence("knight from g1 to f3"), "Hint: knight from g1 to f3.");
  EXPECT_EQ(analysing_sentence(23, 61), "Analysing move 23 of 61.");
}

TEST(AnalysisTexts, TheSummaryInItsForms) {
  struct Case {
    ErrorCount player, opponent;
    bool online;
    const char* want;
  };
  const Case cases[] = {
      {{2, 1}, {0, 0}, false, "You made 2 mistakes and 1 blunder. The computer made none."},
      {{0, 0}, {0, 0}, false, "You made no mistakes or blunders. The computer made none."},
      {{1, 0}, {0, 3}, false, "You made 1 mistake. The computer made 3 blunders."},
      {{0, 1}, {1, 1}, true, "You made 1 blunder. Your friend made 1 mistake and 1 blunder."},
      {{0, 0}, {0, 0}, true, "You made no mistakes or blunders. Your friend made none."},
  };
  for (const Case& c : cases) EXPECT_EQ(summary_sentence(c.player, c.opponent, c.online), c.want);
}

// 1.e4 e5 2.Qg4 d6 3.Nc3?? Bxg4: the queen left where the bishop takes it.
const std::vector<const char*> HANGING_QUEEN = {"e2e4", "e7e5", "d1g4", "d7d6", "b1c3", "c8g4"};

// A hand-made review of a game: the scores and best moves of its positions.
GameAnalysis analysis_of(const Board& game, const std::vector<std::pair<EngineScore, const char*>>& scores) {
  GameAnalysis a;
  const std::vector<Board> positions = positions_of(game);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    PositionVerdict p{positions[i].position().key(), scores[i].first, std::nullopt};
    if (scores[i].second) p.best = positions[i].parse_uci(scores[i].second);
    a.positions.push_back(p);
  }
  return a;
}

struct Reviewed : ::testing::Test {
  SharedState s;
  Recorder out;
  void SetUp() override {
    start_game(s, {"offline", true, "standard", played(HANGING_QUEEN)});
    // For the side to move in each position; after 3.Nc3 black wins the queen.
    s.analysis = analysis_of(s.board, {{cp(30), "e2e4"},
                                       {cp(-20), "e7e5"},
                                       {cp(-10), "g1f3"},
                                       {cp(-60), "b8c6"},
                                       {cp(40), "g4g3"},
                                       {cp(850), "c8g4"},
                                       {cp(-870), nullptr}});
  }
  std::vector<std::string> key(void (*step)(SharedState&, Effects&)) {
    out.clear();
    step(s, out);
    return out.said;
  }
  std::vector<std::string> to(bool forward) {
    out.clear();
    to_mistake(s, forward, out);
    return out.said;
  }
};

using Texts = std::vector<std::string>;

TEST_F(Reviewed, StepsAddTheVerdictInEitherMoveStyle) {
  EXPECT_EQ(key(step_back),
            Texts{"Move 3, white: knight from b1 to c3. A blunder: it loses about nine pawns. Better was queen from "
                  "g4 to g3. You are worse by about eight and a half pawns."});
  EXPECT_EQ(key(step_forward),
            (Texts{"Move 3, black: bishop from c8 to g4, capturing a queen. The best move. You are worse by about "
                   "eight and a half pawns.",
                   "This is the present position."}));
  s.options.move_style = MoveStyle::ShortAlgebraic;
  EXPECT_EQ(key(step_back), Texts{"Move 3, white: knight c3. A blunder: it loses about nine pawns. Better was queen "
                                  "g3. You are worse by about eight and a half pawns."});
  // The opening move: the engine's own, equal after it.
  key(to_start);
  EXPECT_EQ(key(step_forward), Texts{"Move 1, white: pawn e4. The best move. The position is about equal."});
}

// The exported game carries the review: the score after every move from
// white's side, the verdict and the better move of a weak one, and a hint.
TEST_F(Reviewed, TheExportedGameCarriesTheReviewAndTheHints) {
  Board before;
  for (const char* uci : HANGING_QUEEN) {
    const chess::Move m = *before.parse_uci(uci);
    s.move_records.push_back(record_move(before, m));
    before.push(m);
  }
  s.hints_at = {2};  // asked before the queen's move
  std::string pgn = chess::pgn::write_game(game_as_pgn(s, {2027, 1, 3}));
  std::replace(pgn.begin(), pgn.end(), '\n', ' ');  // the movetext's lines, as one
  for (const char* part :
       {"1. e4 {[%eval 0.20]} 1... e5 {[%eval -0.10]}", "2. Qg4 {Hint used before this move. [%eval 0.60]}",
        "3. Nc3 {[%eval -8.50] Blunder. Qg3 was better.}", "Bxg4 {[%eval -8.70]}"})
    EXPECT_NE(pgn.find(part), std::string::npos) << part << " in\n" << pgn;
  // Not reviewed: the moves alone.
  s.analysis.reset();
  s.hints_at.clear();
  EXPECT_EQ(chess::pgn::write_game(game_as_pgn(s, {2027, 1, 3})).find('{'), std::string::npos);
}

TEST_F(Reviewed, ControlDownAndUpVisitTheMistakesOfEitherSide) {
  EXPECT_EQ(to(true), Texts{"There are no more mistakes."});  // in the present, none lies ahead
  const Texts blunder = {
      "Move 3, white: knight from b1 to c3. A blunder: it loses about nine pawns. Better was "
      "queen from g4 to g3. You are worse by about eight and a half pawns."};
  EXPECT_EQ(to(false), blunder);
  EXPECT_EQ(looked_at(s), 5u);
  EXPECT_EQ(to(false), Texts{"There are no earlier mistakes."});
  EXPECT_EQ(looked_at(s), 5u);  // where it was
  key(to_start);
  EXPECT_EQ(to(true), blunder);
  EXPECT_EQ(to(true), Texts{"There are no more mistakes."});
  EXPECT_EQ(review_summary(s), "You made 1 blunder. The computer made none.");
}

TEST_F(Reviewed, AMoveTakenBackAndReplacedHasNoVerdict) {
  // The same game up to 2...d6, then 3.Qg3: the analysis holds no such move.
  SharedState other;
  start_game(other, {"offline", true, "standard", played({"e2e4", "e7e5", "d1g4", "d7d6", "g4g3"})});
  other.analysis = s.analysis;
  EXPECT_TRUE(reviewed_move(other, 3));
  EXPECT_FALSE(reviewed_move(other, 4));
  EXPECT_FALSE(reviewed_move(other, 5));
  ASSERT_TRUE(reviewed_move(s, 4));
  EXPECT_EQ(reviewed_move(s, 4)->verdict, Verdict::Blunder);
  // The score after it as a PGN comment has it, for white: black is winning.
  EXPECT_EQ(reviewed_move(s, 4)->after_for_white(), cp(-850));
  EXPECT_EQ(reviewed_move(s, 5)->after_for_white(), cp(-870));
  // Without a review nothing is judged, and Ctrl+Down says so.
  s.analysis.reset();
  EXPECT_FALSE(reviewed_move(s, 4));
  EXPECT_EQ(to(true), Texts{"This game has not been reviewed. Choose Review this game. in the game menu."});
}

// A mate given is worth as much as the mate in one the engine saw, also
// when the engine named another move: the mated side's "mate in 0" is the
// mover's win, not its loss.
TEST(MateVerdict, AMateGivenIsNoLoss) {
  SharedState s;
  start_game(s, {"offline", false, "standard", played({"f2f3", "e7e5", "g2g4", "d8h4"})});
  s.analysis = analysis_of(
      s.board, {{cp(20), "e2e4"}, {cp(-40), "e7e5"}, {cp(-60), "e2e4"}, {mate(1), "f8c5"}, {mate(0), nullptr}});
  ASSERT_TRUE(reviewed_move(s, 3));
  EXPECT_EQ(reviewed_move(s, 3)->verdict, Verdict::Good);
  EXPECT_EQ(reviewed_move(s, 2)->verdict, Verdict::Blunder);
  EXPECT_EQ(review_summary(s), "You made no mistakes or blunders. The computer made 1 blunder.");
}

TEST(Hints, CountedOncePerMoveAndRefusedOnline) {
  SharedState s;
  start_game(s, {"offline", true, "standard", Board()});
  EXPECT_EQ(question_refusal(s, true), std::nullopt);
  record_hint(s);
  record_hint(s);  // the same move: one hint
  s.board = played({"e2e4", "e7e5"});
  record_hint(s);
  EXPECT_EQ(hints_used(s), 2);
  EXPECT_TRUE(hint_before_move(s, 0));
  EXPECT_FALSE(hint_before_move(s, 1));
  EXPECT_TRUE(hint_before_move(s, 2));
  // The computer's turn: a hint waits for the player's; the score is given.
  s.board = played({"e2e4"});
  EXPECT_EQ(question_refusal(s, true), "It is not your turn.");
  EXPECT_EQ(question_refusal(s, false), std::nullopt);
  // A new game starts without hints.
  start_game(s, {"online", true, "standard", Board()});
  EXPECT_EQ(hints_used(s), 0);
  EXPECT_EQ(question_refusal(s, true), "Hints are not available in online games.");
  EXPECT_EQ(question_refusal(s, false), "Hints are not available in online games.");
}

TEST(ReviewProgress, SaidEveryTenMovesAndOnRequest) {
  // 25 full moves of knights going back and forth, white's and black's.
  Board game;
  const char* shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
  for (int i = 0; i < 50; ++i) game.push(*game.parse_uci(shuffle[i % 4]));
  ReviewProgress progress(game);
  EXPECT_EQ(progress.positions(), 51u);
  EXPECT_EQ(progress.now(0), "Analysing move 1 of 25.");
  std::vector<std::string> heard;
  for (std::size_t done = 0; done <= 51; ++done)
    if (auto news = progress.news(done)) heard.push_back(*news);
  EXPECT_EQ(heard, (Texts{"Analysing move 10 of 25.", "Analysing move 20 of 25."}));
  EXPECT_EQ(progress.now(39), "Analysing move 20 of 25.");
}

// The analysis of a real game, waited for.
GameAnalysis analysed(const Board& game, const std::vector<EngineRecord>& engines, std::string* engine,
                      GameAnalysis known = {}) {
  GameAnalyser analyser(
      positions_of(game), std::chrono::milliseconds(200), engines, [] {}, std::move(known));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!analyser.finished() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(analyser.finished());
  *engine = analyser.engine_name();
  return analyser.result();
}

std::vector<EngineRecord> installed() { return find_installed_engines("", engine_folders()); }

struct RealAnalysis : ::testing::TestWithParam<const char*> {};

TEST_P(RealAnalysis, FindsTheHangingQueenAndNamesTheBetterMove) {
  const std::string wanted = GetParam();
  std::vector<EngineRecord> engines;
  if (wanted == "Stockfish") engines = installed();
  ASSERT_TRUE(wanted != "Stockfish" || !analysis_engines_for(Board(), engines).empty())
      << "Debian's stockfish is not installed (scripts/install-deps.sh test installs it)";
  SharedState s;
  start_game(s, {"offline", true, "standard", played(HANGING_QUEEN)});
  std::string engine;
  s.analysis = analysed(s.board, engines, &engine);
  EXPECT_EQ(engine, wanted);
  ASSERT_EQ(s.analysis->positions.size(), HANGING_QUEEN.size() + 1);
  for (std::size_t i = 0; i < HANGING_QUEEN.size(); ++i) {
    const PositionVerdict& p = s.analysis->positions[i];
    ASSERT_TRUE(p.best) << i;
    EXPECT_TRUE(Board(s.board.position_before(i)).is_legal(*p.best)) << i;
  }
  const std::optional<MoveAssessment> nc3 = reviewed_move(s, 4);
  ASSERT_TRUE(nc3);
  EXPECT_EQ(nc3->verdict, Verdict::Blunder);
  ASSERT_TRUE(nc3->better);
  EXPECT_EQ(chess::type_of(s.board.position_before(4).piece_at(nc3->better->from())), chess::QUEEN);
  EXPECT_LE(reviewed_move(s, 5)->verdict, Verdict::Good);  // taking the queen
  EXPECT_EQ(count_errors(*s.analysis, s.board, chess::BLACK), (ErrorCount{0, 0}));
  s.looking_at.reset();
  Recorder out;
  to_mistake(s, false, out);
  ASSERT_EQ(out.said.size(), 1u);
  EXPECT_EQ(out.said[0].rfind("Move 3, white: knight from b1 to c3. A blunder: it loses about ", 0), 0u) << out.said[0];
  EXPECT_NE(out.said[0].find(" Better was queen from g4 to "), std::string::npos) << out.said[0];
}

// Debian's engines are Linux programs: under wine the built-in search alone.
#ifdef _WIN32
INSTANTIATE_TEST_SUITE_P(Engines, RealAnalysis, ::testing::Values("the built-in search"),
                         [](const auto&) { return std::string("Builtin"); });
#else
INSTANTIATE_TEST_SUITE_P(Engines, RealAnalysis, ::testing::Values("the built-in search", "Stockfish"),
                         [](const auto& info) { return std::string(info.param)[0] == 'S' ? "Stockfish" : "Builtin"; });

TEST(RealAnalysis, EachVariantGetsTheEngineThatPlaysIt) {
  const std::vector<EngineRecord> engines = installed();
  ASSERT_EQ(engines.size(), 2u) << "stockfish and fairy-stockfish are not both installed";
  const std::pair<Board, const char*> cases[] = {
      {Board(), "Stockfish"},
      {Board::chess960(100), "Stockfish"},
      {Board(chess::Variant::Crazyhouse), "Fairy-Stockfish"},
      {Board(chess::Variant::Horde), "Fairy-Stockfish"},
      {Board(chess::Variant::Atomic), "the built-in search"},  // Debian's Fairy-Stockfish has no atomic
  };
  for (const auto& [board, name] : cases) EXPECT_EQ(best_search_for(board, engines)->name(), name);
  EXPECT_EQ(best_search_for(Board(), {})->name(), "the built-in search");
}
#endif

// Reviewed again, a game keeps what was found of the positions it still has.
TEST(RealAnalysis, APositionAlreadyKnownIsNotSearchedAgain) {
  const Board earlier = played({"e2e4", "c7c5"});
  const GameAnalysis known = analysis_of(earlier, {{cp(1234), "d2d4"}, {cp(-4321), "g1f3"}, {cp(555), "g8f6"}});
  const Board game = played({"e2e4", "e7e5"});  // the same game up to its last position
  std::string engine;
  const GameAnalysis a = analysed(game, {}, &engine, known);
  ASSERT_EQ(a.positions.size(), 3u);
  EXPECT_EQ(a.positions[0].score, cp(1234));
  EXPECT_EQ(a.positions[1].score, cp(-4321));
  EXPECT_EQ(a.positions[2].key, game.position().key());
  EXPECT_NE(a.positions[2].score, cp(555));
  ASSERT_TRUE(a.positions[2].best);
  EXPECT_TRUE(game.is_legal(*a.positions[2].best));
  EXPECT_EQ(engine, "the built-in search");
}

TEST(RealAnalysis, AGameOverIsScoredWithoutASearchAndStoppingEndsTheWorker) {
  // Fool's mate: the last position is mate, white to move.
  const Board mated = played({"f2f3", "e7e5", "g2g4", "d8h4"});
  std::string engine;
  const GameAnalysis a = analysed(mated, {}, &engine);
  ASSERT_EQ(a.positions.size(), 5u);
  EXPECT_EQ(a.positions.back().score, mate(0));
  EXPECT_FALSE(a.positions.back().best);
  // Black's mating move is the search's own, and worth a mate.
  SharedState s;
  start_game(s, {"offline", true, "standard", mated});
  s.analysis = a;
  EXPECT_EQ(reviewed_move(s, 3)->verdict, Verdict::Best);
  EXPECT_EQ(reviewed_move(s, 2)->verdict, Verdict::Blunder);  // 2.g4 allowed it
  // A long analysis stopped at once.
  Board long_game;
  const char* shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
  for (int i = 0; i < 40; ++i) long_game.push(*long_game.parse_uci(shuffle[i % 4]));
  const auto started = std::chrono::steady_clock::now();
  GameAnalyser analyser(positions_of(long_game), std::chrono::milliseconds(200), installed(), [] {});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  analyser.stop();
  EXPECT_FALSE(analyser.finished());
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

}  // namespace
