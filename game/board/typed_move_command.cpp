// The I key: a move typed in a prompt, played as the board plays any move.
#include "game/board/clock_turns.h"
#include "game/board/review.h"
#include "game/board/typed_entry.h"
#include "game/board/typed_move_words.h"
#include "game/game.h"
#include "game/shell/move_prompt.h"
#include "game/shell/state.h"

namespace game {

namespace {

std::optional<int> ask_which(const std::string& question, const std::vector<std::string>& entries) {
  auto* dialog = new PieceQuestionDialog(wxString::FromUTF8(question), entries);
  const int answer = dialog->ShowModal();
  const int chosen = dialog->bmenu->FocusedItem();
  dialog->Destroy();
  if (answer == wxID_CANCEL || chosen < 0) return std::nullopt;
  return chosen;
}

}  // namespace

void Mywin::type_move(wxCommandEvent&) {
  // No prompt for a move that could not be made.
  if (auto refusal = looking_back_refusal(g)) {
    LiveEffects().speak(*refusal);
    return;
  }
  auto* prompt = new MovePrompt(TYPED_MOVE_PROMPT, typed_moves_.entries());
  const int answer = prompt->ShowModal();
  const std::string text = prompt->GetValue().utf8_string();
  prompt->Destroy();
  if (answer != wxID_OK || !clock_tick()) return;
  typed_moves_.add(text);
  LiveEffects live;
  TurnEffects out(live, g.clock);
  const TypedResult result = enter_typed_move(
      g, out, text, [this](chess::Piece pawn, chess::Square to) { return handle_player_promotions(pawn, to); },
      ask_which);
  if (result == TypedResult::Dropped)
    sync_grid();
  else if (result == TypedResult::Moved || result == TypedResult::GameOver)
    turn_taken(result == TypedResult::GameOver);
}

}  // namespace game
