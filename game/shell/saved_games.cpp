// Saved games and the move-list export: the window's commands. The file
// format and its checks are plain logic in saved_game.cpp.
#include <filesystem>
#include <fstream>
#include <string>

#include <wx/filedlg.h>

#include "game/game.h"
#include "game/shell/atomic_file.h"
#include "game/shell/file_dialog.h"
#include "game/shell/game_start.h"
#include "game/shell/saved_game.h"
#include "game/shell/state.h"
#include "game/shell/voiced_controls.h"

namespace game {

namespace {

const wxString GAME_WILDCARD = "Chess Game File (*.cg)|*.cg";
const wxString TEXT_WILDCARD = "Text File (*.txt)|*.txt";

std::filesystem::path to_path(const wxString& path) {
#ifdef _WIN32
  return std::filesystem::path(path.ToStdWstring());
#else
  return std::filesystem::path(std::string(path.fn_str()));
#endif
}

// The save dialog's answer: the path, or nothing when it was cancelled.
bool ask_save_path(wxWindow* parent, const wxString& message, const wxString& wildcard, wxString& path) {
  wxFileDialog dialog(parent, message, wxEmptyString, wxEmptyString, wildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (show_file_dialog(dialog, true) == wxID_CANCEL) return false;
  path = chosen_path(dialog);
  return true;
}

// At most one byte more than a saved game may hold, so that a huge file is
// refused without being read whole.
bool read_head(const std::filesystem::path& file, std::string& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.assign(MAX_SAVED_GAME_BYTES + 1, '\0');
  in.read(bytes.data(), std::streamsize(bytes.size()));
  if (in.bad()) return false;
  bytes.resize(std::size_t(in.gcount()));
  return true;
}

void tell(wxWindow* parent, const wxString& text, const wxString& caption) {
  message_box(text, caption, wxOK | wxICON_INFORMATION, parent);
}

}  // namespace

void Mywin::savegame(wxCommandEvent&) {
  wxString path;
  if (!ask_save_path(this, "Where would you like to save the game?", GAME_WILDCARD, path)) return;
  std::optional<SavedClock> clocks;
  if (g.clock) {
    const clock::GameClock& c = g.clock->clock();
    clocks = SavedClock{c.control(), c.remaining(chess::WHITE), c.remaining(chess::BLACK)};
  }
  const std::string bytes =
      saved_game_bytes(g.gamemode, g.board, g.pieces, g.aipieces, g.wantturn, g.move_stack, g.drop_rule, clocks);
  // A game that would not load again is not written: it would replace a good
  // file with one that can only be refused.
  if (!path.empty() && read_saved_game(bytes) && write_file_atomically(to_path(path), bytes))
    tell(this, "Game saved successfully!", "Great!");
  else
    tell(this, "Game could not be saved!", "Error!");
}

void Mywin::exm(wxCommandEvent&) {
  wxString path;
  if (!ask_save_path(this, "Where would you like to save the file?", TEXT_WILDCARD, path)) return;
  if (!path.empty() && write_file_atomically(to_path(path), move_list_text(g.move_stack)))
    tell(this, "Move list saved!", "Great!");
  else
    tell(this, "Move list could not be saved!", "Error!");
}

void Mywin::loadgame() {
  wxString path;
  {
    wxFileDialog dialog(this, "Please choose the game to open.", wxEmptyString, wxEmptyString, GAME_WILDCARD,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (show_file_dialog(dialog, false) == wxID_CANCEL) return;
    path = chosen_path(dialog);
  }
  if (path.empty()) return;
  // The whole file is read and checked before anything changes: a file that
  // fails leaves g as it was.
  std::string bytes;
  std::optional<SavedGame> game;
  if (read_head(to_path(path), bytes)) game = read_saved_game(bytes);
  if (!game) {
    tell(this, "Game could not be loaded!", "Error!");
    return;
  }
  std::optional<clock::TimeControl> control;
  if (game->clock) control = game->clock->control;
  start_game(g, {"offline", game->wantturn, std::move(game->tag), std::move(game->board), game->drops, control});
  if (game->clock) {
    g.clock->set_remaining(chess::WHITE, game->clock->white);
    g.clock->set_remaining(chess::BLACK, game->clock->black);
  }
  g.pieces = std::move(game->pieces);
  g.aipieces = std::move(game->aipieces);
  if (game->move_list) g.move_stack = std::move(*game->move_list);
  g.loaded_entries = g.move_stack.size();  // moves known only by their entries: P reads them as saved
  tell(this, "Game loaded!", "Great!");
  changescreen(&Mywin::board);
}

}  // namespace game
