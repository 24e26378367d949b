/*
 * Tests three pieces: the registry that keeps games within one process, the random source of code
 * numbers, and the limiter that counts attempts per key in a sliding window. A code is 100000 plus
 * a number below 900000, so it has six digits, and the registry draws again while a code is in
 * use. Numbers and times are passed in, which makes results exact; only the random source is
 * judged by its spread.
 */
#include "server/registry.h"

#include <gtest/gtest.h>

#include <set>

#include "server/rate_limit.h"

using namespace server;

TEST(LocalRegistry, NeverHandsOutACodeInUse) {
  // The source repeats itself; every game still gets its own code.
  std::vector<std::uint32_t> draws = {5, 5, 5, 899999, 5, 899999, 0};
  std::size_t next = 0;
  LocalRegistry games([&] { return draws[next++ % draws.size()]; });
  // The first game takes draw 5. The second skips two more 5s and takes 899999; the third skips 5
  // and 899999 and takes 0.
  EXPECT_EQ(games.open(1), "100005");
  EXPECT_EQ(games.open(2), "999999");
  EXPECT_EQ(games.open(3), "100000");
  EXPECT_EQ(games.games(), 3u);
  // Once a game ends its code is free again.
  games.end(1);
  // Starts the draws again from 5. With the other two codes still held, 5 is the one number in the
  // list that can succeed.
  next = 0;
  EXPECT_EQ(games.open(4), "100005");
}

TEST(LocalRegistry, JoinPartnerAndEnd) {
  LocalRegistry games([] { return 123456 - 100000; });
  auto code = games.open(10);
  EXPECT_EQ(code, "123456");
  EXPECT_EQ(games.partner(10), std::nullopt);
  EXPECT_EQ(games.join(20, "654321").status, JoinResult::Status::NoSuchGame);
  auto joined = games.join(20, "123456");
  EXPECT_EQ(joined.status, JoinResult::Status::Joined);
  EXPECT_EQ(joined.host, 10u);
  EXPECT_EQ(games.join(30, "123456").status, JoinResult::Status::Full);
  EXPECT_EQ(games.partner(10), 20u);
  EXPECT_EQ(games.partner(20), 10u);
  EXPECT_EQ(games.partner(30), std::nullopt);
  EXPECT_EQ(games.code_of(20), "123456");
  EXPECT_EQ(games.code_of(30), std::nullopt);
  // Either side ends the game for both.
  EXPECT_EQ(games.end(20), 10u);
  EXPECT_EQ(games.code_of(10), std::nullopt);
  EXPECT_EQ(games.partner(10), std::nullopt);
  EXPECT_EQ(games.end(10), std::nullopt);
  EXPECT_EQ(games.games(), 0u);
}

TEST(SecureCodeNumber, SpreadsOverTheWholeRange) {
  std::set<std::uint32_t> seen;
  bool low = false, high = false;
  // Chance alone gives about 9 repeats in 4000 draws (4000 * 3999 / 2 / 900000), so 3900 distinct
  // numbers is a loose floor that a source stuck in a short cycle would still miss.
  for (int i = 0; i < 4000; ++i) {
    auto n = secure_code_number();
    ASSERT_LT(n, 900000u);
    seen.insert(n);
    low |= n < 300000;
    high |= n >= 600000;
  }
  EXPECT_GT(seen.size(), 3900u);
  EXPECT_TRUE(low && high);
}

TEST(RateLimiter, AllowsFiveAMinutePerKey) {
  RateLimiter limiter(5, std::chrono::minutes(1));
  auto t0 = Clock::time_point{} + std::chrono::hours(1);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(limiter.attempt("a", t0 + std::chrono::seconds(i)));
  EXPECT_FALSE(limiter.attempt("a", t0 + std::chrono::seconds(10)));
  EXPECT_TRUE(limiter.attempt("b", t0 + std::chrono::seconds(10)));
  // A refused attempt counts too: whoever keeps trying stays shut out.
  EXPECT_FALSE(limiter.attempt("a", t0 + std::chrono::seconds(59)));
  EXPECT_TRUE(limiter.attempt("a", t0 + std::chrono::seconds(200)));
  // Without refusals, the oldest attempt ages out after a minute.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(limiter.attempt("c", t0 + std::chrono::seconds(i)));
  EXPECT_FALSE(limiter.attempt("c", t0 + std::chrono::seconds(59)));
  limiter.forget("c");
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(limiter.attempt("c", t0 + std::chrono::seconds(i)));
  // At 60 s the attempt from 0 s has just left the window. Four remain, so one more fits, and the
  // next at the same instant is refused.
  EXPECT_TRUE(limiter.attempt("c", t0 + std::chrono::seconds(60)));
  EXPECT_FALSE(limiter.attempt("c", t0 + std::chrono::seconds(60)));
  limiter.forget("c");
  limiter.forget("a");
  EXPECT_EQ(limiter.keys(), 1u);
}
