// The relay over a shared pool whose store answers only when the test lets
// it: what a client sends or does while its "new" or "join" waits.
#include "server/relay.h"

#include <gtest/gtest.h>

#include "server/shared_registry.h"
#include "tests/server/test_doubles.h"

using namespace server;
using namespace server::doubles;

namespace {

using Lines = std::vector<std::string>;

// The order of members matters: the exchange works on the store, the registry on the exchange, and
// the relay on the registry and the recorder. Codes count up from 100000.
struct RelayWaiting : ::testing::Test {
  Store store;
  FakeExchange exchange{store};
  std::uint32_t next_number = 0;
  SharedRegistry games{exchange, "A", [this] { return next_number++; }};
  Recorder out;
  Relay relay{games, out};
  Clock::time_point now = Clock::time_point{} + std::chrono::hours(1);

  void SetUp() override {
    for (PlayerId id : {1, 2}) ASSERT_TRUE(relay.admit(id, "10.0.0." + std::to_string(id)));
    // From here on the store's answers are held back until `release_all`, which gives a test the
    // gap between a command and its result to act in.
    exchange.hold = true;
  }
  void say(PlayerId who, std::string_view line) { relay.line(who, line, now); }
};

TEST_F(RelayWaiting, LinesAfterNewWaitForItsAnswer) {
  say(1, "new");
  say(1, "code");
  // Player 1 isn't even told that there is no game yet: `code` is kept behind `new` and runs once
  // the answer is in, so it speaks the new code.
  EXPECT_TRUE(out.take(1).empty());
  exchange.release_all();
  EXPECT_EQ(out.take(1), (Lines{"speak|Your game code is 100000.\r\n", "speak|Your game code is 100000.\r\n"}));
}

TEST_F(RelayWaiting, SecondNewWhileTheFirstWaits) {
  // The lines are worked off in order. The first `new` gets 100000, the second replaces that game
  // with 100001, and `code` then sees the second. The replaced code must also leave the store, or
  // it would stay reserved with no game behind it.
  say(1, "new");
  say(1, "new");
  say(1, "code");
  exchange.release_all();
  EXPECT_EQ(out.take(1), (Lines{"speak|Your game code is 100000.\r\n", "speak|Your game code is 100001.\r\n",
                                "speak|Your game code is 100001.\r\n"}));
  EXPECT_EQ(games.code_of(1), "100001");
  EXPECT_EQ(games.games(), 1u);
  EXPECT_FALSE(exchange.now("100000"));
}

TEST_F(RelayWaiting, JoinThenQuitBeforeTheAnswer) {
  say(1, "new");
  exchange.release_all();
  out.take(1);
  say(2, "join 100000");
  // `quit` doesn't cancel the waiting join. It runs after it, so the host hears `joined` and then
  // `quit`, and the code is set free.
  say(2, "quit");
  EXPECT_TRUE(out.take(2).empty());
  exchange.release_all();
  EXPECT_EQ(out.take(1), (Lines{"joined\r\n", "quit\r\n"}));
  EXPECT_EQ(out.take(2), (Lines{"speak|You have joined the game. Your friend chooses the variant and the colours.\r\n",
                                "quit\r\n"}));
  EXPECT_EQ(games.games(), 0u);
  EXPECT_FALSE(exchange.now("100000"));
}

// The connection goes while "new" waits, closed by the client or by a
// shutdown: the code the store then reserves is set free again.
TEST_F(RelayWaiting, ConnectionGoneWhileNewWaits) {
  for (bool shutdown : {false, true}) {
    SCOPED_TRACE(shutdown ? "shutdown" : "closed by the client");
    say(1, "new");
    if (shutdown) {
      relay.shutdown();
      EXPECT_EQ(out.closed, (std::vector<PlayerId>{1, 2}));
      relay.gone(2, "server shutting down");
    }
    relay.gone(1, shutdown ? "server shutting down" : "closed by the client");
    auto before = relay.connections();  // 1 still counts until the answer comes
    exchange.release_all();
    // The check is relative because the shutdown round has already reported connection 2 gone,
    // while the first round still counts it.
    EXPECT_EQ(relay.connections(), before - 1);
    EXPECT_EQ(games.games(), 0u);
    EXPECT_FALSE(exchange.now("100000"));
    EXPECT_EQ(out.logged.back(),
              "connection 1 closed: " + std::string(shutdown ? "server shutting down" : "closed by the client"));
    ASSERT_TRUE(relay.admit(1, "10.0.0.1"));
    // Makes the next round draw 100000 again, the code that its check of the store looks for.
    next_number = 0;
  }
}

TEST_F(RelayWaiting, TooMuchSentWhileWaitingClosesTheConnection) {
  say(1, "new");
  // The lines are 1011 bytes each, 101100 in all, more than the relay will keep for a waiting
  // connection. It is closed a single time, although lines may still come in after that.
  for (int i = 0; i < 100; ++i) say(1, "send speak|" + std::string(1000, 'x'));
  EXPECT_EQ(out.closed, std::vector<PlayerId>{1});
  relay.gone(1, "closed by the server");
  exchange.release_all();
  EXPECT_EQ(games.games(), 0u);
  // The log gives the relay's own reason for closing, not the one passed to `gone` afterwards.
  EXPECT_EQ(out.logged.back(), "connection 1 closed: too many lines while waiting for the game");
}

}  // namespace
