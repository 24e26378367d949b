#include "game/shell/voiced_controls.h"

#include <memory>
#include <string>

#include <wx/weakref.h>

#include "game/shell/self_voicing.h"

namespace game {

namespace {

Buttons buttons_of(long style) {
  if (style & wxYES_NO) return (style & wxCANCEL) ? Buttons::YesNoCancel : Buttons::YesNo;
  return (style & wxCANCEL) ? Buttons::OkCancel : Buttons::Ok;
}

// The control whose focus was told last, by the number on_focus_settled gave
// it: the toolkit reports some arrivals twice, with a loss between, and the
// second is not told again. 0 once a message box or file dialog has been
// in front, so that the control the focus comes back to is told.
unsigned told_control = 0;
unsigned last_control_id = 0;

// A modal dialog other than the control's own window is open: the focus
// there is passing by (the main window between two questions).
bool focus_behind_dialog(wxWindow* control) {
  wxWindow* own = wxGetTopLevelParent(control);
  for (wxWindow* top : wxTopLevelWindows)
    if (auto* dialog = dynamic_cast<wxDialog*>(top); dialog && dialog != own && dialog->IsModal()) return true;
  return false;
}

}  // namespace

int message_box(const wxString& message, const wxString& caption, long style, wxWindow* parent) {
  voice_shown(message_box_text(caption.utf8_string(), message.utf8_string(), buttons_of(style)));
  const int answer = wxMessageBox(message, caption, style, parent);
  told_control = 0;
  return answer;
}

int show_file_dialog(wxFileDialog& dialog, bool saving) {
  voice_shown(file_dialog_text(dialog.GetMessage().utf8_string(), saving));
  const int answer = dialog.ShowModal();
  told_control = 0;
  return answer;
}

void on_focus_settled(wxWindow* control, std::function<void()> say) {
  const unsigned id = ++last_control_id;
  control->Bind(wxEVT_SET_FOCUS, [control, id, say = std::move(say)](wxFocusEvent& event) {
    event.Skip();
    if (!self_voicing()) return;
    // Told after the events already waiting: a screen change asked for
    // before runs first, and a dialog being opened takes the focus first.
    wxWeakRef<wxWindow> ref(control);
    control->CallAfter([ref, id, say] {
      if (!ref || told_control == id || wxWindow::FindFocus() != ref.get() || focus_behind_dialog(ref.get())) return;
      told_control = id;
      say();
    });
  });
}

void voice_focus(wxWindow* control, std::function<wxString()> text) {
  auto shown = std::make_shared<bool>(false);
  on_focus_settled(control, [shown, text = std::move(text)] {
    voice({text().utf8_string(), *shown});
    *shown = true;
  });
}

void voice_buttons(wxWindow* parent) {
  for (wxWindow* child : parent->GetChildren()) {
    if (auto* button = dynamic_cast<wxButton*>(child))
      voice_focus(button, [button] { return wxString::FromUTF8(button_text(button->GetLabelText().utf8_string())); });
    else
      voice_buttons(child);
  }
}

void voice_typing(wxTextCtrl* field) {
  auto before = std::make_shared<std::string>(field->GetValue().utf8_string());
  field->Bind(wxEVT_TEXT, [field, before](wxCommandEvent& event) {
    std::string now = field->GetValue().utf8_string();
    // A value put in before the prompt is shown is no typing.
    if (field->HasFocus()) voice_moved(typed_text(*before, now));
    *before = std::move(now);
    event.Skip();
  });
  field->Bind(wxEVT_KEY_DOWN, [field](wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool whole = !field->IsMultiLine() && (key == WXK_UP || key == WXK_DOWN);
    const bool caret = key == WXK_LEFT || key == WXK_RIGHT || key == WXK_HOME || key == WXK_END;
    event.Skip();
    if (!whole && !caret) return;
    // The caret moves once the key has been handled.
    wxWeakRef<wxTextCtrl> ref(field);
    field->CallAfter([ref, whole] {
      if (!ref) return;
      const std::string text = ref->GetValue().utf8_string();
      if (whole) {
        voice_moved(field_text(text));
      } else {
        const std::size_t caret = ref->GetRange(0, ref->GetInsertionPoint()).utf8_string().size();
        voice_moved(caret_text(text, caret));
      }
    });
  });
}

}  // namespace game
