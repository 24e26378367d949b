// The module's entry and main(): opening book, toolkit, window, event loop.
#include "game/game.h"
#include "game/opponent/installed_engines.h"
#include "game/shell/app.h"
#include "game/shell/services.h"
#include "game/shell/settings_file.h"
#include "game/shell/sound.h"
#include "game/shell/speech.h"
#include "game/shell/state.h"
#include "reporter/error_reporter.h"

namespace game {

namespace {

// Undoes wxEntryStart however main() is left.
struct ToolkitSession {
  ToolkitSession() {
    if (!start_toolkit(new GameApp)) throw reporter::TracedError("cannot start the toolkit (is there a display?)");
    wxTheApp->CallOnInit();
  }
  ~ToolkitSession() { wxEntryCleanup(); }
};

}  // namespace

void start() {
  lastsaid.reset();
  for (auto& h : handles) h.reset();
  main();
}

void main() {
  std::string error;
  auto book = chess::polyglot::Book::open("human.bin", &error);
  if (!book) throw reporter::TracedError(error);
  g.mem = std::move(*book);
  ToolkitSession toolkit;
  // The engine chosen in the last run and the options come back; then the engines installed
  // on this machine are offered beside it.
  SavedSettings saved = read_settings_file(settings_path());
  if (saved.engine) restore_engine(*saved.engine);
  g.options = saved.options;
  g.settings_document = std::move(saved.document);
  offer_installed_engines();
  new Mywin(nullptr, "Velkaro. By Brimholt.");
  wxTheApp->OnRun();
}

}  // namespace game
