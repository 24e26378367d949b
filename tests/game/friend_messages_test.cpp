// The friend's lines applied to the player's game: what the player hears and
// keeps, the start of a guest's game, and hostile lines that must not harm
// the position.
#include <gtest/gtest.h>

#include <random>

#include "game/board/move_entry.h"
#include "game/online/server_lines.h"
#include "game/shell/game_start.h"
#include "online_player.h"

using namespace game;
using namespace chess;

namespace {

// The player online, in a position of `fen`, playing white or black.
struct Player : OnlinePlayer {
  Player(const std::string& fen, Variant v, bool white) {
    s.board = *Board::from_fen(fen, v);
    s.wantturn = white;
    s.mode = "online";
  }
};

TEST(FriendMessages, TheFriendsCheckingCaptureIsHeardAndKept) {
  // Black's queen takes on f2 with check; white is the player.
  Player p("rnb1kbnr/pppp1ppp/8/4p3/4P2q/8/PPPP1PPP/RNBQKBNR b KQkq - 3 3", Variant::Standard, true);
  ASSERT_TRUE(p.receive("remove|13"));
  ASSERT_TRUE(p.receive("move|h4|f2"));
  EXPECT_EQ(p.s.board.fen(), "rnb1kbnr/pppp1ppp/8/4p3/4P3/8/PPPP1qPP/RNBQKBNR w KQkq - 0 4");
  EXPECT_EQ(p.s.move_stack, (std::vector<std::string>{"Capture: f2", "Check: black queen from h4 to f2"}));
  EXPECT_EQ(p.out.said, (std::vector<std::string>{"Check.", "It is your turn."}));
  EXPECT_EQ(p.s.lastmove, (std::array<int, 2>{31, 13}));
  EXPECT_EQ(p.s.aipieces, (std::vector<Piece>{make_piece(WHITE, PAWN)}));
}

// The friend's own client makes its move by two Enters; every line it sends
// reaches the player as the server relays it, and its "quit" as the server's
// word that the friend has left, then "quit".
std::vector<std::string> friend_moves(Player& p, const char* from, const char* to) {
  SharedState sender;
  sender.board = p.s.board;
  sender.wantturn = !p.s.wantturn;
  sender.mode = "online";
  Recorder sent;
  for (const char* square : {from, to}) {
    sent.clear();  // the pick-up's lines aside
    const Square sq = parse_square(square);
    sender.x = file_of(sq), sender.y = rank_of(sq);
    press_enter(sender, sent, [](Piece, Square) { return QUEEN; });
  }
  p.out.clear();
  for (const std::string& line : sent.sent) {
    if (line == quit_line()) {
      EXPECT_TRUE(p.receive("speak|Your friend has left the game."));
      EXPECT_TRUE(p.receive("quit"));
    } else if (line.rfind("send ", 0) == 0) {
      EXPECT_TRUE(p.receive(line.substr(5, line.size() - 6))) << line;
    }
  }
  EXPECT_EQ(p.s.board.fen(), sender.board.fen());
  return p.out.said;
}

// What the player hears of the friend's move: after one that ends the game
// only the friend's words for the end, with no check, no turn line and no
// news of the friend leaving after them; in three-check each check counted.
TEST(FriendMessages, WhatThePlayerHearsOfTheFriendsMove) {
  struct Case {
    const char* what;
    Variant variant;
    const char* fen;
    const char* from;
    const char* to;
    std::vector<std::string> heard;
  } cases[] = {
      {"checkmate",
       Variant::Standard,
       "rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2",
       "d8",
       "h4",
       {"queen at d8 to h4.", "Checkmate!"}},
      {"the player's king explodes",
       Variant::Atomic,
       "4k3/8/8/8/8/2n5/8/3RK3 b - - 0 1",
       "c3",
       "d1",
       {"knight at c3 to d1.", "rook captured!", "The white king at e1 has been destroyed!",
        "The black knight at d1 has been destroyed!", "The king has exploded!"}},
      {"a first check in three-check",
       Variant::ThreeCheck,
       "r3k3/8/8/8/8/8/8/6K1 b - - 3+3 0 1",
       "a8",
       "a1",
       {"rook at a8 to a1.", "Check, the first of three.", "It is your turn."}},
      {"a second",
       Variant::ThreeCheck,
       "r3k3/8/8/8/8/8/8/6K1 b - - 3+2 0 1",
       "a8",
       "a1",
       {"rook at a8 to a1.", "Check, the second of three.", "It is your turn."}},
      {"the third ends the game",
       Variant::ThreeCheck,
       "r3k3/8/8/8/8/8/8/6K1 b - - 3+1 0 1",
       "a8",
       "a1",
       {"rook at a8 to a1.", "The third check has been given!"}},
      {"a check elsewhere",
       Variant::Standard,
       "r3k3/8/8/8/8/8/8/6K1 b - - 0 1",
       "a8",
       "a1",
       {"rook at a8 to a1.", "Check.", "It is your turn."}},
      {"en passant",
       Variant::Standard,
       "4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1",
       "e4",
       "d3",
       {"pawn at e4 to d3.", "The pawn on d4 is captured en passant.", "It is your turn."}},
      {"suicide: stalemated with fewer pieces",
       Variant::Suicide,
       "8/8/p7/8/P7/8/8/7n b - - 0 1",
       "a6",
       "a5",
       {"pawn at a6 to a5.", "Stalemate: the side with fewer pieces wins.", "You win!"}},
      {"suicide: stalemated with as many",
       Variant::Suicide,
       "8/8/p7/8/P7/8/8/8 b - - 0 1",
       "a6",
       "a5",
       {"pawn at a6 to a5.", "Stalemate: both sides have the same number of pieces.", "The game is a draw."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Player p(c.fen, c.variant, true);
    EXPECT_EQ(friend_moves(p, c.from, c.to), c.heard);
  }
}

TEST(FriendMessages, TheFriendsEnPassantIsKeptWithItsSquare) {
  Player p("4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", Variant::Standard, true);
  friend_moves(p, "e4", "d3");
  EXPECT_EQ(p.s.move_stack, (std::vector<std::string>{"Capture: d4", "black pawn from e4 to d3"}));
  EXPECT_EQ(p.s.aipieces, (std::vector<Piece>{make_piece(WHITE, PAWN)}));
}

// The friend leaving a game still going on is news.
TEST(FriendMessages, AFriendLeavingAGameGoingOnIsHeard) {
  Player p("4k3/8/8/8/8/8/8/R3K3 w - - 0 1", Variant::Standard, true);
  ASSERT_TRUE(p.receive("speak|Your friend has left the game."));
  EXPECT_EQ(p.out.said, (std::vector<std::string>{"Your friend has left the game."}));
}

TEST(FriendMessages, APromotionIsAnnouncedOnceItsPieceIsKnown) {
  // Only a knight on e1 checks the king on f3.
  Player p("4k3/8/8/8/8/5K2/P3p3/8 b - - 0 1", Variant::Standard, true);
  ASSERT_TRUE(p.receive("move|e2|e1"));
  EXPECT_TRUE(p.out.said.empty());
  ASSERT_TRUE(p.receive("remove|4"));
  ASSERT_TRUE(p.receive("set|4|0|n"));
  EXPECT_EQ(p.s.board.fen(), "4k3/8/8/8/8/5K2/P7/4n3 w - - 0 2");
  EXPECT_EQ(p.out.said, (std::vector<std::string>{"Check.", "It is your turn."}));
  EXPECT_EQ(p.s.move_stack, (std::vector<std::string>{"Check: black pawn from e2 to e1", "Capture: e1"}));
}

TEST(FriendMessages, AGuestGameStartsFromTheBoardLine) {
  Player p("8/8/8/4k3/8/8/8/4K3 w - - 0 1", Variant::Standard, true);
  p.s.move_stack = {"white king from e1 to e2"};
  p.s.pieces = {make_piece(BLACK, QUEEN)};
  p.s.aipieces = {make_piece(WHITE, QUEEN)};
  p.s.source = Source{4, 4, 0};
  p.s.mode = "offline";
  p.st.left_fen = "stale";
  const ReadResult r = read_server_message(board_line(true, "crazyhouse").substr(5, 22));
  ASSERT_EQ(r.status, MessageStatus::Ok) << r.why;
  start_guest_game(p.s, p.st, std::get<BoardMessage>(*r.message));
  EXPECT_EQ(p.s.mode, "online");
  EXPECT_FALSE(p.s.wantturn);
  EXPECT_EQ(p.s.gamemode, "crazyhouse");
  EXPECT_EQ(p.s.board.fen(), Board(Variant::Crazyhouse).fen());
  EXPECT_FALSE(p.s.source);
  EXPECT_TRUE(p.s.move_stack.empty() && p.s.pieces.empty() && p.s.aipieces.empty());
  EXPECT_TRUE(p.st.left_fen.empty() && !p.st.before);
  EXPECT_EQ(board_line(true, "960"), "send board|black|960\n");
  EXPECT_EQ(board_line(true, "960", 518), "send board|black|960|518\n");
  const ReadResult chess960 = read_server_message("board|white|960|518");
  start_guest_game(p.s, p.st, std::get<BoardMessage>(*chess960.message));
  EXPECT_EQ(p.s.board.fen(), Board::chess960(518).fen());
  EXPECT_EQ(board_line(false, "Three-check"), "send board|white|Three-check\n");
}

// The host's drop rule is the guest's for the game, whatever the guest's own
// option; a friend's drop sent as a move is played as one under the rule Move
// only.
TEST(FriendMessages, TheGuestFollowsTheHostsDropRule) {
  struct Case {
    DropRule host, guest_option;
    const char* line;
  } cases[] = {
      {DropRule::Move, DropRule::Placement, "send board|white|crazyhouse|move\n"},
      {DropRule::Placement, DropRule::Move, "send board|white|crazyhouse\n"},
  };
  for (const Case& c : cases) {
    const std::string line = board_line(false, "crazyhouse", std::nullopt, c.host);
    EXPECT_EQ(line, c.line);
    Player p("8/8/8/4k3/8/8/8/4K3 w - - 0 1", Variant::Standard, true);
    p.s.options.crazyhouse_drops = c.guest_option;
    ASSERT_TRUE(p.receive(line.substr(5, line.size() - 6)));
    EXPECT_EQ(p.s.drop_rule, c.host);
  }
  // Other games have no drops: nothing is added, whatever the host's option.
  EXPECT_EQ(drop_rule_for("standard", DropRule::Move), DropRule::Placement);
  EXPECT_EQ(drop_rule_for("crazyhouse", DropRule::Move), DropRule::Move);
}

TEST(FriendMessages, TheFriendsDropAsAMove) {
  const char* fen = "4k3/8/8/8/8/8/8/4K3[n] b - - 0 1";
  Player p(fen, Variant::Crazyhouse, true);
  p.s.gamemode = "crazyhouse";
  p.s.aipieces = {make_piece(WHITE, KNIGHT)};
  // Under the rule Placement a drop move is no line of this game.
  EXPECT_FALSE(p.receive("move|N@|f3"));
  EXPECT_EQ(p.s.board.fen(), fen);
  p.s.drop_rule = DropRule::Move;
  ASSERT_TRUE(p.receive("move|N@|f3"));
  EXPECT_EQ(p.s.board.fen(), "4k3/8/8/8/8/5n2/8/4K3[] w - - 1 2");
  EXPECT_EQ(p.s.board.move_stack(), std::vector<Move>{Move::drop(KNIGHT, parse_square("f3"))});
  EXPECT_EQ(p.s.move_stack, std::vector<std::string>{"Check: black knight dropped at f3"});
  EXPECT_EQ(p.out.said, (std::vector<std::string>{"Check.", "It is your turn."}));
  EXPECT_TRUE(p.s.aipieces.empty());
  // Not on the player's own turn.
  p.s.aipieces = {make_piece(WHITE, KNIGHT)};
  const std::string now = p.s.board.fen();
  EXPECT_FALSE(p.receive("move|N@|a3"));
  EXPECT_EQ(p.s.board.fen(), now);

  // A drop the rules do not allow (its own king left in check) is played as
  // the friend played it, as any such move of the friend is, and told as a drop.
  Player q("4k3/8/8/8/8/8/8/K3R3[n] b - - 0 1", Variant::Crazyhouse, true);
  q.s.drop_rule = DropRule::Move;
  ASSERT_TRUE(q.receive("move|N@|a3"));
  EXPECT_EQ(q.s.board.piece_at(parse_square("a3")), make_piece(BLACK, KNIGHT));
  EXPECT_EQ(q.s.board.side_to_move(), WHITE);
  EXPECT_TRUE(q.s.board.is_consistent());
  EXPECT_EQ(q.s.move_stack, std::vector<std::string>{"black knight dropped at a3"});
}

TEST(FriendMessages, LinesNoMoveExplainsStillApplyAsEdits) {
  // A remove the move does not make: the move cannot be replayed, so both
  // are applied as they are, and the position stays whole.
  Player p("4k3/8/8/8/8/8/4P3/R3K2R b KQ - 0 1", Variant::Standard, true);
  ASSERT_TRUE(p.receive("remove|0"));
  ASSERT_TRUE(p.receive("move|e8|d7"));
  EXPECT_EQ(p.s.board.piece_at(0), NO_PIECE);
  EXPECT_EQ(p.s.board.piece_at(parse_square("d7")), make_piece(BLACK, KING));
  EXPECT_EQ(p.s.board.side_to_move(), WHITE);
  EXPECT_TRUE(p.s.board.is_consistent());
  // A friend's drop from an empty pocket is an edit too, outside crazyhouse a plain one.
  ASSERT_TRUE(p.receive("set|3|3|n"));
  EXPECT_EQ(p.s.board.piece_at(parse_square("d4")), make_piece(BLACK, KNIGHT));
  EXPECT_TRUE(p.s.board.is_consistent());
}

TEST(FriendMessages, HostileLinesNeverBreakThePosition) {
  struct Start {
    const char* fen;
    Variant variant;
  };
  const Start starts[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", Variant::Standard},
      {"r3k2r/pPpp1ppp/8/3Pp3/8/8/P1PP1PPP/R3K2R/Qn w KQkq e6 0 5", Variant::Crazyhouse},
      {"rnbqkbnr/ppp2ppp/8/3pp3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 0 3", Variant::Atomic},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", Variant::RacingKings},
  };
  // Lines that must be refused, with nothing changed.
  const char* refused[] = {
      "move|d3|d4",  // no piece there
      "remove|19",   // an empty square (d3)
      "set|4|0|Q",   // onto the white king
      "set|4|7|q",   // onto the black king
      "set|3|4|K",   // a second white king
      "set|3|4|k",   // a second black king
      "set|3|0|P",   // a pawn on the first rank
      "set|3|7|p",   // a pawn on the last rank
      "set|3|7|P",   // and of the other colour
      "set|3|0|p",
  };
  // Lines that may be applied, or refused, but never harm.
  const char* anything[] = {"remove|4",   "remove|60",  "move|e1|e8", "move|d1|d8", "move|a1|h8", "move|e1|g1",
                            "move|e1|c1", "move|h1|e1", "move|a2|a8", "move|b7|b8", "move|b7|a8", "move|d5|e6",
                            "set|0|0|k",  "set|4|4|n",  "remove|0",   "move|a8|a1", "set|0|6|Q",  "remove|55",
                            "move|e8|e1", "remove|9",   "set|1|1|q",  "move|g1|f3", "remove|7",   "move|h1|h8",
                            "set|7|0|R",  "move|e2|e4", "remove|12",  "move|d2|d4", "set|2|2|b"};
  for (const Start& start : starts)
    for (bool white : {true, false}) {
      SCOPED_TRACE(start.fen);
      Player p(start.fen, start.variant, white);
      for (const char* line : refused) {
        const std::string fen = p.s.board.fen();
        const std::size_t kept = p.s.move_stack.size();
        EXPECT_FALSE(p.receive(line)) << line;
        EXPECT_EQ(p.s.board.fen(), fen) << line;
        EXPECT_EQ(p.s.move_stack.size(), kept) << line;
      }
      // Applied or refused, a line leaves a whole position with its kings.
      const auto harmless = [&](const std::string& line) {
        const std::string fen = p.s.board.fen();
        const bool applied = p.receive(line);
        std::string why;
        ASSERT_TRUE(p.s.board.is_consistent(&why)) << line << ": " << why;
        if (!applied) {
          ASSERT_EQ(p.s.board.fen(), fen) << line;
        }
        for (Color c : {WHITE, BLACK}) {
          if (start.variant != Variant::Atomic) {
            ASSERT_EQ(popcount(p.s.board.pieces(c, KING)), 1) << line;
          }
        }
        p.s.board.outcome();
        p.s.board.legal_moves();
      };
      // Every line twice over, in order, on whatever the earlier ones left.
      for (int round = 0; round < 2 && !HasFatalFailure(); ++round)
        for (const char* line : anything) harmless(line);
      // Then well-formed lines at random.
      std::mt19937 rng(7);
      const std::string letters = "KQRBNPkqrbnp";
      for (int i = 0; i < 3000 && !HasFatalFailure(); ++i)
        harmless(i % 3 == 0   ? "move|" + square_name(rng() % 64) + "|" + square_name(rng() % 64)
                 : i % 3 == 1 ? "remove|" + std::to_string(rng() % 64)
                              : "set|" + std::to_string(rng() % 8) + "|" + std::to_string(rng() % 8) + "|" +
                                    letters[rng() % letters.size()]);
      // Garbage is never read as a command.
      for (const char* line : {"move|e2e4|", "remove|x", "set|1|1|", "\xFF|\xFF", "move||", "set|9|9|Q"}) {
        const std::string fen = p.s.board.fen();
        EXPECT_FALSE(p.receive(line)) << line;
        EXPECT_EQ(p.s.board.fen(), fen);
      }
    }
}

}  // namespace
