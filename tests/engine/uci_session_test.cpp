// The UCI conversation of velkaro-engine, driven line by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "chess/uci.h"
#include "engine/uci_session.h"
#include "tables/search.h"

namespace {

// Runs a UCI session inside the test process and judges it by the text it writes and the position
// it holds afterwards. Each test builds a Conversation, feeds it command lines and checks the
// reply by whole text, line starts or counts. The usual path is say: clear the stream, handle the
// lines, wait for the search, read. An endless search has to go to session.handle directly.
// Options and position carry over from one say to the next, so cases that must not affect each
// other get a Conversation of their own.
struct Conversation {
  // The perft cap of 6 belongs to the default argument alone. A test that passes its own caps
  // replaces the whole struct, and the fields it does not name take the defaults of SessionCaps.
  explicit Conversation(engine::SessionCaps caps = {.max_perft_depth = 6}, tables::Searcher* searcher = nullptr)
      : session(out, caps, searcher) {}
  std::ostringstream out;
  // Must stay below out: members are built in the order they are declared and destroyed in
  // reverse, so the stream exists before the session is given it and outlives the session.
  engine::UciSession session;
  // Sends the lines and returns what came back once any search they started
  // has given its move (so never send an endless search through here).
  std::string say(std::initializer_list<const char*> lines) {
    // Drops what earlier lines wrote, so the reply holds the answers to these lines alone.
    out.str("");
    // The result of handle is ignored here, so a test that cares about "quit" has to call handle
    // itself.
    for (const char* line : lines) session.handle(line);
    // handle can return while a search is still running, and that search writes to the same
    // stream. Reading before it has ended could miss its move or clash with its writing.
    session.wait_for_search();
    return out.str();
  }
};

TEST(UciSession, Handshake) {
  Conversation c;
  std::string reply = c.say({"uci"});
  // rfind with position 0 can match only at the very start, which makes it a prefix test. The same
  // form is used throughout these tests.
  EXPECT_EQ(reply.rfind("id name Velkaro\n", 0), 0u);
  EXPECT_NE(reply.find("\nid author "), std::string::npos);
  EXPECT_NE(reply.find("option name UCI_Variant type combo default chess var chess var suicide var atomic "
                       "var kingofthehill var racingkings var horde var 3check var crazyhouse\n"),
            std::string::npos);
  EXPECT_NE(reply.find("option name UCI_Chess960 type check default false\n"), std::string::npos);
  EXPECT_NE(reply.find("option name Skill Level type spin default 20 min 0 max 20\n"), std::string::npos);
  // These are the figures without a hash cap; a cap below 16 lowers the default as well as the
  // maximum, as the caps test shows.
  EXPECT_NE(reply.find("option name Hash type spin default 16 min 1 max 1024\n"), std::string::npos);
  EXPECT_NE(reply.find("option name Casual type check default false\n"), std::string::npos);
  // "uciok\n" is six characters long, and it has to be the end of the reply, after all the
  // options.
  EXPECT_EQ(reply.substr(reply.size() - 6), "uciok\n");
  EXPECT_EQ(c.say({"isready"}), "readyok\n");
  // false tells the caller to stop reading. A line of blanks is no command, yet it returns true
  // and the conversation goes on.
  EXPECT_FALSE(c.session.handle("quit"));
  EXPECT_TRUE(c.session.handle("   "));
}

TEST(UciSession, PerftDivideInStockfishsForm) {
  Conversation c;
  std::string reply = c.say({"position startpos moves e2e4 e7e5", "go perft 2"});
  // The leading newline ties the match to the start of a line. The number is the count of Black's
  // replies after that move.
  EXPECT_NE(reply.find("\ng1f3: 29\n"), std::string::npos);
  EXPECT_NE(reply.find("e1e2: 29\n"), std::string::npos);
  const std::string tail = "\n\nNodes searched: 835\n\n";
  // The sizes are unsigned, so for a reply shorter than the tail the subtraction below would wrap
  // round to a huge offset; the assertion ends the test first.
  ASSERT_GE(reply.size(), tail.size());
  EXPECT_EQ(reply.substr(reply.size() - tail.size()), tail);
  // A colon appears once in each move line and once in the total, so counting colons counts those
  // lines and skips the blank ones.
  size_t lines = std::count(reply.begin(), reply.end(), ':');
  EXPECT_EQ(lines, 29u + 1u);  // one line per legal move, then the total
}

TEST(UciSession, VariantsAndChess960) {
  Conversation c;
  // The variant is set before the position, since the moves are to be played under crazyhouse
  // rules. White's capture on d5 puts a pawn in hand.
  EXPECT_NE(
      c.say({"setoption name UCI_Variant value crazyhouse", "position startpos moves e2e4 d7d5 e4d5", "go perft 1"})
          .find("Nodes searched: 28"),
      std::string::npos);
  // The captured pawn shows in the pocket, with the capital letter of White's pieces.
  EXPECT_NE(c.say({"d"}).find("[P]"), std::string::npos);
  // Castling is written king-onto-rook in Chess960.
  c.say({"setoption name UCI_Variant value chess", "setoption name uci_chess960 value true"});
  // The rights are given by rook file, H and B, for the rooks on h1 and b1. So g1h1 and g1b1 are
  // both castling moves: the king on g1 is written as moving onto its own rook.
  std::string reply = c.say({"position fen 1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1", "go perft 1"});
  EXPECT_NE(reply.find("g1h1: 1"), std::string::npos);
  EXPECT_NE(reply.find("g1b1: 1"), std::string::npos);
  c.say({"setoption name UCI_Chess960 value false", "ucinewgame"});
  // With Chess960 off again, the new game is the classical set-up and its rights are written KQkq,
  // not by rook file.
  EXPECT_NE(c.say({"d"}).find("Fen: rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), std::string::npos);
}

TEST(UciSession, GameOverMeansNoMoves) {
  Conversation c;
  c.say({"setoption name UCI_Variant value kingofthehill"});
  // The white king already stands on d5, a centre square, so the game is won. Black's king could
  // otherwise step to a2, b1 or b2, but the count must be 0, with no move lines before the total.
  EXPECT_EQ(c.say({"position fen 8/8/8/3K4/8/8/8/k7 b - - 0 1", "go perft 3"}), "\nNodes searched: 0\n\n");
}

TEST(UciSession, BadInputGetsOneInfoLineAndChangesNothingElse) {
  Conversation c;
  c.say({"position startpos moves e2e4"});
  // Taken once, before the bad lines. All the cases share this session, so a change made by one of
  // them would also show in those after it.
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
      {"setoption name Threads value 2", "unknown option"},
      {"setoption", "name"},
      {"fly away", "unknown command"},
      {"\x01\x02\xff", "unknown command"},
  };
  // The depth cases cover a missing number, zero, one above the cap of 6 and a word. The last case
  // sends bytes that are not readable text and expects the ordinary unknown-command answer.
  for (const auto& k : cases) {
    std::string reply = c.say({k.line});
    EXPECT_EQ(reply.rfind("info string ", 0), 0u) << k.line;
    EXPECT_EQ(std::count(reply.begin(), reply.end(), '\n'), 1) << k.line << ": " << reply;
    EXPECT_NE(reply.find(k.says), std::string::npos) << k.line << ": " << reply;
    // position() is an optional, so it must hold a value before the next line reads the FEN
    // through it.
    ASSERT_TRUE(c.session.position().has_value()) << k.line;
    EXPECT_EQ(c.session.position()->fen(), fen) << k.line;
  }
}

// The lines of a reply, without their ends.
std::vector<std::string> lines_of(const std::string& text) {
  // The newline that ends the text adds no empty entry: "a\nb\n" gives two lines, and text with
  // nothing in it gives an empty list.
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Searches that end by themselves: info lines for the depths searched, then
// a legal move; the position stays. Searches bounded by time alone may be
// cut before their first depth on a busy machine, so they need not report one.
const struct {
  const char* line;
  // True where depth, nodes or mate bounds the search: at least one info line must then come
  // before the move.
  bool reports_a_depth;
} SEARCHES[] = {
    {"go depth 5", true},
    {"go nodes 5000", true},
    {"go mate 2", true},
    {"go movetime 100", false},
    {"go wtime 3000 btime 3000 winc 0 binc 0", false},
    {"go wtime 100000 btime 3000 movestogo 40", false},
    {"go", false},
};

TEST(UciSession, SearchesReportDepthsAndEndWithALegalMove) {
  Conversation c;
  c.say({"position startpos moves e2e4"});
  // A copy, kept apart from the session, so the moves can be checked against it and the session's
  // own position compared with it after each search.
  const chess::Position pos = *c.session.position();
  for (const auto& search : SEARCHES) {
    const char* line = search.line;
    std::vector<std::string> reply = lines_of(c.say({line}));
    ASSERT_GE(reply.size(), search.reports_a_depth ? 2u : 1u) << line;
    // Leaves out the last line, which is the move. Depths must run from 1 without a gap: the line
    // at index 0 has to report depth 1, the next depth 2. A reply of one line skips the loop.
    for (size_t i = 0; i + 1 < reply.size(); ++i) {
      EXPECT_EQ(reply[i].rfind("info depth " + std::to_string(i + 1) + " score ", 0), 0u) << line;
      EXPECT_NE(reply[i].find(" nodes "), std::string::npos) << reply[i];
      EXPECT_NE(reply[i].find(" nps "), std::string::npos) << reply[i];
      EXPECT_NE(reply[i].find(" time "), std::string::npos) << reply[i];
      EXPECT_NE(reply[i].find(" pv "), std::string::npos) << reply[i];
    }
    const std::string& last = reply.back();
    ASSERT_EQ(last.rfind("bestmove ", 0), 0u) << line << ": " << last;
    chess::Move m;
    // "bestmove " is nine characters, so substr(9) is the rest of the line, and all of it has to
    // parse as one move.
    EXPECT_EQ(chess::parse_uci_move(pos, last.substr(9), m), chess::MoveParse::Ok) << line << ": " << last;
    EXPECT_EQ(c.session.position()->fen(), pos.fen()) << line;
  }
  // The depth asked for is the depth searched.
  std::vector<std::string> reply = lines_of(c.say({"go depth 3"}));
  // Three depths and the move make four lines.
  ASSERT_EQ(reply.size(), 4u);
  EXPECT_EQ(reply[0].rfind("info depth 1 score cp ", 0), 0u) << reply[0];
  EXPECT_EQ(reply[2].rfind("info depth 3 ", 0), 0u);
}

TEST(UciSession, MovesAreWrittenAsUciText) {
  struct {
    const char* variant;
    const char* fen;
    const char* bestmove;
  } cases[] = {
      {"chess", "8/P6k/8/8/8/8/8/K7 w - - 0 1", "bestmove a7a8q"},           // promotion letter
      {"crazyhouse", "6k1/5ppp/8/8/8/8/8/6K1[R] w - - 0 1", "bestmove R@"},  // a mating drop
      {"chess", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "bestmove a1a8"},
      {"chess", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "bestmove 0000"},  // checkmated: no move
  };
  for (const auto& k : cases) {
    // A new session for each case, so the crazyhouse setting does not reach the chess cases that
    // follow.
    Conversation c;
    std::string variant = std::string("setoption name UCI_Variant value ") + k.variant;
    std::string position = std::string("position fen ") + k.fen;
    c.say({variant.c_str(), position.c_str()});
    std::vector<std::string> reply = lines_of(c.say({"go depth 4"}));
    ASSERT_FALSE(reply.empty()) << k.fen;
    // Only the start is compared, because the drop has several right answers: a rook on any square
    // from a8 to e8 mates, as Black's king is shut in by its own pawns.
    EXPECT_EQ(reply.back().rfind(k.bestmove, 0), 0u) << k.fen << ": " << reply.back();
  }
}

TEST(UciSession, MateScoresAreGivenInMoves) {
  Conversation c;
  c.say({"position fen 7k/8/8/8/8/8/R7/1R4K1 w - - 0 1"});
  std::string reply = c.say({"go depth 5"});
  // Mate takes three half-moves, such as a2a7, h8g8, b1b8, and is reported as 2 because the mating
  // side's moves are counted.
  EXPECT_NE(reply.find("info depth 5 score mate 2 "), std::string::npos) << reply;
  c.say({"position fen 7k/1R6/8/8/8/8/8/R5K1 b - - 0 1"});
  reply = c.say({"go depth 4"});
  // The score is from the side to move. Black must play h8g8 and a1a8 then mates, so Black is
  // mated in one: -1.
  EXPECT_NE(reply.find("score mate -1 "), std::string::npos) << reply;
}

// The game's moves since the last capture or pawn move count for repetition:
// a king that can only go back to an earlier position takes the draw.
TEST(UciSession, RepetitionFromTheMoveListIsADraw) {
  Conversation c;
  // The four half-moves lead back to the starting position, so e1d1 would repeat one that has
  // already occurred. White is two rooks down, yet the score must be exactly 0.
  c.say({"position fen k7/rr6/8/8/8/8/8/4K3 w - - 0 1 moves e1d1 a7a6 d1e1 a6a7"});
  std::string reply = c.say({"go depth 4"});
  EXPECT_NE(reply.find("info depth 4 score cp 0 "), std::string::npos) << reply;
  // The same board without the move list has no earlier position to return to, so the score must
  // no longer be 0. This shows that the history, not the board, made the draw.
  c.say({"position fen k7/rr6/8/8/8/8/8/4K3 w - - 0 1"});
  reply = c.say({"go depth 4"});
  EXPECT_EQ(reply.find("info depth 4 score cp 0 "), std::string::npos) << reply;
}

TEST(UciSession, EndlessSearchWaitsForStopThenAnswers) {
  Conversation c;
  c.say({"position startpos"});
  // What the search wrote once the line has been handled (the search has then ended).
  auto after = [&c](const char* line) {
    c.session.handle(line);
    std::vector<std::string> reply = lines_of(c.out.str());
    // These commands bypass say, which would have cleared the stream, so it is emptied here before
    // the next search.
    c.out.str("");
    return reply;
  };
  for (const char* go : {"go infinite", "go ponder", "go infinite depth 2"}) {
    // Passed to handle and not to say, which would wait for a search that is not due to end until
    // "stop".
    c.session.handle(go);
    // Gives the search time to get going before it is stopped, as the move it answers with must be
    // a real one and not 0000.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::vector<std::string> reply = after("stop");
    ASSERT_FALSE(reply.empty()) << go;
    EXPECT_EQ(reply.back().rfind("bestmove ", 0), 0u) << go;
    EXPECT_NE(reply.back(), "bestmove 0000") << go;
    EXPECT_EQ(std::count_if(reply.begin(), reply.end(), [](auto& l) { return l.rfind("bestmove", 0) == 0; }), 1) << go;
  }
  // A new command that changes the game ends the search first, with its move.
  c.session.handle("go infinite");
  // An accepted "position" writes nothing itself, so the last line here is the move of the search
  // it ended.
  std::vector<std::string> reply = after("position startpos moves e2e4");
  ASSERT_FALSE(reply.empty());
  EXPECT_EQ(reply.back().rfind("bestmove ", 0), 0u);
}

TEST(UciSession, OptionsTakeTheirValuesOrSayWhy) {
  struct {
    const char* line;
    const char* says;  // "" when accepted silently
  } cases[] = {
      {"setoption name Skill Level value 0", ""},
      {"setoption name skill level value 20", ""},
      {"setoption name Skill Level value 21", "Skill Level takes a whole number from 0 to 20"},
      {"setoption name Skill Level value high", "Skill Level takes"},
      {"setoption name Hash value 1", ""},
      {"setoption name Hash value 0", "Hash takes megabytes from 1 to 1024"},
      {"setoption name Hash value 99999999999", "Hash takes"},
      {"setoption name Hash", "Hash takes"},
      {"setoption name Casual value true", ""},
      {"setoption name casual value false", ""},
      {"setoption name Casual value yes", "Casual takes true or false"},
  };
  for (const auto& k : cases) {
    Conversation c;
    std::string reply = c.say({k.line});
    if (*k.says == 0)
      EXPECT_EQ(reply, "") << k.line;
    else
      EXPECT_NE(reply.find(k.says), std::string::npos) << k.line << ": " << reply;
  }
  // At the lowest level the opponent still plays legal moves.
  Conversation c;
  c.say({"setoption name Skill Level value 0", "position startpos"});
  std::vector<std::string> reply = lines_of(c.say({"go depth 8"}));
  ASSERT_FALSE(reply.empty());
  chess::Move m;
  // Only legality is checked, not which move is chosen. The start position built here is the one
  // the session was given.
  EXPECT_EQ(chess::parse_uci_move(chess::Position::start(chess::Variant::Standard), reply.back().substr(9), m),
            chess::MoveParse::Ok)
      << reply.back();
}

// Casual is the game's setting 1: a one-move look and a loose choice among
// close moves, whatever depth is asked for; switched off, the search goes deep again.
TEST(UciSession, CasualPlaysAsTheGamesCasualSetting) {
  Conversation c;
  c.say({"setoption name Casual value true", "position startpos"});
  std::set<std::string> moves;
  // The choice varies from search to search, so the test makes twelve and asks for at least two
  // different moves among them.
  for (int i = 0; i < 12; ++i) {
    std::vector<std::string> reply = lines_of(c.say({"go depth 6"}));
    // One info line and the move, although depth 6 was asked for.
    ASSERT_EQ(reply.size(), 2u) << reply.back();
    EXPECT_EQ(reply[0].rfind("info depth 1 ", 0), 0u) << reply[0];
    chess::Move m;
    ASSERT_EQ(chess::parse_uci_move(*c.session.position(), reply[1].substr(9), m), chess::MoveParse::Ok) << reply[1];
    moves.insert(reply[1]);
  }
  EXPECT_GT(moves.size(), 1u);
  c.say({"setoption name Casual value false"});
  std::vector<std::string> reply = lines_of(c.say({"go depth 4"}));
  ASSERT_EQ(reply.size(), 5u);
  EXPECT_EQ(reply[3].rfind("info depth 4 ", 0), 0u) << reply[3];
}

// The nodes counted by the last "info depth" line of a reply.
std::uint64_t last_nodes(const std::vector<std::string>& reply) {
  // Goes backwards, so the first match is the last depth reported. " nodes " is seven characters
  // long, which puts the +7 on the first digit; stoull stops at the space after the number.
  for (auto line = reply.rbegin(); line != reply.rend(); ++line)
    if (line->rfind("info depth ", 0) == 0) return std::stoull(line->substr(line->find(" nodes ") + 7));
  // No info line was found. Callers check for a count above 0 to tell this apart from a real one.
  return 0;
}

// A host's caps bound every command, whatever it asks for.
TEST(UciSession, CapsBoundWhatACommandMayCost) {
  // A cap of 4 MB is below the usual default of 16, so the default drops to 4 too. The edges are
  // tried next: 4 is accepted and 5 refused.
  Conversation hash({.max_hash_mb = 4});
  EXPECT_NE(hash.say({"uci"}).find("option name Hash type spin default 4 min 1 max 4\n"), std::string::npos);
  EXPECT_EQ(hash.say({"setoption name Hash value 4"}), "");
  EXPECT_NE(hash.say({"setoption name Hash value 5"}).find("Hash takes megabytes from 1 to 4"), std::string::npos);

  Conversation depth({.max_search_depth = 3});
  std::vector<std::string> reply = lines_of(depth.say({"position startpos", "go depth 8"}));
  // A depth above the cap is cut to it, not refused: three depths and the move.
  ASSERT_EQ(reply.size(), 4u);
  EXPECT_EQ(reply[2].rfind("info depth 3 ", 0), 0u) << reply[2];

  // Nodes are counted out in steps of 1024.
  Conversation nodes({.max_search_nodes = 3000});
  reply = lines_of(nodes.say({"position startpos", "go nodes 200000"}));
  ASSERT_GE(reply.size(), 2u);
  EXPECT_GT(last_nodes(reply), 0u);
  // The search may pass the cap before the next count notices, but by less than one step: under
  // 3000 + 1024 = 4024.
  EXPECT_LT(last_nodes(reply), 3000u + 1024u);
  EXPECT_EQ(reply.back().rfind("bestmove ", 0), 0u);

  Conversation perft({.max_perft_depth = 2});
  // Unlike a search depth, a perft depth above the cap is refused with a message.
  EXPECT_NE(perft.say({"go perft 3"}).find("perft needs a depth from 1 to 2"), std::string::npos);
}

// Sessions that share a searcher share its table: the same search again, in
// the next session, finds much of its work there.
TEST(UciSession, ALentSearcherKeepsItsTableFromOneSessionToTheNext) {
  // Declared outside the loop because the sessions only borrow it by pointer: it has to outlive
  // them both and carry its table from the first to the second.
  tables::Searcher shared(4);
  std::uint64_t first = 0;
  for (int session = 0; session < 2; ++session) {
    Conversation c({}, &shared);
    std::vector<std::string> reply = lines_of(c.say({"position startpos moves e2e4 e7e5", "go depth 7"}));
    ASSERT_EQ(reply.back().rfind("bestmove ", 0), 0u);
    if (session == 0)
      first = last_nodes(reply);
    else
      EXPECT_LT(last_nodes(reply), first);
  }
  ASSERT_GT(first, 0u);
}

TEST(UciSession, UnknownWordsInGoAreReportedAndTheSearchGoesOn) {
  Conversation c;
  c.say({"position startpos"});
  // The three faulty parts are reported in the order they stand in the line, before any search
  // output. The moves after searchmoves are passed over without a report of their own, which is
  // why "nodes" comes third.
  std::vector<std::string> reply = lines_of(c.say({"go depth 2 sideways searchmoves e2e4 d2d4 nodes x"}));
  ASSERT_GE(reply.size(), 4u);
  EXPECT_EQ(reply[0], "info string unknown word in go: sideways");
  EXPECT_EQ(reply[1], "info string searchmoves is not supported; searching all moves");
  EXPECT_EQ(reply[2], "info string nodes needs a number");
  EXPECT_EQ(reply.back().rfind("bestmove ", 0), 0u);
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
  // "go perft 0" is listed to show that the missing position is reported ahead of the bad depth,
  // and "go infinite" to show that it answers at once instead of waiting for "stop".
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
    // "d" gets the info line alone; "bestmove 0000" belongs to "go".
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
    // For example, 15 for the king and rook position: nine rook moves, five king moves and
    // castling.
    const char* perft1;  // what "go perft 1" then ends with
  } comebacks[] = {
      {{"position startpos"}, START, Variant::Standard, false, "Nodes searched: 20"},
      {{"position fen 4k3/8/8/8/8/8/8/4K2R w K - 0 1"},
       "4k3/8/8/8/8/8/8/4K2R w K - 0 1",
       Variant::Standard,
       false,
       "Nodes searched: 15"},
      // the good moves before a bad one are played, and the position is held
      {{"position startpos moves e2e4 e2e4"},
       "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1",
       Variant::Standard,
       false,
       "Nodes searched: 20"},
      {{"ucinewgame"}, START, Variant::Standard, false, "Nodes searched: 20"},
      {{"setoption name UCI_Variant value racingkings"},
       "8/8/8/8/8/8/krbnNBRK/qrbnNBRQ w - - 0 1",
       Variant::RacingKings,
       false,
       "Nodes searched: 21"},
      // Chess960 starts from position 518, the classical set-up
      {{"setoption name UCI_Chess960 value true"}, START, Variant::Standard, true, "Nodes searched: 20"},
  };
  for (const auto& k : comebacks) {
    Conversation c;
    std::string label = *k.lines.begin();
    // d2d4 marks the old game: if a comeback restored that game instead of setting up its own, the
    // pawn on d4 would show in the FEN.
    c.say({"position startpos moves d2d4", "position fen nonsense"});
    ASSERT_FALSE(c.session.position().has_value()) << label;
    for (const char* line : k.lines) c.session.handle(line);
    ASSERT_TRUE(c.session.position().has_value()) << label;
    EXPECT_EQ(c.session.position()->fen(), k.fen) << label;
    EXPECT_EQ(c.session.position()->variant(), k.variant) << label;
    EXPECT_EQ(c.session.position()->is_chess960(), k.chess960) << label;
    std::string reply = c.say({"go perft 1"});
    EXPECT_NE(reply.find(k.perft1), std::string::npos) << label << ": " << reply;
    // A session still without a position would answer with "bestmove 0000", so that word must not
    // appear.
    EXPECT_EQ(reply.find("bestmove"), std::string::npos) << label << ": " << reply;
  }
}

TEST(UciSession, BadMoveStopsTheMoveList) {
  Conversation c;
  std::string reply = c.say({"position startpos moves e2e4 e7e5 e1e3 d2d4"});
  EXPECT_NE(reply.find("illegal move 'e1e3'"), std::string::npos);
  // Both good moves stand, the king's two-square step is refused and d2d4 after it is not played,
  // so White is to move at move 2.
  EXPECT_EQ(c.session.position()->fen(), "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2");
  reply = c.say({"position startpos moves e2e4 zz99"});
  EXPECT_NE(reply.find("malformed move"), std::string::npos);
  // Text that is no move at all gets a different message from an illegal move, but is treated
  // alike: e2e4 stays played and Black is to move.
  EXPECT_EQ(c.session.position()->fen(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
  // A null move passes the turn, except in check.
  c.say({"position startpos moves e2e4 0000"});
  // Black was to move after e2e4 and passed, so the turn is White's again.
  EXPECT_EQ(c.session.position()->side_to_move(), chess::WHITE);
}

}  // namespace
