// The review of a game by real keys on the real board screen: "Review this
// game." from the game menu, its progress bar and words, the summary, the
// verdicts on Ctrl+Left and Ctrl+Up and Ctrl+Down, then H and E; online
// neither H nor E is given.
#include <X11/keysym.h>

#include <wx/gauge.h>

#include "board_fixture.h"
#include "dialog_keys.h"
#include "game/analysis/game_review.h"
#include "game/board/review.h"
#include "key_script.h"

using namespace game;
using namespace game_test;

namespace {

const std::vector<unsigned long> CTRL = {XK_Control_L};
constexpr int REVIEW_ENTRY = 6;  // "Review this game." in the game menu

struct Reviewing : BoardScreen {
  std::function<bool()> on_board() {
    return [this] { return board_has_focus(win) && !open_dialog<gamemenudialog>(); };
  }
  bool heard_after(std::size_t from, const std::string& prefix) const {
    const std::vector<std::string> all = said();
    for (std::size_t i = from; i < all.size(); ++i)
      if (all[i].rfind(prefix, 0) == 0) return true;
    return false;
  }
  // Presses the key on the board; what was said from it until something
  // beginning with `until` was.
  std::vector<std::string> press(unsigned long keysym, std::vector<unsigned long> held, const std::string& until) {
    forget();
    KeyScript keys;
    keys.then("the key", main_window(), on_board(), keysym, std::move(held))
        .then("heard " + until, nullptr, [this, until] { return heard_after(0, until); });
    EXPECT_TRUE(keys.run(std::chrono::seconds(30))) << "stuck at: " << keys.stuck();
    pump_events();
    return said();
  }
  wxGauge* gauge() const {
    return dynamic_cast<wxGauge*>(wxWindow::FindWindowByName("Analysis progress.", win->panel));
  }
};

using Texts = std::vector<std::string>;

// 1.e4 e5 2.Qg4 d6 3.Nc3?? Bxg4, white (the player) to move.
TEST_F(Reviewing, FromTheMenuToTheBlunderThenAHintAndTheScore) {
  chess::Board game;
  for (const char* m : {"e2e4", "e7e5", "d1g4", "d7d6", "b1c3", "c8g4"}) game.push(*game.parse_uci(m));
  open_on(game, "standard");
  forget();
  int gauge_range = 0;
  std::string gauge_name;
  KeyScript keys;
  keys.then("Escape", main_window(), on_board(), XK_Escape);
  answer_by_keys<gamemenudialog>(keys, "Review this game.", REVIEW_ENTRY);
  keys.then("the progress bar", nullptr, [&] {
    if (!gauge()) return false;
    gauge_range = gauge()->GetRange();
    gauge_name = gauge()->GetName().utf8_string();
    return true;
  });
  keys.then("the summary", nullptr, [this] { return heard_after(0, "You made "); });
  ASSERT_TRUE(keys.run(std::chrono::seconds(60))) << "stuck at: " << keys.stuck();
  pump_events();
  // First the progress, last the summary; the bar had a step a position and is gone.
  EXPECT_EQ(said(), (Texts{"Analysing move 1 of 3.", "You made 1 blunder. The computer made none."}));
  EXPECT_EQ(gauge_range, 7);
  EXPECT_EQ(gauge_name, "Analysis progress.");
  EXPECT_EQ(gauge(), nullptr);
  ASSERT_TRUE(g.analysis);

  // The step back: white's blunder, judged, the better move named, the score for the player.
  const auto is_blunder = [](const Texts& heard) {
    return heard.size() == 1 &&
           heard[0].rfind("Move 3, white: knight from b1 to c3. A blunder: it loses about ", 0) == 0 &&
           heard[0].find(" Better was queen from g4 to ") != std::string::npos &&
           heard[0].find(" You are worse by about ") != std::string::npos;
  };
  Texts step = press(XK_Left, CTRL, "Move 3, white");
  EXPECT_TRUE(is_blunder(step)) << ::testing::PrintToString(step);
  EXPECT_EQ(press(XK_Down, CTRL, "There are"), Texts{"There are no more mistakes."});
  EXPECT_EQ(press(XK_Up, CTRL, "There are"), Texts{"There are no earlier mistakes."});
  // From the start, Ctrl+Down goes to it.
  EXPECT_EQ(press(XK_Home, CTRL, "The start"), Texts{"The start of the game."});
  step = press(XK_Down, CTRL, "Move 3, white");
  EXPECT_TRUE(is_blunder(step)) << ::testing::PrintToString(step);
  EXPECT_EQ(looked_at(g), 5u);
  // The computer's capture is the engine's own move.
  step = press(XK_Right, CTRL, "This is the present");
  ASSERT_EQ(step.size(), 2u);
  EXPECT_EQ(step[0].rfind("Move 3, black: bishop from c8 to g4, capturing a queen. The best move. You are worse by "
                          "about ",
                          0),
            0u)
      << step[0];
  EXPECT_EQ(step[1], "This is the present position.");
  step = press(XK_Up, CTRL, "Move 3, white");
  EXPECT_TRUE(is_blunder(step)) << ::testing::PrintToString(step);
  EXPECT_EQ(press(XK_End, CTRL, "Back"), Texts{"Back to the game."});
  // Choosing the entry again repeats the summary.
  forget();
  KeyScript again;
  again.then("Escape", main_window(), on_board(), XK_Escape);
  answer_by_keys<gamemenudialog>(again, "Review this game.", REVIEW_ENTRY);
  again.then("the summary", nullptr, [this] { return heard_after(0, "You made "); });
  ASSERT_TRUE(again.run(std::chrono::seconds(30))) << "stuck at: " << again.stuck();
  EXPECT_EQ(said(), Texts{"You made 1 blunder. The computer made none."});

  // H and E in the game: a move for the player, and how lost white is.
  EXPECT_EQ(hints_used(g), 0);
  const Texts hint = press(XK_h, {}, "Hint: ");
  ASSERT_EQ(hint.size(), 1u);
  EXPECT_EQ(hint[0].back(), '.');
  EXPECT_EQ(hints_used(g), 1);
  EXPECT_TRUE(hint_before_move(g, 6));
  const Texts score = press(XK_e, {}, "You are worse by about ");
  EXPECT_EQ(score.size(), 1u);
  EXPECT_EQ(g.board.move_stack().size(), 6u);  // neither made a move
}

TEST_F(Reviewing, OnlineNeitherHintNorScore) {
  open("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "standard", true, "online");
  EXPECT_EQ(press(XK_h, {}, "Hints"), Texts{"Hints are not available in online games."});
  EXPECT_EQ(press(XK_e, {}, "Hints"), Texts{"Hints are not available in online games."});
  EXPECT_EQ(hints_used(g), 0);
}

}  // namespace
