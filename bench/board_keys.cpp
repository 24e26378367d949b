// How long a player waits to hear the board answer a key: from a real key
// press (an XTest event flushed to the X server) to the speech call, for the
// arrow keys (Right and Left in turn, one square each way) and for Enter on
// the e2 pawn of the start position (picked up, then put back: each press
// speaks). Prints p50 and p99 of each.
//
// Run by hand from the folder with sounds/ and human.bin, on an X display:
//   cd build/bin && xvfb-run -a -s "-screen 0 1280x1024x24" ./board_keys [presses]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/modalhook.h>
#include <wx/wx.h>

#include "game/game.h"
#include "game/platform/sdl_audio.h"
#include "game/shell/app.h"
#include "game/shell/game_start.h"
#include "game/shell/services.h"
#include "game/shell/state.h"
#include "game/shell/variants.h"

// X's headers last: their macros (None, Status, ...) clash with names above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

using Clock = std::chrono::steady_clock;

// Notes when the first text after a key press arrives.
class StampingSpeech : public game::SpeechOutput {
 public:
  void say(const std::string& text, bool) override {
    if (!waiting_) return;
    waiting_ = false;
    heard_at_ = Clock::now();
    last_text_ = text;
  }
  void expect() { waiting_ = true; }
  bool heard() const { return !waiting_; }
  Clock::time_point heard_at() const { return heard_at_; }
  const std::string& last_text() const { return last_text_; }

 private:
  bool waiting_ = false;
  Clock::time_point heard_at_;
  std::string last_text_;
};

// The board's colour message is answered OK without being shown.
class AnswerOk : public wxModalDialogHook {
 public:
  AnswerOk() { Register(); }
  int Enter(wxDialog*) override { return wxID_OK; }
};

// One series of presses of two keys in turn, timed press by press; each
// press must be answered by its own text.
struct Series {
  const char* name;
  KeySym keys[2];
  const char* answers[2];
  std::vector<double> millis;
};

double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const auto at = std::size_t(p * double(values.size() - 1) + 0.5);
  return values[at];
}

// Presses the keys of each series from the event loop, one at a time: the
// next press goes out once the last one has been heard and the handler has
// returned.
class Driver : public wxTimer {
 public:
  Driver(Display* x, StampingSpeech* speech, std::vector<Series>& series, int presses)
      : x_(x), speech_(speech), series_(series), presses_(presses) {}

  void Notify() override {
    if (pressed_at_) {
      if (!speech_->heard()) {
        if (Clock::now() - *pressed_at_ > std::chrono::seconds(5)) fail("no speech within 5 s of a key press");
        return;
      }
      Series& s = series_[current_];
      if (speech_->last_text() != s.answers[s.millis.size() % 2]) fail(("heard " + speech_->last_text()).c_str());
      s.millis.push_back(std::chrono::duration<double, std::milli>(speech_->heard_at() - *pressed_at_).count());
      pressed_at_.reset();
      if (int(s.millis.size()) == presses_ && ++current_ == series_.size()) {
        Stop();
        wxTheApp->ExitMainLoop();
        return;
      }
    }
    press();
  }

  // Where the cursor must be before each series starts.
  std::function<void(std::size_t)> before_series;

 private:
  void press() {
    Series& s = series_[current_];
    if (s.millis.empty() && before_series) before_series(current_);
    const KeyCode code = XKeysymToKeycode(x_, s.keys[s.millis.size() % 2]);
    speech_->expect();
    pressed_at_ = Clock::now();
    XTestFakeKeyEvent(x_, code, True, CurrentTime);
    XTestFakeKeyEvent(x_, code, False, CurrentTime);
    XFlush(x_);
  }
  void fail(const char* why) {
    std::fprintf(stderr, "%s (series %s, press %zu)\n", why, series_[current_].name, series_[current_].millis.size());
    std::exit(1);
  }

  Display* x_;
  StampingSpeech* speech_;
  std::vector<Series>& series_;
  int presses_;
  std::size_t current_ = 0;
  std::optional<Clock::time_point> pressed_at_;
};

// The frame's X window, given the keyboard focus as a window manager would.
void focus_x_window(Display* x, wxWindow* frame) {
  GdkWindow* window = gtk_widget_get_window(frame->GetHandle());
  XSetInputFocus(x, gdk_x11_window_get_xid(window), RevertToPointerRoot, CurrentTime);
  XSync(x, False);
}

}  // namespace

int main(int argc, char** argv) {
  const int presses = argc > 1 ? std::atoi(argv[1]) : 1000;
  if (presses < 1) {
    std::fprintf(stderr, "usage: board_keys [presses, at least 1]\n");
    return 2;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto speech = std::make_unique<StampingSpeech>();
  StampingSpeech* stamps = speech.get();
  auto platform = game::install_platform({std::move(speech), std::make_unique<game::SdlAudioOutput>(), {}, {}});
  if (!game::start_toolkit(new game::GameApp)) {
    std::fprintf(stderr, "cannot start the toolkit: is DISPLAY set?\n");
    return 1;
  }
  wxTheApp->CallOnInit();
  Display* x = XOpenDisplay(nullptr);
  if (x == nullptr) {
    std::fprintf(stderr, "cannot open the X display\n");
    return 1;
  }

  // A standard game offline, the player white and to move.
  const std::string tag{game::standard_tag()};
  game::start_game(game::g, {"offline", true, tag, *game::board_for_tag(tag)});
  AnswerOk answer_ok;
  auto* win = new game::Mywin(nullptr, "Velkaro. By Brimholt.");
  win->changescreen(&game::Mywin::board);

  std::vector<Series> series = {
      {"arrow (Right/Left)", {XK_Right, XK_Left}, {"b1: white knight", "a1: white rook"}, {}},
      {"Enter on e2 (pick up/cancel)", {XK_Return, XK_Return}, {"pawn) selected.", "Cancelled."}, {}}};
  Driver driver(x, stamps, series, presses);
  driver.before_series = [&](std::size_t index) {
    focus_x_window(x, win);
    win->set_cursor(index == 0 ? 0 : 4, index == 0 ? 0 : 1);  // a1, then e2
  };
  // Let the board come up and take the focus before the first press.
  wxTimer start;
  start.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (win->grid == nullptr) return;
    start.Stop();
    focus_x_window(x, win);
    driver.Start(1);
  });
  start.Start(200);
  wxTheApp->OnRun();

  std::printf("%d presses per key, key press (XTest) to speech call:\n", presses);
  for (const Series& s : series)
    std::printf("  %-30s p50 %7.3f ms   p99 %7.3f ms   max %7.3f ms\n", s.name, percentile(s.millis, 0.50),
                percentile(s.millis, 0.99), *std::max_element(s.millis.begin(), s.millis.end()));
  win->Destroy();
  XCloseDisplay(x);
  wxEntryCleanup();
  return 0;
}
