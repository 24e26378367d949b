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

}  // namespace

int message_box(const wxString& message, const wxString& caption, long style, wxWindow* parent) {
  voice_shown(message_box_text(caption.utf8_string(), message.utf8_string(), buttons_of(style)));
  return wxMessageBox(message, caption, style, parent);
}

int show_file_dialog(wxFileDialog& dialog, bool saving) {
  voice_shown(file_dialog_text(dialog.GetMessage().utf8_string(), saving));
  return dialog.ShowModal();
}

void voice_focus(wxWindow* control, std::function<wxString()> text) {
  auto shown = std::make_shared<bool>(false);
  control->Bind(wxEVT_SET_FOCUS, [shown, text = std::move(text)](wxFocusEvent& event) {
    voice({text().utf8_string(), *shown});
    *shown = true;
    event.Skip();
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
