#include "game/board/takeback.h"

#include "game/board/announcements.h"

namespace game {

TurnStart turn_start_of(const SharedState& s, const std::vector<chess::Piece>* pieces_before) {
  return {s.board,
          s.move_stack.size(),
          s.move_records.size(),
          s.loaded_entries,
          pieces_before ? *pieces_before : s.pieces,
          s.aipieces,
          s.droppedpiece,
          s.lastmove};
}

void keep_turn_start(SharedState& s, TurnStart start) {
  if (s.turn_starts.size() >= TURNS_KEPT) s.turn_starts.erase(s.turn_starts.begin());
  s.turn_starts.push_back(std::move(start));
}

void note_turn_start(SharedState& s, const std::vector<chess::Piece>* pieces_before) {
  // A placement has kept this turn's start already.
  if (s.droppedpiece == 0) keep_turn_start(s, turn_start_of(s, pieces_before));
}

bool take_back(SharedState& s, Effects& out) {
  if (s.turn_starts.empty()) {
    out.speak(nothing_to_take_back_sentence());
    return false;
  }
  TurnStart& start = s.turn_starts.back();
  // The turn's move: the first record after its start that is not a
  // placement; a turn of a placement alone is told by the placement.
  const std::size_t first = start.records;
  std::size_t said = first;
  while (said + 1 < s.move_records.size() && s.move_records[said].placement) ++said;
  const std::string sentence =
      said < s.move_records.size() ? taken_back_sentence(s.move_records[said], s.options) : taken_back_sentence();

  s.board = std::move(start.board);
  s.move_stack.resize(start.history_entries);
  s.move_records.resize(start.records);
  s.loaded_entries = start.loaded_entries;
  s.pieces = std::move(start.pieces);
  s.aipieces = std::move(start.aipieces);
  s.droppedpiece = start.droppedpiece;
  s.lastmove = start.lastmove;
  s.source.reset();
  s.turn_starts.pop_back();
  out.speak(sentence);
  return true;
}

}  // namespace game
