// The dialogs of a typed move: the one-line prompt, whose Up and Down recall
// the last typed moves, and the question of an ambiguous move. Both are of
// the game's dialog family; Escape cancels either.
#pragma once

#include <string>
#include <vector>

#include "game/shell/dialogs.h"

namespace game {

class MovePrompt : public MyDialog {
 public:
  // `recent`: the last typed moves, most recent first.
  MovePrompt(const wxString& question, std::vector<std::string> recent);

 private:
  void on_key(wxKeyEvent& event);
  std::vector<std::string> recent_;
  int shown_ = -1;  // the entry of `recent_` in the field; -1 for what is being typed
  wxString draft_;  // what was typed before Up first recalled an entry
};

class PieceQuestionDialog : public ChoiceDialog {
 public:
  PieceQuestionDialog(const wxString& question, const std::vector<std::string>& entries);
};

}  // namespace game
