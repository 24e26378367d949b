// What the player hears of the clocks: times in minutes, whole seconds and
// tenths, both clocks, the warnings of the player's own time, and the end of
// a game on time.
#include <gtest/gtest.h>

#include "fake_time.h"
#include "game/clock/clock_texts.h"

using namespace game::clock;
using namespace std::chrono_literals;
using std::chrono::milliseconds;

TEST(ClockTexts, SayMinutesSecondsAndTenthsAsTheTimeRunsShort) {
  struct Case {
    milliseconds left;
    const char* text;
  } cases[] = {
      {4min + 12s, "4 minutes 12 seconds"},
      {4min + 12s + 999ms, "4 minutes 12 seconds"},  // a clock rounds down
      {5min, "5 minutes"},
      {1min, "1 minute"},
      {1min + 1s, "1 minute 1 second"},
      {2min + 1s, "2 minutes 1 second"},
      {90min, "90 minutes"},
      {59999ms, "59 seconds"},
      {42s + 700ms, "42 seconds"},
      {10s, "10 seconds"},
      {9999ms, "9.9 seconds"},
      {8400ms, "8.4 seconds"},
      {8449ms, "8.4 seconds"},
      {1s, "1.0 seconds"},
      {50ms, "0.0 seconds"},
      {0ms, "0.0 seconds"},
      {-1500ms, "0.0 seconds"},
  };
  for (const Case& c : cases) EXPECT_EQ(time_text(c.left), c.text) << c.left.count() << " ms";
}

TEST(ClockTexts, SayThePlayersClockFirst) {
  FakeTime time;
  GameClock clock(TimeControl{5min, 0s}, time);
  clock.start(chess::WHITE);
  time.advance(48s);
  clock.move_made();
  time.advance(62s);
  EXPECT_EQ(clocks_text(clock, chess::WHITE, Opponent::Computer),
            "You have 4 minutes 12 seconds. The computer has 3 minutes 58 seconds.");
  EXPECT_EQ(clocks_text(clock, chess::BLACK, Opponent::Computer),
            "You have 3 minutes 58 seconds. The computer has 4 minutes 12 seconds.");
  EXPECT_EQ(clocks_text(clock, chess::BLACK, Opponent::Friend),
            "You have 3 minutes 58 seconds. Your friend has 4 minutes 12 seconds.");
}

TEST(ClockTexts, SayWhoseTimeIsUpAndHowTheGameEnds) {
  struct Case {
    chess::Color fallen;
    bool draw;
    Opponent opponent;
    const char* text;
  } cases[] = {
      {chess::WHITE, false, Opponent::Computer, "Your time is up. You lose!"},
      {chess::BLACK, false, Opponent::Computer, "The computer's time is up. You win!"},
      {chess::BLACK, false, Opponent::Friend, "Your friend's time is up. You win!"},
      {chess::WHITE, false, Opponent::Friend, "Your time is up. You lose!"},
      {chess::WHITE, true, Opponent::Computer, "Your time is up, but the computer cannot win: the game is a draw."},
      {chess::WHITE, true, Opponent::Friend, "Your time is up, but your friend cannot win: the game is a draw."},
      {chess::BLACK, true, Opponent::Computer, "The computer's time is up, but you cannot win: the game is a draw."},
      {chess::BLACK, true, Opponent::Friend, "Your friend's time is up, but you cannot win: the game is a draw."},
  };
  for (const Case& c : cases) EXPECT_EQ(time_up_text(TimeUp{c.fallen, c.draw}, chess::WHITE, c.opponent), c.text);
  // The player playing black hears the same of their own clock.
  EXPECT_EQ(time_up_text(TimeUp{chess::BLACK, false}, chess::BLACK, Opponent::Computer), "Your time is up. You lose!");
}

TEST(TimeWarnings, AreSaidOnceAsTheTimeFallsThroughEachMark) {
  TimeWarnings warnings(3min);
  struct Step {
    milliseconds left;
    std::optional<std::string> said;
  } steps[] = {
      {2min, std::nullopt},      {60001ms, std::nullopt},
      {60s, "One minute left."}, {59s, std::nullopt},  // once, not on every look at the clock
      {45s, std::nullopt},       {30s + 1ms, std::nullopt},
      {29s, "30 seconds left."}, {33s, std::nullopt},       // an increment lifts the time over the mark ...
      {28s, "30 seconds left."},                            // ... so falling through it again warns again
      {11s, std::nullopt},       {2s, "10 seconds left."},  // past 10 s at once
      {0ms, std::nullopt},
  };
  for (const Step& s : steps) EXPECT_EQ(warnings.after(s.left), s.said) << s.left.count() << " ms";
  // A jump through several marks says only the lowest.
  TimeWarnings jump(2min);
  EXPECT_EQ(jump.after(9s), "10 seconds left.");
  // A game that starts on a mark does not warn of it.
  TimeWarnings one_minute_game(1min);
  EXPECT_EQ(one_minute_game.after(59s), std::nullopt);
  EXPECT_EQ(one_minute_game.after(30s), "30 seconds left.");
}
