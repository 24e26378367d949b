// The clock of the game in play, tick by tick on a clock the test moves:
// the warnings once each, the cue of each of the last ten seconds, the flag
// with its end, and what the player hears of it; the questions of a typed
// time control.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chess/board.h"
#include "effects_recorder.h"
#include "fake_time.h"
#include "game/board/clock_turns.h"
#include "game/clock/clock_in_play.h"
#include "game/clock/time_control_question.h"

using namespace game;
using namespace game::clock;
using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

// A minute each, the player white: white to move at the start.
struct MinuteGame : testing::Test {
  FakeTime time;
  chess::Board board;
  ClockInPlay clock{TimeControl{1min, 0s}, time, chess::WHITE};
  Recorder out;
  void SetUp() override { clock.start(board.side_to_move()); }
  // Time passes in steps of 100 ms, as the board's timer ticks, each tick told.
  void pass(milliseconds total) {
    for (milliseconds t{0}; t < total; t += 100ms) {
      time.advance(100ms);
      tell_tick(clock.tick(board), GameOptions{}, out);
    }
  }
  void move(const char* uci) {
    ASSERT_TRUE(board.push(*board.parse_uci(uci)));
    ASSERT_FALSE(clock.move_made(board));
  }
};

}  // namespace

TEST_F(MinuteGame, EachWarningOnceAndACueForEachOfTheLastTenSeconds) {
  pass(29s);
  EXPECT_EQ(out.said, std::vector<std::string>{}) << "a minute to begin with is no warning";
  pass(1s);
  EXPECT_EQ(out.said, std::vector<std::string>{"30 seconds left."});
  pass(19900ms);
  EXPECT_EQ(out.all, std::vector<std::string>{"say 30 seconds left."}) << "10.1 s left: no cue yet";
  pass(100ms);
  EXPECT_EQ(out.all, (std::vector<std::string>{"say 30 seconds left.", "say 10 seconds left."}));
  out.clear();
  pass(9s);  // from 10.0 s down to 1.0 s
  EXPECT_EQ(out.said, std::vector<std::string>{});
  EXPECT_EQ(out.played, std::vector<std::string>(9, CLOCK_TICK_CUE)) << "9.x s down to 1.x s, once each";
  out.clear();
  pass(900ms);
  EXPECT_EQ(out.played, std::vector<std::string>{CLOCK_TICK_CUE}) << "the last second";
  EXPECT_FALSE(clock.ended());
}

TEST_F(MinuteGame, TheComputersTimeBringsNoWarningAndNoCue) {
  move("e2e4");
  pass(50s);
  EXPECT_EQ(out.all, std::vector<std::string>{});
  EXPECT_EQ(clock.clock().remaining(chess::BLACK), 10s);
  EXPECT_EQ(clock.clock().remaining(chess::WHITE), 1min);
}

TEST_F(MinuteGame, TheFallenFlagEndsTheGameOnceAndNothingFollows) {
  pass(59900ms);
  out.clear();
  time.advance(100ms);
  const ClockTick tick = clock.tick(board);
  ASSERT_TRUE(tick.time_up);
  EXPECT_EQ(tick.time_up->fallen, chess::WHITE);
  EXPECT_EQ(tick.time_up->winner(), chess::Winner::Black);
  EXPECT_TRUE(clock.ended());
  announce_time_up(*tick.time_up, clock.player(), out);
  EXPECT_EQ(out.all, (std::vector<std::string>{"play lose.ogg", "say Your time is up. You lose!"}));
  out.clear();
  pass(5s);
  EXPECT_EQ(out.all, std::vector<std::string>{});
  EXPECT_FALSE(clock.move_made(board)) << "a move after the end is nothing";
}

TEST_F(MinuteGame, AMoveAfterTheFlagFellLosesAndIsNotCounted) {
  time.advance(61s);  // between two ticks
  const auto end = clock.move_made(board);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->fallen, chess::WHITE);
  EXPECT_TRUE(clock.ended());
  EXPECT_EQ(clock.clock().remaining(chess::WHITE), 0ms);
}

TEST_F(MinuteGame, ATakebackGivesTheTurnBackWithoutAMove) {
  move("e2e4");
  time.advance(2s);
  board.pop();  // the board is white's again: the clock follows it
  clock.tick(board);
  time.advance(5s);
  clock.tick(board);
  EXPECT_EQ(clock.clock().remaining(chess::WHITE), 55s);
  EXPECT_EQ(clock.clock().remaining(chess::BLACK), 58s);
}

// Who wins on time, and when the other side has too little to win.
TEST(TimeUpEnd, TheOtherSideWinsUnlessItCannotWin) {
  struct Case {
    const char* fen;
    chess::Color player, fallen;
    std::vector<std::string> heard;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/R3K3 b - - 0 1",
       chess::WHITE,
       chess::BLACK,
       {"play win.ogg", "say The computer's time is up. You win!"}},
      {"4k3/8/8/8/8/8/8/R3K3 b - - 0 1",
       chess::BLACK,
       chess::BLACK,
       {"play lose.ogg", "say Your time is up. You lose!"}},
      // The computer has a bare king: it cannot win, so the player's fall draws.
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1",
       chess::WHITE,
       chess::WHITE,
       {"say Your time is up, but the computer cannot win: the game is a draw."}},
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1",
       chess::BLACK,
       chess::WHITE,
       {"say The computer's time is up, but you cannot win: the game is a draw."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    FakeTime time;
    const chess::Board board = *chess::Board::from_fen(c.fen, chess::Variant::Standard, false);
    ClockInPlay clock(TimeControl{1min, 2s}, time, c.player);
    clock.start(board.side_to_move());
    time.advance(1min);
    const ClockTick tick = clock.tick(board);
    ASSERT_TRUE(tick.time_up);
    EXPECT_EQ(tick.time_up->fallen, c.fallen);
    Recorder out;
    announce_time_up(*tick.time_up, c.player, out);
    EXPECT_EQ(out.all, c.heard);
  }
}

TEST(ClockSentence, BothClocksThePlayersFirstOrNoClock) {
  EXPECT_EQ(clocks_sentence(nullptr), "This game has no clock.");
  FakeTime time;
  ClockInPlay clock(TimeControl{5min, 3s}, time, chess::BLACK);
  clock.start(chess::WHITE);
  time.advance(62s);
  EXPECT_EQ(clocks_sentence(&clock), "You have 5 minutes. The computer has 3 minutes 58 seconds.");
}

// A warning already passed is not said again when a saved game goes on;
// the option silences the warnings but not the cue.
TEST(ClockWarningsOption, ALoadedGameWarnsFromWhereItWasAndTheOptionSilencesThem) {
  FakeTime time;
  ClockInPlay clock(TimeControl{5min, 0s}, time, chess::WHITE);
  clock.set_remaining(chess::WHITE, 45s);
  clock.start(chess::WHITE);
  chess::Board board;
  Recorder out;
  for (int i = 0; i < 160; ++i) {
    time.advance(100ms);
    tell_tick(clock.tick(board), GameOptions{}, out);
  }
  EXPECT_EQ(out.said, std::vector<std::string>{"30 seconds left."});
  GameOptions silent;
  silent.clock_warnings = ClockWarnings::Silent;
  out.clear();
  for (int i = 0; i < 230; ++i) {  // from 29 s down to 6 s
    time.advance(100ms);
    tell_tick(clock.tick(board), silent, out);
  }
  EXPECT_EQ(out.said, std::vector<std::string>{}) << "the option keeps the warnings silent";
  EXPECT_EQ(out.played.size(), 4u) << "the cue is not a warning: 9.x s to 6.x s";
}

TEST(TurnEffects, SilentOnceTheClockHasEnded) {
  FakeTime time;
  std::unique_ptr<ClockInPlay> clock;
  Recorder out;
  TurnEffects turn(out, clock);
  turn.speak("without a clock");
  clock = std::make_unique<ClockInPlay>(TimeControl{1min, 0s}, time, chess::WHITE);
  turn.play("select.ogg");
  clock->end();
  turn.speak("after the end");
  turn.play("capture.ogg");
  turn.send("move|e2|e4\n");
  EXPECT_EQ(out.all, (std::vector<std::string>{"say without a clock", "play select.ogg"}));
}

// The typed time control: each number refused in words and asked again,
// the field keeping what was typed; cancelling either prompt gives nothing.
TEST(OtherTimeControl, AskedAgainUntilItReadsOrCancelled) {
  struct Case {
    const char* what;
    std::vector<std::optional<std::string>> answers;
    std::optional<TimeControl> control;
    std::vector<std::string> refusals;
  } cases[] = {
      {"read at once", {"7", "2"}, TimeControl{7min, 2s}, {}},
      {"no increment", {" 180 ", ""}, TimeControl{180min, 0s}, {}},
      {"minutes refused, then read",
       {"0", "ten", "10", "61", "5"},
       TimeControl{10min, 5s},
       {"The minutes must be a whole number from 1 to 180.", "The minutes must be a whole number from 1 to 180.",
        "The seconds added a move must be a whole number from 0 to 60."}},
      {"cancelled at the minutes", {std::nullopt}, std::nullopt, {}},
      {"cancelled at the increment", {"3", std::nullopt}, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::size_t next = 0;
    std::vector<std::string> prompts, shown, refusals;
    const auto ask = [&](const std::string& prompt, const std::string& typed) -> std::optional<std::string> {
      prompts.push_back(prompt);
      shown.push_back(typed);
      return next < c.answers.size() ? c.answers[next++] : std::nullopt;
    };
    const auto control = ask_other_time_control(ask, [&](const std::string& r) { refusals.push_back(r); });
    EXPECT_EQ(control, c.control);
    EXPECT_EQ(refusals, c.refusals);
    EXPECT_EQ(next, c.answers.size()) << "every answer was asked for";
    if (std::string(c.what) == "minutes refused, then read") {
      EXPECT_EQ(prompts, (std::vector<std::string>{minutes_prompt, minutes_prompt, minutes_prompt, increment_prompt,
                                                   increment_prompt}));
      EXPECT_EQ(shown, (std::vector<std::string>{"", "0", "ten", "", "61"})) << "each field keeps what was typed";
    }
  }
}
