/*
 * Turns a file dialog's answer into one path; off Windows it is empty when neither path nor name
 * is set.
 */
#include "game/shell/file_dialog.h"

namespace game {

wxString chosen_path(const wxFileDialog& dialog) {
#ifdef _WIN32
  return dialog.GetDirectory() + "\\" + dialog.GetFilename();
#else
  const wxString path = dialog.GetPath();
  if (!path.empty() || dialog.GetFilename().empty()) return path;
  return dialog.GetDirectory() + wxFILE_SEP_PATH + dialog.GetFilename();
#endif
}

}  // namespace game
