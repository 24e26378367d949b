#include "game/board/takeback.h"

#include "game/board/announcements.h"
#include "game/board/review.h"

namespace game {

namespace {

// The record that tells a turn: its move, the first record after its start
// that is not a placement; a turn of a placement alone is told by the
// placement. None when the turn has no record (nothing was played yet).
const MoveRecord* telling_record(const SharedState& s, std::size_t first, std::size_t end) {
  if (first >= end || end > s.move_records.size()) return nullptr;
  std::size_t said = first;
  while (said + 1 < end && s.move_records[said].placement) ++said;
  return &s.move_records[said];
}

// Puts the game back as turn_starts[index] holds it and forgets that turn and
// every one after it.
void restore(SharedState& s, std::size_t index) {
  TurnStart& start = s.turn_starts[index];
  s.board = std::move(start.board);
  s.move_stack.resize(start.history_entries);
  s.move_records.resize(start.records);
  s.loaded_entries = start.loaded_entries;
  s.pieces = std::move(start.pieces);
  s.aipieces = std::move(start.aipieces);
  s.droppedpiece = start.droppedpiece;
  s.lastmove = start.lastmove;
  s.source.reset();
  s.turn_starts.erase(s.turn_starts.begin() + std::ptrdiff_t(index), s.turn_starts.end());
}

// The turn kept of that side whose board had `point` moves.
std::optional<std::size_t> turn_start_index(const SharedState& s, std::size_t point, bool friends_turn) {
  for (std::size_t i = 0; i < s.turn_starts.size(); ++i)
    if (s.turn_starts[i].friends_turn == friends_turn && s.turn_starts[i].board.move_stack().size() == point) return i;
  return std::nullopt;
}

}  // namespace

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

void note_friend_turn_start(SharedState& s) {
  if (s.board.side_to_move() == s.player_colour()) return;
  // The friend's turn has started already: a placement or a capture's line came first.
  const std::size_t moves = s.board.move_stack().size();
  if (!s.turn_starts.empty() && s.turn_starts.back().friends_turn &&
      s.turn_starts.back().board.move_stack().size() == moves)
    return;
  TurnStart start = turn_start_of(s);
  start.friends_turn = true;
  keep_turn_start(s, std::move(start));
}

bool take_back(SharedState& s, Effects& out) {
  if (s.turn_starts.empty()) {
    out.speak(nothing_to_take_back_sentence());
    return false;
  }
  const std::size_t last = s.turn_starts.size() - 1;
  const MoveRecord* told = telling_record(s, s.turn_starts[last].records, s.move_records.size());
  const std::string sentence = told ? taken_back_sentence(*told, s.options) : taken_back_sentence();
  restore(s, last);
  out.speak(sentence);
  return true;
}

std::optional<std::size_t> players_last_turn(const SharedState& s) {
  for (std::size_t i = s.turn_starts.size(); i-- > 0;)
    if (!s.turn_starts[i].friends_turn) return s.turn_starts[i].board.move_stack().size();
  return std::nullopt;
}

bool keeps_turn_start(const SharedState& s, std::size_t point, bool friends_turn) {
  return turn_start_index(s, point, friends_turn).has_value();
}

bool take_back_to(SharedState& s, std::size_t point, bool friends_turn, Effects& out) {
  const std::optional<std::size_t> found = turn_start_index(s, point, friends_turn);
  if (!found) return false;
  const std::size_t index = *found;
  // Every turn that goes is told, in the order it was played.
  std::vector<std::string> sentences;
  for (std::size_t i = index; i < s.turn_starts.size(); ++i) {
    const std::size_t end = i + 1 < s.turn_starts.size() ? s.turn_starts[i + 1].records : s.move_records.size();
    const MoveRecord* told = telling_record(s, s.turn_starts[i].records, end);
    if (!told) continue;
    sentences.push_back(s.turn_starts[i].friends_turn ? friends_move_taken_back_sentence(*told, s.options)
                                                      : taken_back_sentence(*told, s.options));
  }
  restore(s, index);
  // The takeback acts on the game: a player looking back is back in it.
  stop_looking_back(s);
  for (const std::string& sentence : sentences) out.speak(sentence);
  return true;
}

}  // namespace game
