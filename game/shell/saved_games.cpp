// Saved games and the move-list export: the window's commands. The file
// format and its checks are plain logic in saved_game.cpp.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <wx/datetime.h>
#include <wx/filedlg.h>

#include "game/game.h"
#include "game/shell/atomic_file.h"
#include "game/shell/file_dialog.h"
#include "game/shell/dialogs.h"
#include "game/shell/game_start.h"
#include "game/shell/pgn_export.h"
#include "game/shell/pgn_load.h"
#include "game/shell/saved_game.h"
#include "game/shell/state.h"
#include "game/shell/voiced_controls.h"

namespace game {

namespace {

const wxString GAME_WILDCARD = "Chess Game File (*.cg)|*.cg";
const wxString TEXT_WILDCARD = "Text File (*.txt)|*.txt";
const wxString PGN_WILDCARD = "PGN File (*.pgn)|*.pgn";
// Load Game opens either kind: both at first, each on its own too.
const wxString OPEN_WILDCARD = "Chess Game or PGN File (*.cg;*.pgn)|*.cg;*.pgn|" + GAME_WILDCARD + "|" + PGN_WILDCARD;

std::filesystem::path to_path(const wxString& path) {
#ifdef _WIN32
  return std::filesystem::path(path.ToStdWstring());
#else
  return std::filesystem::path(std::string(path.fn_str()));
#endif
}

// The save dialog's answer: the path, or nothing when it was cancelled.
bool ask_save_path(wxWindow* parent, const wxString& message, const wxString& wildcard, wxString& path,
                   const wxString& suggested = wxEmptyString) {
  wxFileDialog dialog(parent, message, wxEmptyString, suggested, wildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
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

// A PGN file larger than this is refused unread: far more than the
// 10,000 games of the reader's benchmark.
constexpr std::uintmax_t MAX_PGN_BYTES = std::uintmax_t(256) << 20;

// The whole file, or false with the reason in words.
bool read_whole(const std::filesystem::path& file, std::uintmax_t limit, std::string& bytes, std::string* why) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) {
    *why = "The file could not be read.";
    return false;
  }
  if (size > limit) {
    *why = "The file is too large to open.";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  bytes.assign(std::size_t(size), '\0');
  if (!in || !in.read(bytes.data(), std::streamsize(bytes.size()))) {
    *why = "The file could not be read.";
    return false;
  }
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

void Mywin::export_pgn(wxCommandEvent&) {
  const wxDateTime now = wxDateTime::Now();
  const ExportDay today{now.GetYear(), int(now.GetMonth()) + 1, now.GetDay()};
  wxString path;
  if (!ask_save_path(this, "Where would you like to save the game as PGN?", PGN_WILDCARD, path,
                     wxString::FromUTF8(pgn_file_name(today))))
    return;
  const std::string text = chess::pgn::write_game(game_as_pgn(g, today));
  if (!path.empty() && write_file_atomically(to_path(path), text))
    tell(this, "The game was saved as PGN in " + path + ".", "Great!");
  else
    tell(this, "The game could not be saved as PGN!", "Error!");
}

void Mywin::loadgame() {
  wxString path;
  {
    wxFileDialog dialog(this, "Please choose the game to open.", wxEmptyString, wxEmptyString, OPEN_WILDCARD,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (show_file_dialog(dialog, false) == wxID_CANCEL) return;
    path = chosen_path(dialog);
  }
  if (path.empty()) return;
  if (path.Lower().EndsWith(".pgn")) {
    load_pgn(to_path(path));
    return;
  }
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

void Mywin::load_pgn(const std::filesystem::path& file) {
  std::string text, why;
  if (!read_whole(file, MAX_PGN_BYTES, text, &why)) {
    tell(this, wxString::FromUTF8(why), "Error!");
    return;
  }
  // The list needs the tags alone; only the game chosen is read whole.
  const std::vector<chess::pgn::Summary> games = chess::pgn::read_summaries(text);
  if (games.empty()) {
    tell(this, NO_GAME_IN_FILE, "Error!");
    return;
  }
  std::size_t chosen = 0;
  if (games.size() > 1) {
    wxArrayString entries;
    for (const chess::pgn::Summary& game : games) entries.Add(wxString::FromUTF8(summary_entry(game)));
    auto* dialog = new optiondialog("Which game would you like to open?", entries, 0);
    const int answer = dialog->ShowModal();
    const int focused = dialog->GetValue();
    dialog->Destroy();
    if (answer != 1 || focused < 0 || focused >= int(games.size())) return;
    chosen = std::size_t(focused);
  }
  std::optional<PgnInPlay> in_play = summary_in_play(text, games[chosen], g.options.crazyhouse_drops, &why);
  if (!in_play) {
    tell(this, wxString::FromUTF8(why), "Error!");
    return;
  }
  g.source.reset();
  put_in_play(g, std::move(*in_play));
  tell(this, "Game loaded!", "Great!");
  changescreen(&Mywin::board);
}

}  // namespace game
