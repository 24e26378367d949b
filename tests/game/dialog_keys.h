// Choice dialogs answered by real key presses: the open dialog of a kind,
// and the steps that arrow down to an entry and press Return on it.
#pragma once

#include <X11/keysym.h>

#include <string>

#include <wx/wx.h>

#include "key_script.h"

namespace game_test {

template <class D>
D* open_dialog() {
  for (wxWindow* top : wxTopLevelWindows)
    if (auto* dialog = dynamic_cast<D*>(top); dialog && dialog->IsShown() && dialog->IsModal()) return dialog;
  return nullptr;
}

// Moves a choice dialog's focus down to `item` with the arrow key, then
// answers it with Return.
template <class D>
void answer_by_keys(KeyScript& script, const std::string& what, int item) {
  for (int i = 0; i <= item; ++i) {
    script.then(
        what + (i < item ? ": Down" : ": Return"), [] { return open_dialog<D>(); },
        [i] {
          D* dialog = open_dialog<D>();
          return dialog && wxWindow::FindFocus() == dialog->bmenu && dialog->bmenu->FocusedItem() == i;
        },
        i < item ? XK_Down : XK_Return);
  }
}

}  // namespace game_test
