// The clocks' arithmetic on a clock the test moves, the end of a game on
// time, what the computer is told of the clocks, and the time controls a
// player can choose or type.
#include <gtest/gtest.h>

#include <vector>

#include "chess/board.h"
#include "fake_time.h"
#include "game/clock/game_clock.h"
#include "game/clock/search_clock.h"
#include "game/clock/time_control.h"
#include "game/clock/time_up.h"

using namespace game::clock;
using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

const TimeControl five_plus_three{5min, 3s};

// One step of a game on the clock: time passes, then perhaps a move.
struct Step {
  milliseconds passes;
  bool move;
};

}  // namespace

TEST(GameClock, RunsForTheSideToMoveAndAddsTheIncrementAfterTheMove) {
  struct Case {
    const char* what;
    TimeControl control;
    std::vector<Step> steps;
    milliseconds white, black;
    chess::Color to_move;
  } cases[] = {
      {"nothing has passed", five_plus_three, {}, 5min, 5min, chess::WHITE},
      {"white thinks", five_plus_three, {{12s, false}}, 5min - 12s, 5min, chess::WHITE},
      {"white moves after 12 s", five_plus_three, {{12s, true}}, 5min - 12s + 3s, 5min, chess::BLACK},
      {"then black thinks", five_plus_three, {{12s, true}, {4500ms, false}}, 5min - 9s, 5min - 4500ms, chess::BLACK},
      {"both move",
       five_plus_three,
       {{12s, true}, {4500ms, true}, {1s, false}},
       5min - 10s,
       5min - 1500ms,
       chess::WHITE},
      {"an instant move gains the increment", five_plus_three, {{0ms, true}}, 5min + 3s, 5min, chess::BLACK},
      {"no increment", TimeControl{30min, 0s}, {{20s, true}, {10s, true}}, 30min - 20s, 30min - 10s, chess::WHITE},
  };
  for (const Case& c : cases) {
    FakeTime time;
    GameClock clock(c.control, time);
    clock.start(chess::WHITE);
    for (const Step& s : c.steps) {
      time.advance(s.passes);
      if (s.move) {
        EXPECT_TRUE(clock.move_made()) << c.what;
      }
    }
    EXPECT_EQ(clock.remaining(chess::WHITE), c.white) << c.what;
    EXPECT_EQ(clock.remaining(chess::BLACK), c.black) << c.what;
    EXPECT_EQ(clock.side_to_move(), c.to_move) << c.what;
    EXPECT_FALSE(clock.fallen()) << c.what;
  }
}

TEST(GameClock, StopsAndGoesOnWithWhatWasLeft) {
  FakeTime time;
  GameClock clock(five_plus_three, time);
  time.advance(10s);  // not started: nothing runs
  EXPECT_EQ(clock.remaining(chess::WHITE), 5min);
  clock.start(chess::BLACK);
  time.advance(10s);
  clock.stop();
  time.advance(1min);
  EXPECT_EQ(clock.remaining(chess::BLACK), 5min - 10s);
  clock.start(chess::BLACK);
  time.advance(5s);
  EXPECT_EQ(clock.remaining(chess::BLACK), 5min - 15s);
  // The friend's message sets what they have left; their clock runs on from it.
  clock.set_remaining(chess::BLACK, 2min);
  time.advance(1s);
  EXPECT_EQ(clock.remaining(chess::BLACK), 2min - 1s);
  EXPECT_EQ(clock.remaining(chess::WHITE), 5min);
}

TEST(GameClock, FallsExactlyAtZeroAndAddsNothingAfter) {
  FakeTime time;
  GameClock clock(TimeControl{1min, 2s}, time);
  clock.start(chess::WHITE);
  time.advance(1min - 1ms);
  EXPECT_FALSE(clock.fallen());
  EXPECT_EQ(clock.remaining(chess::WHITE), 1ms);
  time.advance(1ms);
  ASSERT_TRUE(clock.fallen());
  EXPECT_EQ(*clock.fallen(), chess::WHITE);
  // A move made once the flag has fallen is too late: no increment, clocks stop.
  EXPECT_FALSE(clock.move_made());
  time.advance(5s);
  EXPECT_EQ(clock.remaining(chess::WHITE), 0ms);
  EXPECT_EQ(clock.remaining(chess::BLACK), 1min);
  EXPECT_FALSE(clock.running());
  EXPECT_EQ(clock.fallen(), chess::WHITE);
  clock.start(chess::BLACK);  // a fallen clock ends the game: nothing runs again
  time.advance(5s);
  EXPECT_EQ(clock.remaining(chess::BLACK), 1min);
}

TEST(TimeUp, LosesUnlessTheOtherSideCannotWin) {
  struct Case {
    chess::Variant variant;
    const char* fen;
    chess::Color fallen;
    chess::Winner winner;
  } cases[] = {
      {chess::Variant::Standard, "4k3/8/8/8/8/8/4P3/4K3 b - - 0 1", chess::BLACK, chess::Winner::White},
      // White has a pawn, black a bare king: black flagging loses, white flagging draws.
      {chess::Variant::Standard, "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", chess::WHITE, chess::Winner::None},
      {chess::Variant::Standard, "4k3/8/8/8/8/8/8/3NK3 b - - 0 1", chess::BLACK, chess::Winner::None},
      {chess::Variant::Standard, "3rk3/8/8/8/8/8/8/3NK3 b - - 0 1", chess::BLACK, chess::Winner::White},
      // Atomic: a bare king never wins; a knight with something to capture can.
      {chess::Variant::Atomic, "4k3/8/8/8/8/8/8/3QK3 w - - 0 1", chess::WHITE, chess::Winner::None},
      {chess::Variant::Atomic, "3qk3/8/8/8/8/8/8/3NK3 b - - 0 1", chess::BLACK, chess::Winner::White},
      // Horde: one pawn of the horde cannot mate a bare king.
      {chess::Variant::Horde, "4k3/8/8/8/8/8/P7/8 b - - 0 1", chess::BLACK, chess::Winner::None},
      {chess::Variant::Horde, "4k3/8/8/8/8/8/P7/8 w - - 0 1", chess::WHITE, chess::Winner::Black},
      // Crazyhouse: a bare king can still capture and drop.
      {chess::Variant::Crazyhouse, "4k3/8/8/8/8/8/4P3/4K3[] w - - 0 1", chess::WHITE, chess::Winner::Black},
  };
  for (const Case& c : cases) {
    auto board = chess::Board::from_fen(c.fen, c.variant);
    ASSERT_TRUE(board) << c.fen;
    const TimeUp end = time_up(*board, c.fallen);
    EXPECT_EQ(end.fallen, c.fallen) << c.fen;
    EXPECT_EQ(end.winner(), c.winner) << c.fen;
  }
}

TEST(SearchClock, TellsAnEngineBothClocksInMilliseconds) {
  FakeTime time;
  GameClock clock(five_plus_three, time);
  clock.start(chess::WHITE);
  time.advance(2500ms);
  clock.move_made();
  time.advance(1234ms);
  EXPECT_EQ(uci_go_line(clock), "go wtime 300500 btime 298766 winc 3000 binc 3000");
  GameClock no_increment(TimeControl{1min, 0s}, time);
  EXPECT_EQ(uci_go_line(no_increment), "go wtime 60000 btime 60000 winc 0 binc 0");
}

TEST(SearchClock, BudgetsAThirtiethAndThreeQuartersOfTheIncrement) {
  struct Case {
    milliseconds left, increment, budget;
  } cases[] = {
      {5min, 3s, 10s + 2250ms}, {30min, 0s, 1min},
      {1min, 0s, 2s},           {2s, 10s, 1s},  // never more than half of what is left
      {100ms, 0s, 10ms},                        // at least a little, however short the time
      {0ms, 0s, 10ms},
  };
  for (const Case& c : cases)
    EXPECT_EQ(search_budget(c.left, c.increment), c.budget) << c.left.count() << " ms + " << c.increment.count();
}

TEST(TimeControls, AreOfferedNoClockFirst) {
  const auto& choices = time_control_choices();
  ASSERT_EQ(choices.size(), 6u);
  struct Expected {
    const char* text;
    std::optional<TimeControl> control;
  } expected[] = {
      {"No clock.", std::nullopt},
      {"5 minutes plus 3 seconds a move.", TimeControl{5min, 3s}},
      {"10 minutes plus 5 seconds a move.", TimeControl{10min, 5s}},
      {"15 minutes plus 10 seconds a move.", TimeControl{15min, 10s}},
      {"30 minutes.", TimeControl{30min, 0s}},
      {"Other time control.", std::nullopt},
  };
  for (std::size_t i = 0; i < choices.size(); ++i) {
    EXPECT_EQ(choices[i].text, expected[i].text);
    EXPECT_EQ(choices[i].control, expected[i].control) << choices[i].text;
    EXPECT_EQ(choices[i].asks_for_other, i == 5) << choices[i].text;
    // Each control, told in words, is the text of its choice.
    if (choices[i].control) {
      EXPECT_EQ(time_control_text(*choices[i].control), choices[i].text);
    }
  }
  EXPECT_EQ(time_control_text(TimeControl{1min, 1s}), "1 minute plus 1 second a move.");
  EXPECT_EQ(time_control_text(TimeControl{180min, 0s}), "180 minutes.");
}

TEST(TimeControls, TypedOnesAreReadOrRefusedInWords) {
  const std::string bad_minutes = "The minutes must be a whole number from 1 to 180.";
  const std::string bad_increment = "The seconds added a move must be a whole number from 0 to 60.";
  struct Case {
    const char* minutes;
    const char* increment;
    std::optional<TimeControl> control;
    std::string refusal;
  } cases[] = {
      {"3", "2", TimeControl{3min, 2s}, ""},
      {" 1 ", "0", TimeControl{1min, 0s}, ""},
      {"180", "60", TimeControl{180min, 60s}, ""},
      {"45", "", TimeControl{45min, 0s}, ""},
      {"45", "  ", TimeControl{45min, 0s}, ""},
      {"007", "05", TimeControl{7min, 5s}, ""},
      {"", "2", std::nullopt, bad_minutes},
      {"0", "2", std::nullopt, bad_minutes},
      {"181", "0", std::nullopt, bad_minutes},
      {"-5", "0", std::nullopt, bad_minutes},
      {"+5", "0", std::nullopt, bad_minutes},
      {"2.5", "0", std::nullopt, bad_minutes},
      {"five", "0", std::nullopt, bad_minutes},
      {"5 3", "", std::nullopt, bad_minutes},
      {"99999999999", "0", std::nullopt, bad_minutes},
      {"5", "61", std::nullopt, bad_increment},
      {"5", "-1", std::nullopt, bad_increment},
      {"5", "3s", std::nullopt, bad_increment},
      {"5", "-0", std::nullopt, bad_increment},
  };
  for (const Case& c : cases) {
    const OtherTimeControl read = read_other_time_control(c.minutes, c.increment);
    EXPECT_EQ(read.control, c.control) << "'" << c.minutes << "' '" << c.increment << "'";
    EXPECT_EQ(read.refusal, c.refusal) << "'" << c.minutes << "' '" << c.increment << "'";
  }
}
