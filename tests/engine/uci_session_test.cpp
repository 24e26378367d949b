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
  const std::string fen = c.session.position().fen();
  struct {
    const char* line;
    const char* says;
  } cases[] = {
      {"position fen 8/8/8 w - - 0 1", "invalid FEN"},
      {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 junk", "unexpected text"},
      {"position", "startpos"},
      {"position sideways", "startpos"},
      {"go perft", "depth"},
      {"go perft 0", "depth"},
      {"go perft 99", "depth"},
      {"go perft x", "depth"},
      {"go depth 5", "go perft"},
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
    EXPECT_EQ(c.session.position().fen(), fen) << k.line;
  }
}

TEST(UciSession, BadMoveStopsTheMoveList) {
  Conversation c;
  std::string reply = c.say({"position startpos moves e2e4 e7e5 e1e3 d2d4"});
  EXPECT_NE(reply.find("illegal move 'e1e3'"), std::string::npos);
  EXPECT_EQ(c.session.position().fen(), "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2");
  reply = c.say({"position startpos moves e2e4 zz99"});
  EXPECT_NE(reply.find("malformed move"), std::string::npos);
  EXPECT_EQ(c.session.position().fen(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
  // A null move passes the turn, except in check.
  c.say({"position startpos moves e2e4 0000"});
  EXPECT_EQ(c.session.position().side_to_move(), chess::WHITE);
}

}  // namespace
