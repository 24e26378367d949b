/*
 * Steps one index through the recalled moves on Up and Down, in the prompt for a typed move. Each
 * step swaps the field's text, then the field is voiced. Other keys pass on untouched.
 */
#include "game/shell/move_prompt.h"

#include "game/shell/self_voicing.h"

namespace game {

namespace {

wxArrayString labels(const std::vector<std::string>& entries) {
  wxArrayString out;
  for (const std::string& e : entries) out.Add(wxString::FromUTF8(e));
  return out;
}

// Escape leaves a dialog with wxID_CANCEL, whatever its buttons.
void cancel_on_escape(wxDialog* dialog) {
  // The char hook sees a key before the focused child does; without Skip the field would get no
  // typing.
  dialog->Bind(wxEVT_CHAR_HOOK, [dialog](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE)
      dialog->EndModal(wxID_CANCEL);
    else
      event.Skip();
  });
}

}  // namespace

MovePrompt::MovePrompt(const wxString& question, std::vector<std::string> recent)
    : MyDialog(nullptr, question, false), recent_(std::move(recent)) {
  SetName(question);
  input->Bind(wxEVT_KEY_DOWN, &MovePrompt::on_key, this);
  cancel_on_escape(this);
}

void MovePrompt::on_key(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if ((key != WXK_UP && key != WXK_DOWN) || event.GetModifiers() != wxMOD_NONE) {
    event.Skip();
    return;
  }
  // Saved only at -1, or a second Up would overwrite the draft with a recalled move.
  if (shown_ == -1) draft_ = input->GetValue();
  // With two entries Up goes from -1 to 0, then 1, and stays there; with none, min(0, -1) keeps
  // -1, so an empty list is never indexed.
  const int next = key == WXK_UP ? std::min(shown_ + 1, int(recent_.size()) - 1) : std::max(shown_ - 1, -1);
  if (next != shown_) {
    shown_ = next;
    input->ChangeValue(shown_ == -1 ? draft_ : wxString::FromUTF8(recent_[shown_]));
    input->SetInsertionPointEnd();
  }
  // Taken from the field's own voice (voice_typing), which says the whole field on Up and Down.
  voice_moved(field_text(input->GetValue().utf8_string()));
}

PieceQuestionDialog::PieceQuestionDialog(const wxString& question, const std::vector<std::string>& entries)
    : ChoiceDialog(question, labels(entries)) {
  SetName(question);
  cancel_on_escape(this);
}

}  // namespace game
