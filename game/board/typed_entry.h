// A move the player types (the I key), as plain logic: read by the rules
// library's SAN reader, then played exactly as the same move entered with
// two Enters, or dropped exactly as Ctrl+D drops, or refused in words.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/board/effects.h"
#include "game/board/move_entry.h"
#include "game/shell/state.h"

namespace game {

enum class TypedResult {
  Refused,    // said why; nothing changed
  Cancelled,  // nothing typed, or the question of an ambiguous move left unanswered
  Moved,      // the opponent is to move (also after a drop under the drop rule Move)
  GameOver,   // the move ended the game
  Dropped,    // a piece was placed on the board (the drop rule Placement); the player still moves
};

// Asks which of several pieces is meant: the question ("Which knight?") and
// one entry per piece ("From b1."); the index chosen, or nothing when the
// player cancels.
using PieceQuestion =
    std::function<std::optional<int>(const std::string& question, const std::vector<std::string>& entries)>;

// Reads `typed` on s.board and plays it for the player, telling the player
// and, online, the friend. A drop ("N@f3") does what Ctrl+D does on that
// square with that piece (drop_from_hand, by the game's drop rule), with the
// same refusals, the cursor staying where it is; every other move needs the
// player's turn. Nothing is read while the player looks back through the game.
TypedResult enter_typed_move(SharedState& s, Effects& out, const std::string& typed, const PromotionChoice& choose,
                             const PieceQuestion& which);

// The last typed moves, most recent first, for the prompt's Up and Down.
class TypedMoveHistory {
 public:
  static constexpr std::size_t KEPT = 5;
  void add(const std::string& typed);
  const std::vector<std::string>& entries() const { return entries_; }

 private:
  std::vector<std::string> entries_;
};

}  // namespace game
