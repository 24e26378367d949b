// What a file dialog chose, read alike by every screen that asks for a file.
#pragma once

#include <wx/filedlg.h>

namespace game {

// The path a file dialog chose, with no extension added. On Windows its
// folder, a backslash and the file name. Elsewhere the path GTK reports; GTK
// reports none for a dialog that was answered without being shown (as the
// tests answer it), and then its folder and file name make the path.
wxString chosen_path(const wxFileDialog& dialog);

}  // namespace game
