// A crazyhouse game between two players through the real game server on
// loopback, each with its own game state and connection: the host's drop rule
// travels in the board message and the guest follows it, whatever its own
// option says; under the rule Move each drop is a turn the other side replays
// as a move.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "game/board/move_entry.h"
#include "game/online/receive_buffer.h"
#include "game/online/server_lines.h"
#include "game/online/tcp_link.h"
#include "game/shell/game_start.h"
#include "online_fixture.h"
#include "online_player.h"

using namespace game;
using namespace chess;

namespace {

struct Client : OnlinePlayer {
  std::unique_ptr<TcpLink> link;
  ReceiveBuffer wire;
  int marks = 0;

  explicit Client(int port) : link(TcpLink::connect("127.0.0.1", static_cast<unsigned short>(port))) {}

  // Reads messages, each applied to the game when `apply`, until one is `wanted`.
  template <class Wanted>
  std::optional<std::string> read_until(Wanted wanted, bool apply) {
    for (int tries = 0; tries < 1000; ++tries) {
      std::string bytes;
      if (link->receive(bytes, 65536) == Received::Closed) return std::nullopt;
      wire.append(bytes);
      while (std::optional<std::string> message = wire.take_message()) {
        if (apply) {
          const ReadResult read = read_server_message(*message);
          EXPECT_EQ(read.status, MessageStatus::Ok) << *message << ": " << read.why;
          if (read.message) EXPECT_TRUE(this->apply(*read.message)) << "refused: " << *message;
        }
        if (wanted(*message)) return message;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
  }
  // What the player's commands sent goes out, then a line that marks its end.
  std::string flush() {
    for (const std::string& line : out.sent) link->send(line);
    out.clear();
    const std::string mark = "speak|(mark " + std::to_string(++marks) + ")";
    link->send("send " + mark + "\n");
    return mark;
  }
  void at(const char* square) {
    s.x = file_of(parse_square(square));
    s.y = rank_of(parse_square(square));
  }
  EnterResult move(const char* from, const char* to) {
    at(from);
    EXPECT_EQ(press_enter(s, out, nullptr), EnterResult::PickedUp) << from;
    at(to);
    return press_enter(s, out, nullptr);
  }
  // Ctrl+D with the piece chosen: the choice takes it out of the list first.
  DropResult drop(PieceType type, const char* square) {
    at(square);
    EXPECT_EQ(drop_refusal(s), std::nullopt);
    const auto it = std::find_if(s.pieces.begin(), s.pieces.end(), [&](Piece p) { return type_of(p) == type; });
    EXPECT_NE(it, s.pieces.end());
    const Piece chosen = *it;
    s.pieces.erase(it);
    return drop_from_hand(s, chosen, out);
  }
};

// The mover's lines through the server to the other player, applied there;
// then both positions must be the same.
void deliver(Client& from, Client& to) {
  const std::string mark = from.flush();
  ASSERT_TRUE(to.read_until([&](const std::string& m) { return m == mark; }, true)) << "lost: " << mark;
  EXPECT_EQ(to.s.board.fen(), from.s.board.fen());
}

}  // namespace

TEST(DropRuleOnline, TheGuestFollowsTheHostsRule) {
  game_test::GameServer server;
  ASSERT_GT(server.port(), 0);
  for (const DropRule host_rule : {DropRule::Move, DropRule::Placement}) {
    const bool as_move = host_rule == DropRule::Move;
    SCOPED_TRACE(as_move ? "host's rule Move" : "host's rule Placement");
    Client host(server.port()), guest(server.port());
    ASSERT_TRUE(host.link && guest.link);
    host.s.options.crazyhouse_drops = host_rule;
    guest.s.options.crazyhouse_drops = as_move ? DropRule::Placement : DropRule::Move;  // never the game's

    // Paired as the lobby pairs them; the host then starts the game.
    host.link->send(hello_line() + new_game_line());
    const auto told =
        host.read_until([](const std::string& m) { return m.rfind("speak|Your game code is ", 0) == 0; }, false);
    ASSERT_TRUE(told);
    guest.link->send(hello_line() + join_line(told->substr(24, 6)));
    ASSERT_TRUE(host.read_until([](const std::string& m) { return m == "joined"; }, false));
    const DropRule drops = drop_rule_for("crazyhouse", host.s.options.crazyhouse_drops);
    host.link->send(board_line(true, "crazyhouse", std::nullopt, drops));
    start_game(host.s, {"online", true, "crazyhouse", Board(Variant::Crazyhouse), drops});
    ASSERT_TRUE(guest.read_until([](const std::string& m) { return m.rfind("board|", 0) == 0; }, true));
    EXPECT_EQ(guest.s.drop_rule, host_rule);
    EXPECT_FALSE(guest.s.wantturn);

    // Each side takes a pawn.
    const char* opening[][2] = {{"e2", "e4"}, {"d7", "d5"}, {"e4", "d5"}, {"d8", "d5"}};
    for (int i = 0; i < 4; ++i) {
      Client& mover = i % 2 == 0 ? host : guest;
      ASSERT_EQ(mover.move(opening[i][0], opening[i][1]), EnterResult::Moved);
      deliver(mover, i % 2 == 0 ? guest : host);
    }
    // Under Move each drop is the turn; under Placement the dropper moves after it.
    ASSERT_EQ(host.drop(PAWN, "e4"), as_move ? DropResult::Moved : DropResult::Placed);
    if (!as_move) ASSERT_EQ(host.move("g1", "f3"), EnterResult::Moved);
    deliver(host, guest);
    EXPECT_EQ(guest.s.board.side_to_move(), BLACK);
    if (as_move) {
      EXPECT_EQ(guest.out.said, (std::vector<std::string>{"pawn dropped at e4.", "It is your turn.", "(mark 3)"}));
    }
    ASSERT_EQ(guest.drop(PAWN, "e6"), as_move ? DropResult::Moved : DropResult::Placed);
    if (!as_move) ASSERT_EQ(guest.move("g8", "f6"), EnterResult::Moved);
    deliver(guest, host);
    EXPECT_EQ(host.s.board.side_to_move(), WHITE);
    EXPECT_TRUE(host.s.aipieces.empty() && guest.s.aipieces.empty()) << "the friend's pawn left its list";
    if (as_move) {
      // Both replayed the drops as moves: an engine could be told this game as its moves.
      EXPECT_EQ(host.s.board.move_stack(), guest.s.board.move_stack());
      EXPECT_EQ(guest.s.board.move_stack().size(), 6u);
      const std::vector<std::string> drops_kept = {"white pawn dropped at e4", "black pawn dropped at e6"};
      EXPECT_EQ(std::vector<std::string>(host.s.move_stack.end() - 2, host.s.move_stack.end()), drops_kept);
      EXPECT_EQ(std::vector<std::string>(guest.s.move_stack.end() - 2, guest.s.move_stack.end()), drops_kept);
    }
    host.link->send(quit_line());
  }
}
