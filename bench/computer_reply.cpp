// How long after the built-in opponent has found its move the player hears
// it: from the end of the search to the speech call that tells the move, and
// from the player's move (the Enter that puts the piece down) to that call.
// The player's side plays random legal moves; each game starts again from the
// start position after 40 moves or at its end. Prints p50 and p99 of both.
//
// Run by hand from the folder with sounds/ and human.bin, on an X display:
//   cd build/bin && xvfb-run -a -s "-screen 0 1280x1024x24" ./computer_reply [moves] [setting]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <wx/modalhook.h>
#include <wx/wx.h>

#include "game/game.h"
#include "game/opponent/builtin_opponent.h"
#include "game/shell/app.h"
#include "game/shell/game_start.h"
#include "game/shell/services.h"
#include "game/shell/state.h"
#include "game/shell/variants.h"

namespace {

using Clock = std::chrono::steady_clock;

// Notes when the first text after the player's move is said: the computer's move.
class StampingSpeech : public game::SpeechOutput {
 public:
  void say(const std::string&, bool) override {
    if (!awaiting) return;
    awaiting = false;
    heard_at = Clock::now();
    if (heard) heard();
  }
  bool awaiting = false;
  Clock::time_point heard_at;
  std::function<void()> heard;
};

// Every dialog (the colour message, a promotion) is answered at once.
class AnswerOk : public wxModalDialogHook {
 public:
  AnswerOk() { Register(); }
  int Enter(wxDialog*) override { return wxID_OK; }
};

double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[std::size_t(p * double(values.size() - 1) + 0.5)];
}

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  const int moves = argc > 1 ? std::atoi(argv[1]) : 200;
  const int setting = argc > 2 ? std::atoi(argv[2]) : 2;
  if (moves < 1 || (setting != 1 && setting != 2)) {
    std::fprintf(stderr, "usage: computer_reply [moves, at least 1] [setting 1 or 2]\n");
    return 2;
  }
  auto speech = std::make_unique<StampingSpeech>();
  StampingSpeech* stamps = speech.get();
  auto platform = game::install_platform({std::move(speech), nullptr, {}});
  if (!game::start_toolkit(new game::GameApp)) {
    std::fprintf(stderr, "cannot start the toolkit: is DISPLAY set?\n");
    return 1;
  }
  wxTheApp->CallOnInit();
  AnswerOk answer_ok;
  game::g.chessengine = {"standard", "not set", setting, ""};
  auto* win = new game::Mywin(nullptr, "Velkaro. By Brimholt.");
  std::mt19937 rng(20270103);
  std::vector<double> after_search, after_key;
  int in_game = 0;
  Clock::time_point key_at;
  auto new_game = [&] {
    const std::string tag{game::standard_tag()};
    game::start_game(game::g, {"offline", true, tag, *game::board_for_tag(tag)});
    win->changescreen(&game::Mywin::board);
    in_game = 0;
  };
  // The player's next move, from the event loop; the computer's answer,
  // once spoken, schedules the one after.
  std::function<void()> step = [&] {
    if (int(after_search.size()) >= moves) {
      wxTheApp->ExitMainLoop();
      return;
    }
    if (win->grid == nullptr || game::g.board.outcome().over() || in_game++ == 40) new_game();
    std::vector<chess::Move> legal;
    for (const chess::Move move : game::g.board.legal_moves()) legal.push_back(move);
    const chess::Move m = legal[std::uniform_int_distribution<std::size_t>(0, legal.size() - 1)(rng)];
    const chess::MoveDescription d = *game::g.board.describe(m);
    const chess::Square to = m.is_promotion() ? m.to() : d.to;
    win->set_cursor(chess::file_of(m.from()), chess::rank_of(m.from()));
    win->do_move();
    win->set_cursor(chess::file_of(to), chess::rank_of(to));
    key_at = Clock::now();
    win->do_move();
    if (win->grid == nullptr || game::g.board.outcome().over()) {  // the player's move ended the game
      wxTheApp->CallAfter(step);
      return;
    }
    stamps->awaiting = true;
  };
  stamps->heard = [&] {
    auto* opponent = dynamic_cast<game::BuiltinOpponent*>(win->opponent.get());
    // A book move or a game's end may have been what was said: only moves
    // searched for after the player's are counted.
    if (opponent != nullptr && opponent->found_at() >= key_at) {
      after_search.push_back(millis(stamps->heard_at - opponent->found_at()));
      after_key.push_back(millis(stamps->heard_at - key_at));
    }
    wxTheApp->CallAfter(step);
  };
  new_game();
  wxTheApp->CallAfter(step);
  wxTheApp->OnRun();
  std::printf("%d computer moves at setting %d; until the move is spoken:\n", moves, setting);
  std::printf("  from the end of the search   p50 %8.2f ms   p99 %8.2f ms\n", percentile(after_search, 0.5),
              percentile(after_search, 0.99));
  std::printf("  from the player's move       p50 %8.2f ms   p99 %8.2f ms\n", percentile(after_key, 0.5),
              percentile(after_key, 0.99));
  win->Destroy();
  wxEntryCleanup();
  return 0;
}
