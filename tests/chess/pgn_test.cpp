// PGN: the writer's exact form (tag order, escaping, move numbers after a
// comment, placements), the reader on a table of malformed games, variations
// and NAGs, several games in a text, sample files in the forms a server and an
// older annotated file have, the tags-only summary, and the variant names.
#include "chess/pgn.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "chess/pgn_lexer.h"
#include "test_boards.h"

using namespace chess;
using namespace chess::pgn;

namespace {

// Binary mode keeps carriage returns as they are in the file, which the test of Windows line ends
// needs. A missing file fails the test but still returns an empty text, so the caller's own checks
// run on.
std::string sample(const char* name) {
  std::ifstream in(std::string(VELKARO_TEST_DATA) + "/pgn/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text is read against the given board, so the board must already stand where the move is
// played. A helper that returns a value cannot use ASSERT, so a bad text is reported and a null
// move handed back.
Move uci(const Board& b, const char* text) {
  auto m = b.parse_uci(text);
  EXPECT_TRUE(m) << text << " in " << b.fen();
  return m.value_or(Move());
}

// A game of UCI moves from the variant's start.
Game game_of(Variant v, std::initializer_list<const char*> moves) {
  Game g;
  g.start = Position::start(v);
  Board b(g.start);
  for (const char* text : moves) {
    g.steps.push_back(Step::of(uci(b, text)));
    // Each text is parsed in the position the earlier moves led to, so the board has to follow
    // step by step.
    b.push(g.steps.back().move);
  }
  return g;
}

// Any count other than one fails the test; with no game at all an empty one is returned, so that
// callers never index an empty list.
ReadGame read_one(std::string_view text) {
  std::vector<ReadGame> games = read_games(text);
  EXPECT_EQ(games.size(), 1u) << text;
  return games.empty() ? ReadGame() : games[0];
}

}  // namespace

TEST(PgnWriter, WritesTagsInTheirOrderEscapedThenTheMovesNumbered) {
  Game g = game_of(Variant::Standard, {"e2e4", "e7e5", "g1f3"});
  // 298000 milliseconds are 4 minutes 58 seconds. The comment stands between White's move and
  // Black's, which is why the expected text repeats the number as "1... e5".
  g.steps[0].comment = clock_comment(298000);
  g.result = "1-0";
  // The tags are given out of order on purpose. Round is missing and comes out as "?", the name
  // with a space in it is dropped, and the FEN tag vanishes because the game begins from the
  // ordinary start.
  g.tags = {{"Annotator", "Velkaro"},   {"TimeControl", time_control_value(300, 3)},
            {"Black", "C:\\games"},     {"White", "Ann \"the rook\" Lee"},
            {"Termination", "Normal"},  {"Date", date_value(2027, 1, 3)},
            {"Site", "Velkaro"},        {"Event", "Casual game"},
            {"Result", "0-1"},           // the game's result wins
            {"FEN", "8/8/8/8/8/8/8/8"},  // the start position's own wins
            {"Bad name", "x"}};
  EXPECT_EQ(write_game(g),
            "[Event \"Casual game\"]\n"
            "[Site \"Velkaro\"]\n"
            "[Date \"2027.01.03\"]\n"
            "[Round \"?\"]\n"
            "[White \"Ann \\\"the rook\\\" Lee\"]\n"
            "[Black \"C:\\\\games\"]\n"
            "[Result \"1-0\"]\n"
            "[Termination \"Normal\"]\n"
            "[Variant \"Standard\"]\n"
            "[TimeControl \"300+3\"]\n"
            "[Annotator \"Velkaro\"]\n"
            "\n"
            "1. e4 {[%clk 0:04:58]} 1... e5 2. Nf3 1-0\n"
            "\n");
  // Reading back must undo the escapes: each \" becomes a plain quote and each doubled backslash a
  // single one.
  const ReadGame back = read_one(write_game(g));
  EXPECT_EQ(tag_value(back.game.tags, "White"), "Ann \"the rook\" Lee");
  EXPECT_EQ(tag_value(back.game.tags, "Black"), "C:\\games");
}

TEST(PgnWriter, GivesTheStartPositionWhereAnotherProgramCouldNotKnowIt) {
  struct Case {
    Position start;
    const char* variant;
    // Whether SetUp and FEN tags are expected. Chess960 number 518 needs them although its pieces
    // stand as in the classical game, since the variant's name alone does not tell which of the
    // 960 set-ups is meant.
    bool setup;
  } cases[] = {
      {Position::start(Variant::Standard), "Standard", false},
      {Position::start(Variant::Crazyhouse), "Crazyhouse", false},
      {Position::start(Variant::Suicide), "Suicide", false},
      {Position::start(Variant::ThreeCheck), "Three-check", false},
      {Position::start(Variant::KingOfTheHill), "King of the Hill", false},
      {Position::start(Variant::Atomic), "Atomic", false},
      {Position::start(Variant::Horde), "Horde", true},
      {Position::start(Variant::RacingKings), "Racing Kings", true},
      {Position::chess960(518), "Chess960", true},
      {*Position::from_fen("4k3/8/8/8/8/8/8/4K2R w K - 0 1", Variant::Standard), "Standard", true},
  };
  for (const Case& c : cases) {
    Game g;
    g.start = c.start;
    const std::string text = write_game(g);
    EXPECT_NE(text.find(std::string("[Variant \"") + c.variant + "\"]\n"), std::string::npos) << text;
    // Comparing the search result with the flag checks both directions: a needed FEN that is
    // missing fails, and so does one written without need. The two tags must also stand on
    // neighbouring lines.
    EXPECT_EQ(text.find("[SetUp \"1\"]\n[FEN \"" + c.start.fen() + "\"]\n") != std::string::npos, c.setup) << text;
    EXPECT_EQ(read_one(text).game.start.fen(), c.start.fen());
  }
}

TEST(PgnWriter, WritesAPlacementAsTheCommentOfThePositionAfterIt) {
  Board b(Variant::Crazyhouse);
  Game g;
  g.start = b.position();
  // After 1. e4 d5 2. exd5 Qxd5 each side has taken one pawn, so each pocket holds exactly the
  // pawn that is placed below.
  for (const char* m : {"e2e4", "d7d5", "e4d5", "d8d5"}) {
    g.steps.push_back(Step::of(uci(b, m)));
    b.push(g.steps.back().move);
  }
  // White puts the pawn it took on e3 before its move; black one on c6.
  ASSERT_TRUE(b.drop_at(parse_square("e3"), make_piece(WHITE, PAWN)));
  // Taken after the drop and before the move, so White is still to move in it. This is the
  // position the placement's comment has to give.
  const std::string white_placed = b.fen();
  g.steps.push_back(Step::placed(make_piece(WHITE, PAWN), parse_square("e3"), "first"));
  g.steps.push_back(Step::of(uci(b, "b1c3")));
  b.push(g.steps.back().move);
  ASSERT_TRUE(b.drop_at(parse_square("c6"), make_piece(BLACK, PAWN)));
  // No remark this time, so only the placement's own comment is expected, while White's "first"
  // follows its placement in separate braces.
  g.steps.push_back(Step::placed(make_piece(BLACK, PAWN), parse_square("c6")));
  g.steps.push_back(Step::of(uci(b, "d5a5")));
  b.push(g.steps.back().move);

  const std::string text = write_game(g);
  // The placement's comment holds a whole FEN and does not fit on one line with the moves before
  // it, so the search goes through words_of instead of the raw text.
  EXPECT_NE(words_of(text).find("2. exd5 Qxd5 {placed P@e3: " + white_placed + "} {first} 3. Nc3 {placed p@c6: "),
            std::string::npos)
      << text;
  // Black's placement comes between the two moves of turn 3, so the number is written again before
  // Qa5.
  EXPECT_NE(words_of(text).find("} 3... Qa5 *"), std::string::npos) << text;
  const ReadGame back = read_one(text);
  ASSERT_FALSE(back.failure) << failure_text(back);
  EXPECT_EQ(back.game.steps, g.steps);
  EXPECT_EQ(back.last.fen(), b.fen());
  // The reader's last position and a separate replay of its steps must both reach the board built
  // by hand.
  EXPECT_EQ(replay(back.game)->fen(), b.fen());
}

TEST(PgnWriter, WritesACommentHoldingABraceToTheEndsOfItsLines) {
  Game g = game_of(Variant::Standard, {"e2e4", "e7e5"});
  // A closing brace would end a brace comment early, so the writer has to use the semicolon form,
  // which runs to the end of its line. The next move must therefore start on a new line.
  std::string remark = "a } b";
  // The remark grows to 205 characters: 5 for its beginning, 60 for word0 to word9 and 140 for
  // word10 to word29. It cannot fit on one line.
  for (int i = 0; i < 30; ++i) remark += " word" + std::to_string(i);
  g.steps[0].comment = remark;
  const std::string text = write_game(g);
  EXPECT_NE(text.find("\n1. e4\n;a } b word0 word1 "), std::string::npos) << text;
  EXPECT_NE(text.find("\n;word"), std::string::npos) << text;  // broken over two lines
  EXPECT_NE(text.find("\n1... e5 *\n"), std::string::npos) << text;
  const ReadGame back = read_one(text);
  ASSERT_FALSE(back.failure) << failure_text(back);
  // Equal steps mean that the reader joined the broken lines with single spaces into the one
  // remark that was written.
  EXPECT_EQ(back.game.steps, g.steps);
}

TEST(PgnWriter, StopsAtAStepThePositionCannotTake) {
  Game g = game_of(Variant::Standard, {"e2e4"});
  // Built directly because parse_uci would not give an illegal move. After 1. e4 it is Black's
  // turn, so White's pawn cannot go on to e6.
  g.steps.push_back(Step::of(Move::make(parse_square("e4"), parse_square("e6"))));
  g.result = "1-0";
  std::string why;
  const std::string text = write_game(g, &why);
  EXPECT_EQ(why, "the move e4e6 is not allowed here");
  EXPECT_NE(text.find("1. e4 {the record stops here: the move e4e6 is not allowed here} *\n"), std::string::npos);
  // The record is incomplete, so the claimed 1-0 is replaced by "*" in the tag as well as at the
  // end of the moves.
  EXPECT_NE(text.find("[Result \"*\"]"), std::string::npos);
}

TEST(PgnValues, DatesTimeControlsClocksAndResults) {
  EXPECT_EQ(date_value(2027, 1, 3), "2027.01.03");
  // A zero month or day means unknown and is written as question marks.
  EXPECT_EQ(date_value(1998, 0, 0), "1998.??.??");
  EXPECT_EQ(time_control_value(300, 3), "300+3");
  EXPECT_EQ(clock_comment(252000), "[%clk 0:04:12]");
  // 3723999 milliseconds are 1 hour, 2 minutes and 3.999 seconds; the writer drops the fraction
  // and does not round up to 4.
  EXPECT_EQ(clock_comment(3723999), "[%clk 1:02:03]");
  EXPECT_EQ(clock_in_comment("[%eval 0.2] [%clk 0:04:12]"), 252000);
  // The reader, unlike the writer, keeps tenths: 5.3 seconds give 5300.
  EXPECT_EQ(clock_in_comment("[%clk 0:00:05.3]"), 5300);
  // Minutes above 59 are refused, not carried over into the hours.
  EXPECT_EQ(clock_in_comment("[%clk 0:61:00]"), std::nullopt);
  EXPECT_EQ(clock_in_comment("no clock"), std::nullopt);
  EXPECT_EQ(result_text({Winner::White, EndReason::Checkmate}), "1-0");
  EXPECT_EQ(result_text({Winner::Black, EndReason::KingExploded}), "0-1");
  EXPECT_EQ(result_text({Winner::None, EndReason::Repetition}), "1/2-1/2");
  // A draw has no winner either, so the reason must be what tells a finished game from one still
  // open.
  EXPECT_EQ(result_text({}), "*");
}

TEST(PgnReader, KeepsCommentsAndClocksAndSkipsVariationsAndNags) {
  // Covers a nested variation, numbered NAGs, marks glued to a move or standing alone, and both
  // kinds of comment. None of these may change which moves are played.
  const ReadGame g = read_one(
      "[Event \"x\"]\n\n{Before the first move.} 1. e4 $1 {[%clk 0:04:58]} {and more} e5!? (1... c5 (1... e6 2. d4)\n"
      "2. Nf3 {inside a variation}) 2. Nf3 !! ; to the end of the line\n2... Nc6 $14 3. Bb5 a6?? 1/2-1/2");
  ASSERT_FALSE(g.failure) << failure_text(g);
  // A comment before the first move has no step to belong to, so the game itself keeps it.
  EXPECT_EQ(g.game.comment, "Before the first move.");
  ASSERT_EQ(g.game.steps.size(), 6u);
  // Two comments after the same move are joined with one space; the NAG between the move and the
  // first of them leaves no trace.
  EXPECT_EQ(g.game.steps[0].comment, "[%clk 0:04:58] and more");
  EXPECT_EQ(clock_in_comment(g.game.steps[0].comment), 298000);
  // The variation after 1... e5 holds a comment of its own, which must not leak into the main
  // line's step.
  EXPECT_EQ(g.game.steps[1].comment, "");
  EXPECT_EQ(g.game.steps[2].comment, "to the end of the line");
  EXPECT_EQ(g.last.fen(), "r1bqkbnr/1ppp1ppp/p1n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 0 4");
  EXPECT_EQ(g.game.result, "1/2-1/2");
}

TEST(PgnReader, RefusesMalformedGamesSayingWhereAndWhy) {
  // Put before the moves of a row, this makes the game crazyhouse, where drops and placements are
  // allowed.
  const std::string cz = "[Variant \"Crazyhouse\"]\n\n";
  struct Case {
    std::string text;
    // Number and side belong to the move that was due when the fault was met: "1. e4 e5" without a
    // result fails at move 2 for White.
    int move_number;  // 0: in the tags
    Color side;
    // Empty where the fault is not tied to one written move, as with an unclosed comment or a bad
    // tag.
    const char* token;
    // Only the beginning is compared, because the reason for a bad FEN goes on with the position
    // parser's own message.
    const char* reason;
  } cases[] = {
      {"1. e4 e5 2. Nf6 *", 2, WHITE, "Nf6", "no knight can move to f6 here"},
      {"1. e4 e5 2. Pf4 *", 2, WHITE, "Pf4", "this is not a move in standard algebraic notation"},
      {"1. e4 e5 2. f4 Nc6 3. fe5 *", 3, WHITE, "fe5", "this is not a move in standard algebraic notation"},
      {"1. d4 d5 2. Nf3 Nf6 3. Nd2 *", 3, WHITE, "Nd2", "more than one knight can move to d2"},
      {"1. e4 d5 2. Qh5 Nf6 3. Qd5 *", 3, WHITE, "Qd5", "it takes a piece but is not written as a capture"},
      {"1. Nxf3 *", 1, WHITE, "Nxf3", "it is written as a capture but takes nothing"},
      {"[FEN \"7k/P7/8/8/8/8/8/K7 w - - 0 1\"]\n\n1. a8 *", 1, WHITE, "a8",
       "a pawn reaching the last rank must say what it becomes"},
      {"[FEN \"7k/P7/8/8/8/8/8/K7 w - - 0 1\"]\n\n1. a8Q *", 1, WHITE, "a8Q",
       "this is not a move in standard algebraic notation"},
      {"1. O-O *", 1, WHITE, "O-O", "castling on the king's side is not allowed here"},
      {"1. e4 e5 2. O-O-O *", 2, WHITE, "O-O-O", "castling on the queen's side is not allowed here"},
      {"1. N@f3 *", 1, WHITE, "N@f3", "this variant has no drops"},
      {cz + "1. N@f3 *", 1, WHITE, "N@f3", "the pocket holds no knight"},
      {cz + "1. e4 d5 2. exd5 Nf6 3. P@g8 *", 3, WHITE, "P@g8", "a pawn cannot be dropped on g8"},
      {"1. f3 e5 2. g4 Qh4# 3. a3 0-1", 3, WHITE, "a3", "the game is over: no move can follow"},
      {"1. e4 {unclosed 1-0", 1, BLACK, "", "a comment is never closed"},
      {"1. e4 e5 (1... c5 2. Nf3 *", 2, WHITE, "", "a variation is never closed"},
      {"1. e4 ) e5 *", 1, BLACK, ")", "a variation is closed that was never opened"},
      {"1. e4 e5", 2, WHITE, "", "the game has no result at its end"},
      {"1. e4 <e5> *", 1, BLACK, "", "a character that has no place in a game's text"},
      {"1. e4 \"e5\" *", 1, BLACK, "", "a tag's part is found among the moves"},
      {"[Event \"unclosed]\n\n1. e4 *", 0, WHITE, "", "a tag value is not closed on its line"},
      {"[Event x]\n\n1. e4 *", 0, WHITE, "", "a tag is not written as [Name \"value\"]"},
      {"[Variant \"Shogi\"]\n\n1. e4 *", 0, WHITE, "", "the variant Shogi is not one this game plays"},
      {"[Variant \"Antichess\"]\n\n1. e4 *", 0, WHITE, "",
       "Antichess is not played here: its stalemate goes to the stalemated side, suicide's to the side with fewer "
       "pieces"},
      {"[Variant \"Chess960\"]\n\n1. e4 *", 0, WHITE, "", "a Chess960 game must give its start position in a FEN tag"},
      {"[SetUp \"1\"]\n[FEN \"8/8/8 w - - 0 1\"]\n\n1. e4 *", 0, WHITE, "", "the FEN tag does not give a position: "},
      {cz + "1. e4 {placed n@c6: rnbqkbnr/pppppppp/2n5/8/4P3/8/PPPP1PPP/RNBQKBNR[] b KQkq - 0 1} *", 1, BLACK,
       "placed n@c6: rnbqkbnr/pppppppp/2n5/8/4P3/8/PPPP1PPP/RNBQKBNR[] b KQkq - 0 1",
       "the pocket does not hold the piece placed"},
      {cz + "1. e4 d5 2. exd5 Qxd5 {placed P@e3: 8/8/8/8/8/8/8/8[] w - - 0 3} *", 3, WHITE,
       "placed P@e3: 8/8/8/8/8/8/8/8[] w - - 0 3", "the position after the placement is not the one its comment gives"},
      {cz + "1. e4 d5 2. exd5 Qxd5 {placed P@d8: x} *", 3, WHITE, "placed P@d8: x",
       "a pawn cannot be placed on the first or last rank"},
  };
  // Some rows depend on the order of the checks. P@d8 comes with the text "x" in place of a
  // position, and the reason is still the rank, so the square is judged before the position is
  // compared.
  for (const Case& c : cases) {
    const ReadGame g = read_one(c.text);
    // Fatal, because the lines below look inside the failure; the rows after a game that reads
    // without one are then not tried.
    ASSERT_TRUE(g.failure) << c.text;
    EXPECT_EQ(g.failure->move_number, c.move_number) << c.text;
    EXPECT_EQ(g.failure->side, c.side) << c.text;
    EXPECT_EQ(g.failure->token, c.token) << c.text;
    EXPECT_EQ(g.failure->reason.substr(0, std::string(c.reason).size()), c.reason) << c.text;
  }
}

TEST(PgnReader, OneBadGameLeavesTheOthersReadAndIsToldInWords) {
  const std::string text =
      "[Event \"first\"]\n\n1. e4 e5 1-0\n\n"
      "[Event \"second\"]\n[White \"A\"]\n\n1. e4 e5 2. Ke3 Nc6 0-1\n\n"
      "[Event \"third\"]\n\n1. d4 *\n";
  const std::vector<ReadGame> games = read_games(text);
  ASSERT_EQ(games.size(), 3u);
  EXPECT_FALSE(games[0].failure);
  ASSERT_TRUE(games[1].failure);
  // Games are indexed from 0 but told from 1, so index 1 is "Game 2".
  EXPECT_EQ(failure_text(games[1]), "Game 2, move 2 for white, Ke3: no king can move to e3 here.");
  EXPECT_EQ(games[1].game.steps.size(), 2u);  // what came before the fault
  // The reader still goes on to the end of a faulty game, so its result is known and the next game
  // starts in the right place.
  EXPECT_EQ(games[1].game.result, "0-1");
  EXPECT_FALSE(games[2].failure);
  EXPECT_EQ(tag_value(games[2].game.tags, "Event"), "third");
  EXPECT_EQ(games[2].index, 2u);
  // A game without a result still ends at the next game's tags.
  const std::vector<ReadGame> unfinished = read_games("1. e4\n[Event \"next\"]\n\n1. d4 *");
  ASSERT_EQ(unfinished.size(), 2u);
  // Without a token the words go straight from the side to the colon.
  EXPECT_EQ(failure_text(unfinished[0]), "Game 1, move 1 for black: the game has no result at its end.");
  EXPECT_FALSE(unfinished[1].failure);
  // Move number 0 is told as "in its tags" and names no side.
  EXPECT_EQ(failure_text(read_one("[Event x]\n\n*")), "Game 1, in its tags: a tag is not written as [Name \"value\"].");
  // Text with neither tags nor moves is no game at all, so it gives an empty list and no failure.
  EXPECT_TRUE(read_games("").empty());
  EXPECT_TRUE(read_games("\n{just a comment}\n% and an escape\n").empty());
}

TEST(PgnReader, ReadsAServersExportWithClocksEvaluationsAndVariations) {
  const std::vector<ReadGame> games = read_games(sample("server_export.pgn"));
  ASSERT_EQ(games.size(), 2u);
  const ReadGame& g = games[0];
  ASSERT_FALSE(g.failure) << failure_text(g);
  ASSERT_EQ(g.game.steps.size(), 14u);
  // A Board made from the last position knows nothing of the moves before it, which is enough to
  // recognise checkmate.
  EXPECT_EQ(Board(g.last).outcome(), (Outcome{Winner::Black, EndReason::Checkmate}));
  EXPECT_EQ(g.game.result, "0-1");
  // Steps count single moves from 0, so index 5 is Black's third move. The two bracketed commands
  // and the remark stay together as one comment.
  EXPECT_EQ(g.game.steps[5].comment, "[%eval 0.9] [%clk 0:02:55] Inaccuracy. Nf6 was best.");
  // The last of the 14 moves, with 2 minutes 44 seconds left.
  EXPECT_EQ(clock_in_comment(g.game.steps[13].comment), 164000);
  EXPECT_EQ(tag_value(g.game.tags, "Opening"), "Italian Game: Blackburne Shilling Gambit");
  EXPECT_EQ(tag_value(g.game.tags, "TimeControl"), "180+2");
  ASSERT_FALSE(games[1].failure) << failure_text(games[1]);
  EXPECT_EQ(games[1].game.steps.size(), 6u);
  EXPECT_EQ(games[1].game.result, "1/2-1/2");
}

TEST(PgnReader, ReadsAnOlderAnnotatedFileWithEscapesAndWindowsLineEnds) {
  const std::vector<ReadGame> games = read_games(sample("old_annotated.pgn"));
  ASSERT_EQ(games.size(), 2u);
  ASSERT_FALSE(games[0].failure) << failure_text(games[0]);
  // An odd count: White made the last move, the seventh, and gave mate with it.
  EXPECT_EQ(games[0].game.steps.size(), 13u);
  EXPECT_EQ(Board(games[0].last).outcome(), (Outcome{Winner::White, EndReason::Checkmate}));
  EXPECT_EQ(games[0].game.steps[5].comment, "the old trap");
  EXPECT_EQ(games[0].game.steps[12].comment, "Legall's mate, as it is told in every club.");
  // The quotes around the nickname are escaped in the file and plain once read.
  EXPECT_EQ(tag_value(games[0].game.tags, "Black"), "O'Neill, \"Bud\"");
  ASSERT_FALSE(games[1].failure) << failure_text(games[1]);
  EXPECT_EQ(Board(games[1].last).outcome(), (Outcome{Winner::Black, EndReason::Checkmate}));
}

TEST(PgnReader, ReadsEveryVariantByItsNameFromItsOwnStartOrItsFen) {
  const std::vector<ReadGame> games = read_games(sample("variants.pgn"));
  ASSERT_EQ(games.size(), 10u);
  for (const ReadGame& g : games)
    if (g.index != 8) {
      // Game 8 is the one meant to fail, in its tags as checked below; the other nine must read
      // without a fault.
      EXPECT_FALSE(g.failure) << failure_text(g);
    }
  // Crazyhouse: drops of both sides, the pockets kept, a comment to the line's end.
  EXPECT_EQ(games[0].last.fen(), "rn2kb1r/ppp2ppp/1q6/1P2p3/4N3/1N1b4/PPPPKPPP/R1B4R[QBNP] w kq - 1 13");
  EXPECT_EQ(games[0].game.steps.back().comment, "the bishop taken comes back with check");
  // Chess960 by Shredder-FEN and by X-FEN: the same game, castled.
  EXPECT_TRUE(games[1].last.is_chess960());
  EXPECT_EQ(games[1].last.fen(), games[2].last.fen());
  // The king on g1 shows that the castling move was carried out and not merely accepted.
  EXPECT_EQ(games[1].last.piece_at(parse_square("g1")), make_piece(WHITE, KING));
  EXPECT_EQ(Board(games[3].last).outcome(), (Outcome{Winner::White, EndReason::KingExploded}));
  EXPECT_EQ(Board(games[4].last).outcome(), (Outcome{Winner::White, EndReason::KingOnTheHill}));
  EXPECT_EQ(Board(games[5].last).outcome(), (Outcome{Winner::White, EndReason::ThreeChecks}));
  EXPECT_EQ(games[6].last.variant(), Variant::RacingKings);
  EXPECT_EQ(games[7].last.variant(), Variant::Horde);
  ASSERT_TRUE(games[8].failure);
  EXPECT_EQ(games[8].failure->move_number, 0);
  // The game after the faulty one is still read in full.
  EXPECT_EQ(games[9].last.variant(), Variant::Suicide);
  EXPECT_EQ(games[9].game.steps.size(), 3u);
}

TEST(PgnSummary, ListsTheTagsOfEveryGameWithoutPlayingItsMoves) {
  // Two games from each file and two written here make six. The last two are faulty in different
  // places: one in its moves, the other in its tags.
  const std::string text = sample("server_export.pgn") + sample("old_annotated.pgn") +
                           "[White \"Nobody\"]\n[Black \"Else\"]\n\n1. e4 e5 2. Ke3 *\n" +
                           "[Variant \"Shogi\"]\n\n1. P-76 *\n";
  const std::vector<Summary> list = read_summaries(text);
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(tag_value(list[0].tags, "White"), "tall_rook");
  EXPECT_EQ(tag_value(list[2].tags, "Black"), "O'Neill, \"Bud\"");
  EXPECT_EQ(tag_value(list[3].tags, "Result"), "0-1");
  EXPECT_EQ(tag_value(list[3].tags, "Date"), "1998.??.??");
  EXPECT_FALSE(list[4].failure);  // its illegal move is not looked at
  // The variant is named in the tags, so the fault shows without looking at the moves.
  EXPECT_EQ(list[5].failure, "the variant Shogi is not one this game plays");
  // Each game's bytes read on their own give the game read in the whole text.
  const std::vector<ReadGame> whole = read_games(text);
  // Fatal on a mismatch, because the loop uses each summary's index to look into this list.
  ASSERT_EQ(whole.size(), list.size());
  for (const Summary& s : list) {
    // The view points into the text above, which must stay alive and unchanged while its parts are
    // read.
    const std::vector<ReadGame> one = read_games(std::string_view(text).substr(s.begin, s.end - s.begin));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].game.tags, s.tags);
    EXPECT_EQ(one[0].game.steps, whole[s.index].game.steps);
    EXPECT_EQ(one[0].game.result, whole[s.index].game.result);
    // Only the presence of a failure is compared, not its words.
    EXPECT_EQ(one[0].failure.has_value(), whole[s.index].failure.has_value());
  }
  // The full reader does play the moves and finds the king's illegal step that the summary passed
  // over.
  EXPECT_TRUE(whole[4].failure);
}

TEST(PgnVariants, NamesAsTheMajorServerWritesThemAndSuicideIsNotAntichess) {
  for (int v = 0; v < VARIANT_NB; ++v) {
    // The name written for each variant must lead back to the same variant, and without the
    // Chess960 flag.
    const std::optional<NamedVariant> back = variant_named(variant_name(Variant(v), false));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->variant, Variant(v));
    EXPECT_FALSE(back->chess960);
  }
  // Chess960 is not a variant of its own here but the standard one with a flag, so the flag alone
  // changes the name.
  EXPECT_STREQ(variant_name(Variant::Standard, true), "Chess960");
  EXPECT_STREQ(variant_name(Variant::ThreeCheck, false), "Three-check");
  // Names are matched without regard to capitals.
  EXPECT_EQ(variant_named("king of the hill")->variant, Variant::KingOfTheHill);
  EXPECT_EQ(variant_named("From Position")->variant, Variant::Standard);
  EXPECT_FALSE(variant_named("Antichess"));
  // Why: stalemated with more pieces, the side to move loses our suicide,
  // where Antichess would give it the game.
  const Board stalemate = chess::testing_support::board("8/8/8/p7/P7/P7/8/8 w - - 0 1", Variant::Suicide);
  // White's pawns on a3 and a4 are blocked by the pawn on a5, so White cannot move. It has two
  // pieces against one, and the side with fewer wins.
  EXPECT_EQ(stalemate.outcome(), (Outcome{Winner::Black, EndReason::Stalemate}));
}
