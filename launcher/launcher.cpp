#include "launcher/launcher.h"

#include <iostream>
#include <memory>

#include <wx/wx.h>

#include "game/game.h"
#include "game/shell/app.h"
#include "game/shell/state.h"
#include "reporter/error_reporter.h"

namespace launcher {

const char* const REPORT_QUESTION =
    "I've managed to catch an error during program execution. I can email this to the developer for you if you'd "
    "like, but please be aware, for data protection reasons, we may see the path on which you ran the program. Are "
    "you sure you want to email the error to the developer?";

namespace {

// A toolkit application for the message box, when the game left none behind.
struct MessageBoxApp {
  bool own = false;
  bool ready = true;
  MessageBoxApp() {
    if (wxTheApp) return;
    own = true;
    ready = game::start_toolkit(new wxApp);
  }
  ~MessageBoxApp() {
    if (own && ready) wxEntryCleanup();
  }
};

}  // namespace

int run(const PlatformOpener& open_platform, const GameStart& start_game) {
  std::unique_ptr<reporter::ErrorReporter> error_reporter;
  // Released when this returns, streams before the audio output before the
  // speech output, and never by a static destructor.
  game::InstalledPlatform platform;
  try {
    platform = game::install_platform(open_platform());
    error_reporter = std::make_unique<reporter::ErrorReporter>(reporter::report_endpoint(), "Velkaro", game::g.version);
    start_game();
    platform.release();
    return 0;
  } catch (const std::exception& failure) {
    std::cout << failure.what() << std::endl;
    MessageBoxApp app;
    reporter::log_error(failure);
    if (!app.ready) return 1;  // no display to ask on
    int answer = wxMessageBox(REPORT_QUESTION, "Oops.", wxYES_NO);
    // Before the reporter exists there is nothing to send; the program just ends.
    if (answer == wxYES && error_reporter) error_reporter->post();
    return 1;
  }
}

}  // namespace launcher
