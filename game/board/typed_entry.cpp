/*
 * Plays a move given as text: the text is trimmed, read against the board's position, then handed
 * on as a drop or as an ordinary move. Drops branch off before the turn check, so drop_refusal and
 * drop_from_hand decide whether they may happen. The typed-move history works apart from this and
 * holds trimmed texts without repeats.
 */
#include "game/board/typed_entry.h"

#include <algorithm>

#include "chess/san.h"
#include "game/board/review.h"
#include "game/board/typed_move_words.h"
#include "game/shell/variants.h"

namespace game {

using namespace chess;

namespace {

std::string trimmed(const std::string& text) {
  // With " e4 " the first kept index is 1 and the last 2, so the length is 2 - 1 + 1 = 2. Text of
  // blanks alone has no such index and gives an empty string.
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Ctrl+D with the cursor on the drop's square and the piece chosen from the
// player's captured pieces. The cursor then goes back where it was.
TypedResult typed_drop(SharedState& s, Effects& out, const TypedMove& t) {
  if (!tag_keeps_pockets(s.gamemode)) {
    out.speak(no_drops_sentence());
    return TypedResult::Refused;
  }
  // The drop functions are not passed a square, so the cursor carries it to them. Each way out
  // after this point has to put x and y back.
  const int x = s.x, y = s.y;
  s.x = file_of(t.to);
  s.y = rank_of(t.to);
  auto refuse = [&](const std::string& why) {
    s.x = x, s.y = y;
    out.speak(why);
    return TypedResult::Refused;
  };
  if (auto refusal = drop_refusal(s)) return refuse(*refusal);
  const auto held = std::find_if(s.pieces.begin(), s.pieces.end(), [&](Piece p) { return type_of(p) == t.drop_type; });
  if (held == s.pieces.end()) return refuse(nothing_to_drop_sentence(t.drop_type));
  // The whole list is copied before the piece leaves it: drop_from_hand needs it as the turn
  // began, and a refused drop restores it, order included.
  const std::vector<Piece> captured = s.pieces;
  // Copied out first, because erasing makes the iterator invalid.
  const Piece chosen = *held;
  s.pieces.erase(held);
  const DropResult result = drop_from_hand(s, chosen, out, &captured);
  s.x = x, s.y = y;
  switch (result) {
    case DropResult::Refused:
      s.pieces = captured;
      return TypedResult::Refused;
    case DropResult::Placed:
      return TypedResult::Dropped;
    case DropResult::Moved:
      return TypedResult::Moved;
    case DropResult::GameOver:
      break;
  }
  return TypedResult::GameOver;
}

}  // namespace

TypedResult enter_typed_move(SharedState& s, Effects& out, const std::string& typed, const PromotionChoice& choose,
                             const PieceQuestion& which) {
  const std::string text = trimmed(typed);
  if (text.empty()) return TypedResult::Cancelled;
  if (auto refusal = looking_back_refusal(s)) {
    out.speak(*refusal);
    return TypedResult::Refused;
  }
  const TypedMove t = read_typed_move(s.board.position(), text);
  if (t.kind == TypedMove::Drop) return typed_drop(s, out, t);
  if (s.board.side_to_move() != s.player_colour()) {
    out.speak("It is not your turn.");
    return TypedResult::Refused;
  }
  Move move = t.move;
  switch (t.kind) {
    case TypedMove::Refused:
      out.speak(typed_move_refusal(t, text));
      return TypedResult::Refused;
    case TypedMove::Ambiguous: {
      std::vector<std::string> entries;
      for (Move m : t.choices) entries.push_back(from_square_entry(m.from()));
      const std::optional<int> chosen = which(which_piece_question(t.piece), entries);
      // The answer indexes t.choices, whose order the entries follow. No answer, or an index
      // outside the list, cancels before anything is played.
      if (!chosen || *chosen < 0 || *chosen >= int(t.choices.size())) return TypedResult::Cancelled;
      move = t.choices[*chosen];
      break;
    }
    case TypedMove::Played:
    case TypedMove::Drop:
      break;
  }
  const EnterResult result = play_player_move(s, out, move, t.promotion_open, choose);
  return result == EnterResult::GameOver ? TypedResult::GameOver : TypedResult::Moved;
}

void TypedMoveHistory::add(const std::string& typed) {
  const std::string text = trimmed(typed);
  if (text.empty()) return;
  // Erasing the same text first moves a repeated move to the front: with "e4", "d4" kept, typing
  // "d4" gives "d4", "e4". A sixth different text pushes out the oldest.
  std::erase(entries_, text);
  entries_.insert(entries_.begin(), text);
  if (entries_.size() > KEPT) entries_.resize(KEPT);
}

}  // namespace game
