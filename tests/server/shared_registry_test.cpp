// The shared pool's logic with two nodes on an in-memory store and note queue.
#include "server/shared_registry.h"

#include "tests/server/test_doubles.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace server;
using namespace server::doubles;

namespace {

struct TwoNodes {
  Store store;
  FakeExchange ea{store}, eb{store};
  std::uint32_t next_code = 0;
  SharedRegistry a{ea, "A", [this] { return next_code; }};
  SharedRegistry b{eb, "B", [this] { return next_code; }};

  // Hands every queued note to its node; returns what reached local players.
  std::vector<std::pair<PlayerId, std::string>> pump() {
    std::vector<std::pair<PlayerId, std::string>> out;
    while (!store.notes.empty()) {
      auto [node, note] = store.notes.front();
      store.notes.pop_front();
      for (auto& d : (node == "A" ? a : b).receive(note)) out.emplace_back(d.to, d.wire);
    }
    return out;
  }
};

using Got = std::vector<std::pair<PlayerId, std::string>>;

}  // namespace

TEST(SharedRegistry, CodesAreUniqueAcrossNodes) {
  TwoNodes n;
  n.next_code = 5;
  EXPECT_EQ(open_now(n.a, 1), "100005");
  // B draws the number A holds, then another.
  std::uint32_t draws[] = {5, 7};
  int i = 0;
  SharedRegistry b2(n.eb, "B", [&] { return draws[i++]; });
  EXPECT_EQ(open_now(b2, 1), "100007");
}

TEST(SharedRegistry, JoinAcrossNodesThenRelayAndEnd) {
  TwoNodes n;
  n.next_code = 1;
  auto code = open_now(n.a, 1);
  auto joined = join_now(n.b, 9, code);
  ASSERT_EQ(joined.status, JoinResult::Status::Joined);
  EXPECT_TRUE(n.b.remote(joined.host));
  n.b.forward(joined.host, "joined\r\n");
  EXPECT_EQ(n.pump(), (Got{{1, "joined\r\n"}}));
  auto guest = n.a.partner(1);
  ASSERT_TRUE(guest);
  EXPECT_TRUE(n.a.remote(*guest));
  // A third player on either node finds the game full.
  EXPECT_EQ(join_now(n.a, 2, code).status, JoinResult::Status::Full);
  EXPECT_EQ(join_now(n.b, 3, code).status, JoinResult::Status::Full);
  n.a.forward(*guest, "move|g1|f3\r\n");
  EXPECT_EQ(n.pump(), (Got{{9, "move|g1|f3\r\n"}}));
  // The host leaves: the guest's node ends the game and passes on the last words.
  auto partner = n.a.end(1);
  ASSERT_EQ(partner, guest);
  n.a.forward(*partner, "speak|Your friend has left the game.\r\n");
  n.a.forward(*partner, "quit\r\n");
  EXPECT_EQ(n.pump(), (Got{{9, "speak|Your friend has left the game.\r\n"}, {9, "quit\r\n"}}));
  EXPECT_FALSE(n.b.code_of(9));
  EXPECT_EQ(join_now(n.b, 4, code).status, JoinResult::Status::NoSuchGame);
  // Late words for the game that is over reach no one.
  n.a.forward(*partner, "quit\r\n");
  EXPECT_EQ(n.pump(), Got{});
}

TEST(SharedRegistry, NotesThatDoNotFitAreIgnored) {
  TwoNodes n;
  n.next_code = 1;
  auto code = open_now(n.a, 1);
  const std::vector<std::string> notes = {"",
                                          "msg",
                                          "msg 1",
                                          "msg x " + code + "\nhi\r\n",
                                          "msg 2 " + code + "\nhi\r\n",
                                          "msg 1 999999\nhi\r\n",
                                          "msg 1 -\nhi\r\n",
                                          "end 1 999999",
                                          "end x " + code,
                                          "frob 1 2"};
  for (const auto& note : notes) {
    EXPECT_TRUE(n.a.receive(note).empty()) << note;
    EXPECT_EQ(n.a.code_of(1), code) << note;
  }
}

TEST(SharedRegistry, SilentNodeOrphansItsPartners) {
  TwoNodes n;
  n.next_code = 1;
  auto code = open_now(n.a, 1);
  ASSERT_EQ(join_now(n.b, 9, code).status, JoinResult::Status::Joined);
  n.pump();
  auto t0 = Clock::now();
  n.a.heard("B", t0);
  n.b.heard("A", t0);
  const struct {
    Clock::duration after;
    bool orphaned;
  } cases[] = {{std::chrono::seconds(1), false}, {std::chrono::seconds(3), true}};
  for (const auto& c : cases) {
    EXPECT_EQ(n.a.orphans(t0 + c.after, std::chrono::seconds(3)).size(), c.orphaned ? 1u : 0u);
    EXPECT_EQ(n.b.orphans(t0 + c.after, std::chrono::seconds(3)),
              c.orphaned ? std::vector<PlayerId>{9} : std::vector<PlayerId>{});
  }
}

namespace {
constexpr auto LIMIT = std::chrono::seconds(3);

// A node C beside games stored by others: C has heard its own beats back for
// `linked_for` up to now, and node A last `a_silent` ago (B just now).
struct Survivor {
  Store store;
  FakeExchange ec{store};
  std::vector<std::uint32_t> draws{5, 6};
  std::size_t drawn = 0;
  SharedRegistry c;
  Survivor(Clock::duration a_silent, Clock::duration linked_for, const std::string& name = "C")
      : c{ec, name, [this] { return draws[drawn++ % draws.size()]; }, LIMIT} {
    auto now = Clock::now();
    for (auto t = now - linked_for; t <= now; t += std::chrono::milliseconds(500)) c.heard(name, t);
    c.heard("A", now - a_silent);
    c.heard("B", now);
  }
  void stored(const std::string& code, const std::string& value) { store.slots[code] = {value, store.next++, true}; }
};
}  // namespace

TEST(SharedRegistry, AGameWhosePlayersNodesAreDeadIsFreed) {
  using S = JoinResult::Status;
  const struct {
    const char* game;
    Clock::duration a_silent, linked_for;
    S joining;
    bool freed;
  } cases[] = {
      {"A 1", std::chrono::seconds(4), std::chrono::seconds(4), S::NoSuchGame, true},
      {"A 1 A 2", std::chrono::seconds(4), std::chrono::seconds(4), S::NoSuchGame, true},
      {"A 1 A 2", std::chrono::seconds(1), std::chrono::seconds(4), S::Full, false},
      {"A 1 B 2", std::chrono::seconds(4), std::chrono::seconds(4), S::Full, false},  // B ends it itself
      // C's own link was cut until a second ago: the silence may be its own.
      {"A 1 A 2", std::chrono::seconds(4), std::chrono::seconds(1), S::Full, false},
      {"A 1", std::chrono::seconds(4), std::chrono::seconds(1), S::Joined, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.game);
    Survivor n(c.a_silent, c.linked_for);
    n.stored("100005", c.game);
    EXPECT_EQ(join_now(n.c, 9, "100005").status, c.joining);
    EXPECT_EQ(!n.ec.now("100005"), c.freed);
    // Opening a game draws 100005 first: it gets it only if it was free.
    Survivor m(c.a_silent, c.linked_for);
    m.stored("100005", c.game);
    EXPECT_EQ(open_now(m.c, 1), c.freed ? "100005" : "100006");
    EXPECT_EQ(m.ec.now("100005")->value, c.freed ? "C 1" : c.game);
  }
}

TEST(SharedRegistry, TheLowestLivingNodeSweepsTheCodesOfDeadNodesOnceOneDies) {
  const struct {
    const char *code, *game;
    bool abandoned;
  } games[] = {{"100001", "A 1 A 2", true},
               {"100002", "A 3", true},
               {"100003", "A 4 B 5", false},
               {"100004", "B 6 B 7", false},
               {"100005", "0 8", false}};
  for (const std::string name : {"0", "C"}) {
    SCOPED_TRACE(name);
    const bool sweeper = name == "0";  // B is alive, and comes before C
    Survivor n(std::chrono::seconds(4), std::chrono::seconds(4), name);
    for (const auto& g : games) n.stored(g.code, g.game);
    std::vector<std::size_t> swept;
    n.c.on_swept([&](std::size_t freed) { swept.push_back(freed); });
    n.c.tend(Clock::now());
    EXPECT_EQ(swept, sweeper ? std::vector<std::size_t>{2} : std::vector<std::size_t>{});
    for (const auto& g : games) EXPECT_EQ(n.ec.now(g.code).has_value(), !(sweeper && g.abandoned)) << g.code;
    // No one has died since: a code left behind waits for a join or a new game to meet it.
    n.stored("100001", "A 1 A 2");
    n.c.tend(Clock::now());
    EXPECT_TRUE(n.ec.now("100001"));
    n.c.heard("D", Clock::now() - std::chrono::seconds(4));  // D was alive, and is silent now
    n.c.tend(Clock::now());
    EXPECT_EQ(n.ec.now("100001").has_value(), !sweeper);
  }
}

TEST(SharedRegistry, ASweepOfManyCodesIsSpreadOverBeats) {
  Survivor n(std::chrono::seconds(4), std::chrono::seconds(4), "0");
  for (int i = 0; i < 300; ++i) n.stored(std::to_string(100000 + i), "A " + std::to_string(i));
  std::vector<std::size_t> swept;
  n.c.on_swept([&](std::size_t freed) { swept.push_back(freed); });
  auto left = [&] {
    return std::count_if(n.store.slots.begin(), n.store.slots.end(), [](auto& s) { return s.second.present; });
  };
  n.c.tend(Clock::now());
  EXPECT_GT(left(), 0);
  EXPECT_LT(left(), 300);
  EXPECT_TRUE(swept.empty());
  n.c.tend(Clock::now());
  EXPECT_EQ(left(), 0);
  EXPECT_EQ(swept, std::vector<std::size_t>{300});
}

TEST(SharedRegistry, AGameEndedWhileTheStoreIsOutOfReachIsFreedOnceBack) {
  const struct {
    const char* name;
    std::optional<std::string> meanwhile;  // what another node made of the code during the outage
    std::optional<std::string> after;
  } cases[] = {
      {"still the ended game", std::nullopt, std::nullopt},
      {"taken again by another node", "C 7", "C 7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TwoNodes n;
    n.next_code = 1;
    auto code = open_now(n.a, 1);
    ASSERT_EQ(join_now(n.a, 2, code).status, JoinResult::Status::Joined);
    n.ea.unreachable = true;
    EXPECT_EQ(n.a.end(2), std::optional<PlayerId>(1));
    EXPECT_EQ(n.a.unfreed(), 1u);
    n.a.tend(Clock::now());  // still out of reach: kept for the next beat
    EXPECT_EQ(n.a.unfreed(), 1u);
    ASSERT_TRUE(n.ea.now(code));
    if (c.meanwhile) n.store.slots[code] = {*c.meanwhile, n.store.next++, true};
    n.ea.unreachable = false;
    n.a.tend(Clock::now());
    EXPECT_EQ(n.a.unfreed(), 0u);
    auto held = n.ea.now(code);
    EXPECT_EQ(held ? std::optional(held->value) : std::nullopt, c.after);
  }
}

TEST(SharedRegistry, HostLeavingWhileTheStoreTakesTheGuestLeavesNoGame) {
  for (bool host_here : {true, false}) {
    SCOPED_TRACE(host_here ? "host on the guest's node" : "host on another node");
    TwoNodes n;
    n.next_code = 1;
    auto& hosts = host_here ? n.a : n.b;
    auto code = open_now(hosts, 1);
    n.ea.hold = true;
    std::optional<JoinResult> result;
    n.a.join(2, code, [&](JoinResult r) { result = r; });
    ASSERT_TRUE(n.ea.release());  // the look-up finds the host waiting
    EXPECT_FALSE(result);
    hosts.end(1);
    n.ea.release_all();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, JoinResult::Status::NoSuchGame);
    EXPECT_EQ(n.a.code_of(2), std::nullopt);
    EXPECT_EQ(n.a.games() + n.b.games(), 0u);
    EXPECT_FALSE(n.ea.now(code));
  }
}

TEST(SharedRegistry, OpensWaitingAtOnceOnTwoNodesGetTwoCodes) {
  TwoNodes n;
  n.ea.hold = n.eb.hold = true;
  n.next_code = 5;
  std::string got_a, got_b;
  n.a.open(1, [&](std::string c) { got_a = c; });
  n.b.open(1, [&](std::string c) { got_b = c; });
  ASSERT_TRUE(n.ea.release());
  EXPECT_EQ(got_a, "100005");
  n.next_code = 6;
  ASSERT_TRUE(n.eb.release());  // refused: the code went to A meanwhile
  EXPECT_EQ(got_b, "");
  n.eb.release_all();
  EXPECT_EQ(got_b, "100006");
  EXPECT_EQ(n.a.code_of(1), "100005");
  EXPECT_EQ(n.b.code_of(1), "100006");
}
