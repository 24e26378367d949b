// How long Load Game takes on a big PGN file: from the file chosen to the
// list of its games ready to show (the file read, its tags listed, the list
// filled), and from the game chosen (the file's last) to the board's message
// that it is loaded. Make the file with `pgn_read --save FILE`.
//
// Run by hand on an X display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/pgn_list FILE [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/wx.h>

#include "game/game.h"
#include "game/shell/app.h"
#include "game/shell/dialogs.h"
#include "game/shell/services.h"
#include "game/shell/state.h"

namespace {

using Clock = std::chrono::steady_clock;

// Answers the file dialog with the file, the list with its last game and
// every message box with OK, noting when the list and the loaded game came.
class Answers : public wxModalDialogHook {
 public:
  explicit Answers(wxString file) : file_(std::move(file)) { Register(); }
  int Enter(wxDialog* dialog) override {
    if (auto* files = dynamic_cast<wxFileDialog*>(dialog)) {
      files->SetPath(file_);
      return wxID_OK;
    }
    if (auto* list = dynamic_cast<game::optiondialog*>(dialog)) {
      listed_at = Clock::now();
      entries = list->bmenu->ItemCount();
      list->bmenu->FocusItem(entries - 1);
      chosen_at = Clock::now();
      return 1;
    }
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
      if (box->GetMessage() == "Game loaded!")
        loaded_at = Clock::now();
      else
        std::fprintf(stderr, "%s\n", box->GetMessage().utf8_str().data());
    }
    return wxID_OK;
  }
  void Exit(wxDialog*) override {}
  Clock::time_point listed_at, chosen_at, loaded_at;
  int entries = 0;

 private:
  wxString file_;
};

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: pgn_list FILE [runs]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  auto platform = game::install_platform({nullptr, nullptr, {}});
  if (!game::start_toolkit(new game::GameApp)) {
    std::fprintf(stderr, "cannot start the toolkit: is DISPLAY set?\n");
    return 1;
  }
  wxTheApp->CallOnInit();
  Answers answers(wxString::FromUTF8(argv[1]));
  auto* win = new game::Mywin(nullptr, "Velkaro. By Brimholt.");
  std::vector<double> to_list, to_game;
  for (int run = 0; run < runs; ++run) {
    const Clock::time_point start = Clock::now();
    win->loadgame();
    to_list.push_back(millis(answers.listed_at - start));
    to_game.push_back(millis(answers.loaded_at - answers.chosen_at));
  }
  std::printf("%d games listed; median of %d runs:\n", answers.entries, runs);
  std::printf("  file chosen to the list ready    %8.1f ms\n", median(to_list));
  std::printf("  last game chosen to it loaded    %8.1f ms\n", median(to_game));
  win->Destroy();
  wxEntryCleanup();
  return 0;
}
