/*
 * Runs the relay's line protocol with an in-memory registry and a recorder in place of sockets. A
 * test admits connections, feeds in their lines with a time of its choosing, and may then report a
 * connection gone. It reads back what the relay handed to the recorder: lines for each player,
 * connections to close and log entries. Taking a player's lines also empties them, so a later
 * check sees only what came since.
 */
#include "server/relay.h"

#include "tests/server/test_doubles.h"

#include <gtest/gtest.h>

#include <map>

using namespace server;
using namespace server::doubles;

namespace {

using Lines = std::vector<std::string>;

// Members are built in the order declared: the number source before the registry that draws from
// it, and the registry and recorder before the relay that works on them. Codes count up from
// 234567 in each test, since the draws start at 134567 and the registry adds 100000.
struct RelayTest : ::testing::Test {
  std::uint32_t next_number = 234567 - 100000;
  LocalRegistry games{[this] { return next_number++; }};
  Recorder out;
  Relay relay{games, out};
  Clock::time_point now = Clock::time_point{} + std::chrono::hours(1);

  // The clock stands still until a test moves `now`, so attempts to join fall into the same minute
  // unless a test says otherwise.
  void say(PlayerId who, std::string_view line) { relay.line(who, line, now); }
  // Opens a game for `host` and returns its code.
  std::string host_game(PlayerId host) {
    say(host, "new");
    // Takes the code from the registry and not from the reply, so the check below proves that the
    // code spoken is the one registered, and that nothing else was sent.
    auto code = *games.code_of(host);
    EXPECT_EQ(out.take(host), Lines{"speak|Your game code is " + code + ".\r\n"});
    return code;
  }
  // Leaves both players' lines taken, so the caller starts with nothing pending from the pairing.
  void pair(PlayerId host, PlayerId guest) {
    say(guest, "join " + host_game(host));
    EXPECT_EQ(out.take(host), Lines{"joined\r\n"});
    EXPECT_EQ(out.take(guest).size(), 1u);
  }
};

TEST_F(RelayTest, WholeGame) {
  ASSERT_TRUE(relay.admit(1, "10.0.0.1"));
  ASSERT_TRUE(relay.admit(2, "10.0.0.2"));
  // A line that is no command gets no answer, and neither does `send` without a game: the first
  // thing player 2 receives is the reply to `code`.
  say(1, "chess");
  say(2, "chess");
  say(1, "send speak|nobody hears this");
  say(2, "code");
  EXPECT_EQ(out.take(2), Lines{"speak|You have no game yet.\r\n"});
  auto code = host_game(1);
  EXPECT_EQ(code, "234567");
  say(1, "code");
  EXPECT_EQ(out.take(1), Lines{"speak|Your game code is 234567.\r\n"});
  say(2, " join 234567");  // not a command: ignored
  EXPECT_TRUE(out.take(1).empty());
  say(2, "join 234567");
  EXPECT_EQ(out.take(1), Lines{"joined\r\n"});
  // The guest hears a spoken confirmation and nothing its client would act on.
  EXPECT_EQ(out.take(2), Lines{"speak|You have joined the game. Your friend chooses the variant and the colours.\r\n"});
  say(2, "code");
  EXPECT_EQ(out.take(2), Lines{"speak|Your game code is 234567.\r\n"});

  say(1, "send board|black|standard");
  say(1, "send speak|a|b");
  // Three of these lines never arrive: the bare `quit`, the one with line breaks inside, which the
  // partner would read as a separate `joined`, and the one where byte C3 isn't followed by a valid
  // UTF-8 continuation.
  say(1, "send quit");
  say(1, "send \njoined\n|x");
  say(1, "send speak|\xc3(");
  // An empty text is passed on as a bare line end. In the next line the carriage return belongs to
  // the text and is kept, so the relay's own line end after it makes \r\r\n.
  say(1, "send ");
  say(1, "send speak|caf\xc3\xa9\r");
  EXPECT_EQ(out.take(2), (Lines{"board|black|standard\r\n", "speak|a|b\r\n", "\r\n", "speak|caf\xc3\xa9\r\r\n"}));
  // With the four lines that reached player 2, this one makes the count of 5 checked below. The
  // relay's own words, such as `joined` and the spoken replies, are not in it.
  say(2, "send move|e7|e5");
  EXPECT_EQ(out.take(1), Lines{"move|e7|e5\r\n"});

  // `quit` ends the game and not the connection: both sides are answered, and player 1 goes on to
  // open another game below.
  say(2, "quit");
  EXPECT_EQ(out.take(1), Lines{"quit\r\n"});
  EXPECT_EQ(out.take(2), Lines{"quit\r\n"});
  say(1, "send speak|after the game");
  EXPECT_TRUE(out.take(2).empty());
  EXPECT_EQ(games.games(), 0u);
  // Only the lines handed over count; the log names the game by number, never by its code.
  EXPECT_EQ(relay.lines_relayed(), 5u);
  EXPECT_EQ(out.logged, (Lines{"connection 1 from 10.0.0.1 accepted", "connection 2 from 10.0.0.2 accepted",
                               "connection 1 opened game number 1", "connection 2 joined game number 1",
                               "connection 2 left game number 1"}));
  // The next game has the next number.
  say(1, "new");
  EXPECT_EQ(out.logged.back(), "connection 1 opened game number 2");
}

TEST_F(RelayTest, FailedJoinsAreSpokenThenQuit) {
  for (PlayerId id : {1, 2, 3, 4, 5, 6}) ASSERT_TRUE(relay.admit(id, "10.0.0." + std::to_string(id)));
  pair(1, 2);
  struct Case {
    std::string line;
    std::string spoken;
  };
  // 42 is too short for a code, yet it is looked up and named as an unknown game. A letter or a
  // seventh digit is refused before that, with the words about six digits.
  const std::vector<Case> cases = {
      {"join", "speak|You gave no game code."},
      {"join    ", "speak|You gave no game code."},
      {"join 12345a", "speak|A game code has six digits."},
      {"join 1234567", "speak|A game code has six digits."},
      {"join 42", "speak|There is no game with code 42."},
      {"join 234567", "speak|Game 234567 already has two players."},
  };
  // The six joins go round guests 3 to 6, at most two for each and each guest at its own address,
  // so the limit of five a minute can't answer in place of the message under test.
  PlayerId guest = 3;
  for (const auto& c : cases) {
    say(guest, c.line);
    EXPECT_EQ(out.take(guest), (Lines{c.spoken + "\r\n", "quit\r\n"})) << c.line;
    EXPECT_EQ(games.code_of(guest), std::nullopt);
    guest = guest == 6 ? 3 : guest + 1;
  }
  EXPECT_TRUE(out.take(1).empty());
  EXPECT_TRUE(out.take(2).empty());
}

TEST_F(RelayTest, JoinsAreLimitedPerConnectionAndPerAddress) {
  const std::string busy = "speak|Too many attempts to join. Please wait a minute and try again.\r\n";
  ASSERT_TRUE(relay.admit(1, "10.0.0.1"));
  ASSERT_TRUE(relay.admit(9, "10.0.0.9"));
  auto code = host_game(9);
  for (int i = 0; i < 5; ++i) {
    // A failed join tells the client to quit but leaves the connection open on the relay's side,
    // so the same connection can try again.
    say(1, "join 111111");
    EXPECT_EQ(out.take(1)[0], "speak|There is no game with code 111111.\r\n");
  }
  // The sixth attempt in the minute is refused, even with the right code.
  say(1, "join " + code);
  EXPECT_EQ(out.take(1), (Lines{busy, "quit\r\n"}));
  // The host isn't told, and the guest hears only that it tried too often, so the refusal doesn't
  // show that the code was right.
  EXPECT_TRUE(out.take(9).empty());
  // All six attempts were made at one instant, so 61 seconds later the whole minute's count is
  // gone.
  now += std::chrono::seconds(61);
  say(1, "join " + code);
  EXPECT_EQ(out.take(9), Lines{"joined\r\n"});

  // Five connections from one address share its five attempts.
  for (PlayerId id = 20; id < 26; ++id) ASSERT_TRUE(relay.admit(id, "10.0.0.20"));
  for (PlayerId id = 20; id < 25; ++id) {
    say(id, "join 111111");
    EXPECT_EQ(out.take(id)[0], "speak|There is no game with code 111111.\r\n");
  }
  // Connection 25 has not tried before, so only the count kept for its address can refuse it.
  say(25, "join 111111");
  EXPECT_EQ(out.take(25), (Lines{busy, "quit\r\n"}));
  ASSERT_TRUE(relay.admit(30, "10.0.0.30"));
  say(30, "join 111111");
  EXPECT_EQ(out.take(30)[0], "speak|There is no game with code 111111.\r\n");
}

TEST_F(RelayTest, PartnerLeavingIsTold) {
  for (PlayerId id : {1, 2, 3, 4}) ASSERT_TRUE(relay.admit(id, "10.0.0.1"));
  const Lines left = {"speak|Your friend has left the game.\r\n", "quit\r\n"};
  pair(1, 2);
  relay.gone(2, "closed by the client");
  EXPECT_EQ(out.take(1), left);
  EXPECT_EQ(out.logged.back(), "connection 2 closed: closed by the client");
  EXPECT_EQ(games.games(), 0u);
  // A host waiting alone leaves quietly; its code is gone.
  auto code = host_game(3);
  relay.gone(3, "idle");
  // Asks the registry directly, since the relay's answer would also depend on its own limits.
  EXPECT_EQ(games.join(4, code).status, JoinResult::Status::NoSuchGame);
  relay.gone(3, "twice");  // no second report
  EXPECT_EQ(out.logged.back(), "connection 3 closed: idle");
}

TEST_F(RelayTest, SecondNewReplacesTheGame) {
  for (PlayerId id : {1, 2, 3}) ASSERT_TRUE(relay.admit(id, "10.0.0.1"));
  pair(1, 2);
  // The second `new` ends the running game before it opens the next. The old guest is told as if
  // the host had left, 234567 stops working, and the host waits again under 234568.
  auto second = host_game(1);
  EXPECT_EQ(second, "234568");
  EXPECT_EQ(out.take(2), (Lines{"speak|Your friend has left the game.\r\n", "quit\r\n"}));
  say(3, "join 234567");
  EXPECT_EQ(out.take(3)[0], "speak|There is no game with code 234567.\r\n");
  say(3, "join 234568");
  EXPECT_EQ(out.take(1), Lines{"joined\r\n"});
  // Quit while waiting or with no game: the client is answered all the same.
  say(2, "quit");
  EXPECT_EQ(out.take(2), Lines{"quit\r\n"});
}

TEST(RelayLimits, JoinsPerConnectionCountWhenTheAddressMayDoMore) {
  LocalRegistry games;
  Recorder out;
  Relay relay(games, out, Limits{.joins_per_minute = 3, .address_joins_per_minute = 100});
  auto now = Clock::time_point{} + std::chrono::hours(1);
  ASSERT_TRUE(relay.admit(1, "a"));
  ASSERT_TRUE(relay.admit(2, "a"));
  for (int i = 0; i < 3; ++i) relay.line(1, "join 111111", now);
  // Three failed joins give two lines each, the spoken reason and `quit`.
  EXPECT_EQ(out.take(1).size(), 6u);
  relay.line(1, "join 111111", now);
  EXPECT_EQ(out.take(1)[0], "speak|Too many attempts to join. Please wait a minute and try again.\r\n");
  relay.line(2, "join 111111", now);
  EXPECT_EQ(out.take(2)[0], "speak|There is no game with code 111111.\r\n");
  // A closed connection's count goes with it.
  relay.gone(1, "closed by the client");
  // The same number is admitted again and `now` has not moved, so the next join can be answered
  // only if `gone` dropped the old count.
  ASSERT_TRUE(relay.admit(1, "a"));
  relay.line(1, "join 111111", now);
  EXPECT_EQ(out.take(1)[0], "speak|There is no game with code 111111.\r\n");
}

TEST(RelayLimits, ConnectionCaps) {
  LocalRegistry games;
  Recorder out;
  // With 3 places in all and 2 per address, 1 and 2 fill address a and 3 is refused. Connection 4
  // fills the last place, so 5 is refused although c is new. When 1 leaves, 6 takes its place and
  // 7 is refused again.
  Relay relay(games, out, Limits{.max_connections = 3, .max_per_address = 2});
  const Lines busy = {"speak|The server is busy. Please try again later.\r\n", "quit\r\n"};
  EXPECT_TRUE(relay.admit(1, "a"));
  EXPECT_TRUE(relay.admit(2, "a"));
  EXPECT_FALSE(relay.admit(3, "a"));
  EXPECT_EQ(out.take(3), busy);
  EXPECT_TRUE(relay.admit(4, "b"));
  EXPECT_FALSE(relay.admit(5, "c"));
  EXPECT_EQ(out.take(5), busy);
  // A refused connection is told why and then closed by the relay itself; the caller learns of it
  // from the false result.
  EXPECT_EQ(out.closed, (std::vector<PlayerId>{3, 5}));
  relay.gone(3, "refused");  // never admitted: changes nothing
  EXPECT_EQ(relay.connections(), 3u);
  relay.gone(1, "closed by the client");
  EXPECT_TRUE(relay.admit(6, "a"));
  EXPECT_FALSE(relay.admit(7, "a"));
}

TEST_F(RelayTest, ShutdownTellsEveryone) {
  for (PlayerId id : {1, 2, 3, 4}) ASSERT_TRUE(relay.admit(id, "10.0.0.1"));
  // Covers a connection in a game (1 and 2), one hosting alone (3) and one without a game (4). All
  // get the same two lines, and the pair isn't also told that a friend has left.
  pair(1, 2);
  host_game(3);
  relay.shutdown();
  for (PlayerId id : {1, 2, 3, 4})
    EXPECT_EQ(out.take(id), (Lines{"speak|The server is shutting down.\r\n", "quit\r\n"})) << id;
  // The order in which connections are closed isn't fixed by this test, so the list is sorted
  // before it is compared.
  std::sort(out.closed.begin(), out.closed.end());
  EXPECT_EQ(out.closed, (std::vector<PlayerId>{1, 2, 3, 4}));
}

}  // namespace
