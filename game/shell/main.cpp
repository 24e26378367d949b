// The module's entry and main(): data files, toolkit, window, event loop.
#include "game/game.h"
#include "game/opponent/installed_engines.h"
#include "game/platform/data_files.h"
#include "game/platform/platform.h"
#include "game/shell/app.h"
#include "game/shell/notices.h"
#include "game/shell/voiced_controls.h"
#include "game/shell/services.h"
#include "game/shell/settings_file.h"
#include "game/shell/speech_options.h"
#include "game/shell/sound.h"
#include "game/shell/speech.h"
#include "game/shell/state.h"
#include "reporter/error_reporter.h"

namespace game {

namespace {

// Undoes wxEntryStart however main() is left. While it lives, why speech is
// not available (which the speech worker posts once) is shown on the event
// thread.
struct ToolkitSession {
  ToolkitSession() {
    if (!start_toolkit(new GameApp)) throw reporter::TracedError("cannot start the toolkit (is there a display?)");
    wxTheApp->CallOnInit();
    set_speech_notice_handler([](const std::string& text) {
      wxTheApp->CallAfter([text] {
        message_box(wxString::FromUTF8(text), "Error!", wxOK | wxICON_INFORMATION, wxTheApp->GetTopWindow());
      });
    });
  }
  ~ToolkitSession() {
    set_speech_window(nullptr);
    set_speech_notice_handler({});
    wxEntryCleanup();
  }
};

// A book that is missing or cannot be read is logged, and the computer plays
// from its search alone.
void open_opening_book() {
  std::string error;
  auto book = chess::polyglot::Book::open(find_data_file("human.bin").string(), &error);
  if (book) {
    g.mem = std::move(*book);
  } else {
    g.mem.reset();
    reporter::log_warning(error + "; the computer plays without its opening book");
  }
}

}  // namespace

void start() {
  lastsaid.reset();
  for (auto& h : handles) h.reset();
  main();
}

void main() {
  open_opening_book();
  set_sound_folder(find_data_file("sounds"));
  ToolkitSession toolkit;
  // The engine chosen in the last run and the options come back; then the engines installed
  // on this machine are offered beside it.
  SavedSettings saved = read_settings_file(settings_path());
  if (saved.engine) restore_engine(*saved.engine);
  g.options = saved.options;
  if (SpeechOutput* speech = speech_output()) speech->set_settings(speech_settings(g.options));
  g.settings_document = std::move(saved.document);
  offer_installed_engines();
  auto* window = new Mywin(nullptr, "Velkaro. By Brimholt.");
  set_speech_window(window->GetHandle());
  for (const std::string& notice : take_platform_notices()) speak(notice);
  wxTheApp->OnRun();
}

}  // namespace game
