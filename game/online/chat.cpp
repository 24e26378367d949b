// The text prompt, and chat with the friend in an online game.
#include "game/game.h"
#include "game/online/chat_lines.h"
#include "game/online/server_lines.h"
#include "game/shell/dialogs.h"
#include "game/shell/speech.h"
#include "game/shell/state.h"

namespace game {

// The text is read once the modal loop has ended and before Destroy, however the dialog was
// closed.
wxString Mywin::ask(const wxString& msg, const wxString& default_value, bool multiline) {
  auto* dialog = new MyDialog(nullptr, msg, multiline);
  dialog->SetName(msg);
  dialog->SetValue(default_value);
  dialog->ShowModal();
  const wxString text = dialog->GetValue();
  dialog->Destroy();
  return text;
}

// The typing cue doubles as a test of the connection: with no socket, or when the send fails, the
// prompt does not open. A later failed send ends the chat without the closing words.
void Mywin::chat(wxCommandEvent&) {
  auto send = [](const std::string& line) { return g.socket && g.socket->send(line); };
  if (!send(play_line("typing.ogg"))) return;
  const std::string text = ask("What would you like to say?").utf8_string();
  for (const std::string& line : chat_lines(text))
    if (!send(line)) return;
  speak("Message sent.");
}

}  // namespace game
