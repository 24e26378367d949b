// The UCI conversation of velkaro-engine, driven line by line.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/uci_session.h"

namespace {

struct Conversation {
  std::ostringstream out;
  engine::UciSession session{out, 6};
  std::string say(std::initializer_list<const char*> lines) {
    out.str("");
    for (const char* line : lines) session.handle(line);
    return out.str();
  }
};

TEST(UciSession, Handshake) {
  Conversation c;
  std::string reply = c.say({"uci"});
  EXPECT_EQ(reply.rfind("id name Velkaro\n", 0), 0u);
  EXPECT_NE(reply.find("\nid author "), std::string::npos);
  EXPECT_NE(reply.find("option name UCI_Variant type combo default chess var chess var suicide var atomic "
                       "var kingofthehill var racingkings var horde var 3check var crazyhouse\n"),
            std::string::npos);
  EXPECT_NE(reply.find("option name UCI_Chess960 type check default false\n"), std::string::npos);
  EXPECT_EQ(reply.substr(reply.size() - 6), "uciok\n");
  EXPECT_EQ(c.say({"isready"}), "readyok\n");
  EXPECT_FALSE(c.session.handle("quit"));
  EXPECT_TRUE(c.session.handle("   "));
}

TEST(UciSession, PerftDivideInStockfishsForm) {
  Conversation c;
  std::string reply = c.say({"position startpos moves e2e4 e7e5", "go perft 2"});
  EXPECT_NE(reply.find("\ng1f3: 29\n"), std::string::npos);
  EXPECT_NE(reply.find("e1e2: 29\n"), std::string::npos);
  const std::string tail = "\n\nNodes searched: 835\n\n";
  ASSERT_GE(reply.size(), tail.size());
  EXPECT_EQ(reply.substr(reply.size() - tail.size()), tail);
  size_t lines = std::count(reply.begin(), reply.end(), ':');
  EXPECT_EQ(lines, 29u + 1u);  // one line per legal move, then the total
}

TEST(UciSession, VariantsAndChess960) {
  Conversation c;
  EXPECT_NE(c.say({"setoption name UCI_Variant value crazyhouse", "position startpos moves e2e4 d7d5 e4d5",
                   "go perft 1"}).find("Nodes searched: 28"), std::string::npos);
  EXPECT_NE(c.say({"d"}).find("[P]"), std::string::npos);
  // Castling is written king-onto-rook in Chess960.
  c.say({"setoption name UCI_Variant value chess", "setoption name uci_chess960 value true"});
  std::string reply = c.say({"position fen 1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1", "go perft 1"});
  EXPECT_NE(reply.find("g1h1: 1"), std::string::npos);
  EXPECT_NE(reply.find("g1b1: 1"), std::string::npos);
  c.say({"setoption name UCI_Chess960 value false", "ucinewgame"});
  EXPECT_NE(c.say({"d"}).find("Fen: rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), std::string::npos);
}

TEST(UciSession, GameOverMeansNoMoves) {
  Conversation c;
  c.say({"setoption name UCI_Variant value kingofthehill"});
  EXPECT_EQ(c.say({"position fen 8/8/8/3K4/8/8/8/k7 b - - 0 1", "go perft 3"}), "\nNodes searched: 0\n\n");
}

TEST(UciSession, BadInputGetsOneInfoLineAndChangesNothingElse) {
  Conversation c;
  c.say({"position startpos moves e2e4"});
  const std::string fen = c.session.position()->fen();
  struct {
    const char* line;
    const char* says;
  } cases[] = {
      {"go perft", "depth"},
      {"go perft 0", "depth"},
      {"go perft 99", "depth"},
      {"go perft x", "depth"},
      {"setoption name UCI_Variant value shogi", "unknown variant"},
      {"setoption name UCI_Chess960 value maybe", "true or false"},
      {"setoption name Hash value 16", "unknown option"},
      {"setoption", "name"},
      {"fly away", "unknown command"},
      {"\x01\x02\xff", "unknown command"},
  };
  for (const auto& k : cases) {
    std::string reply = c.say({k.line});
    EXPECT_EQ(reply.rfind("info string ", 0), 0u) << k.line;
    EXPECT_EQ(std::count(reply.begin(), reply.end(), '\n'), 1) << k.line << ": " << reply;
    EXPECT_NE(reply.find(k.says), std::string::npos) << k.line << ": " << reply;
    ASSERT_TRUE(c.session.position().has_value()) << k.line;
    EXPECT_EQ(c.session.position()->fen(), fen) << k.line;
  }
}

// Every "go" but perft: no search yet, so one info line and "bestmove 0000"
// at once, and the position stays.
const char* const SEARCHES[] = {
    "go",
    "go depth 5",
    "go movetime 100",
    "go infinite",
    "go wtime 60000 btime 60000 winc 1000 binc 1000",
    "go nodes 5000",
    "go mate 3",
    "go ponder",
    "go searchmoves e2e4 d2d4",
};

TEST(UciSession, SearchesAnswerNoMoveYet) {
  Conversation c;
  c.say({"position startpos moves e2e4"});
  const std::string fen = c.session.position()->fen();
  for (const char* line : SEARCHES) {
    std::string reply = c.say({line});
    EXPECT_EQ(reply, "info string searching is not available yet; only 'go perft <depth>' is supported so far\n"
                     "bestmove 0000\n")
        << line;
    ASSERT_TRUE(c.session.position().has_value()) << line;
    EXPECT_EQ(c.session.position()->fen(), fen) << line;
  }
}

// A rejected "position" says why in one line and drops the game before it:
// every "go" (perft too) then answers "bestmove 0000" until a good position.
TEST(UciSession, RejectedPositionHoldsNoPosition) {
  struct {
    const char* line;
    const char* says;
  } rejected[] = {
      {"position fen 8/8/8 w - - 0 1", "invalid FEN"},
      {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 junk", "unexpected text"},
      {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1 moves e2e4", "invalid FEN"},
      {"position fen", "startpos"},
      {"position startpos e2e4", "unexpected text after startpos"},
      {"position", "startpos"},
      {"position sideways", "startpos"},
  };
  const char* const gos[] = {"go perft 1", "go perft 0", "go", "go depth 3", "go infinite", "go movetime 10"};
  for (const auto& k : rejected) {
    Conversation c;
    c.say({"position startpos moves e2e4 e7e5"});
    std::string reply = c.say({k.line});
    EXPECT_EQ(reply.rfind("info string ", 0), 0u) << k.line;
    EXPECT_EQ(std::count(reply.begin(), reply.end(), '\n'), 1) << k.line << ": " << reply;
    EXPECT_NE(reply.find(k.says), std::string::npos) << k.line << ": " << reply;
    EXPECT_FALSE(c.session.position().has_value()) << k.line;
    for (const char* go : gos)
      EXPECT_EQ(c.say({go}), "info string no position: the last 'position' command was rejected\nbestmove 0000\n")
          << k.line << " then " << go;
    EXPECT_EQ(c.say({"d"}), "info string no position: the last 'position' command was rejected\n") << k.line;
    // Neither a bad option nor another rejected position brings a game back.
    c.say({"setoption name UCI_Variant value shogi", "setoption name Hash value 1", k.line});
    EXPECT_FALSE(c.session.position().has_value()) << k.line;
  }
}

TEST(UciSession, GoodPositionNewGameOrVariantComesBackAfterRejection) {
  using chess::Variant;
  const char* const START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
  struct {
    std::initializer_list<const char*> lines;
    const char* fen;
    Variant variant;
    bool chess960;
    const char* perft1;  // what "go perft 1" then ends with
  } comebacks[] = {
      {{"position startpos"}, START, Variant::Standard, false, "Nodes searched: 20"},
      {{"position fen 4k3/8/8/8/8/8/8/4K2R w K - 0 1"}, "4k3/8/8/8/8/8/8/4K2R w K - 0 1", Variant::Standard, false,
       "Nodes searched: 15"},
      // the good moves before a bad one are played, and the position is held
      {{"position startpos moves e2e4 e2e4"}, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1",
       Variant::Standard, false, "Nodes searched: 20"},
      {{"ucinewgame"}, START, Variant::Standard, false, "Nodes searched: 20"},
      {{"setoption name UCI_Variant value racingkings"}, "8/8/8/8/8/8/krbnNBRK/qrbnNBRQ w - - 0 1",
       Variant::RacingKings, false, "Nodes searched: 21"},
      // Chess960 starts from position 518, the classical set-up
      {{"setoption name UCI_Chess960 value true"}, START, Variant::Standard, true, "Nodes searched: 20"},
  };
  for (const auto& k : comebacks) {
    Conversation c;
    std::string label = *k.lines.begin();
    c.say({"position startpos moves d2d4", "position fen nonsense"});
    ASSERT_FALSE(c.session.position().has_value()) << label;
    for (const char* line : k.lines) c.session.handle(line);
    ASSERT_TRUE(c.session.position().has_value()) << label;
    EXPECT_EQ(c.session.position()->fen(), k.fen) << label;
    EXPECT_EQ(c.session.position()->variant(), k.variant) << label;
    EXPECT_EQ(c.session.position()->is_chess960(), k.chess960) << label;
    std::string reply = c.say({"go perft 1"});
    EXPECT_NE(reply.find(k.perft1), std::string::npos) << label << ": " << reply;
    EXPECT_EQ(reply.find("bestmove"), std::string::npos) << label << ": " << reply;
  }
}

TEST(UciSession, BadMoveStopsTheMoveList) {
  Conversation c;
  std::string reply = c.say({"position startpos moves e2e4 e7e5 e1e3 d2d4"});
  EXPECT_NE(reply.find("illegal move 'e1e3'"), std::string::npos);
  EXPECT_EQ(c.session.position()->fen(), "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2");
  reply = c.say({"position startpos moves e2e4 zz99"});
  EXPECT_NE(reply.find("malformed move"), std::string::npos);
  EXPECT_EQ(c.session.position()->fen(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
  // A null move passes the turn, except in check.
  c.say({"position startpos moves e2e4 0000"});
  EXPECT_EQ(c.session.position()->side_to_move(), chess::WHITE);
}

}  // namespace
