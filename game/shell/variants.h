// The variants offered when a game is set up: the label the player picks,
// the tag the game keeps in g.gamemode, and the fresh board of that tag.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "chess/board.h"

namespace game {

struct VariantChoice {
  const char* label;
  const char* tag;
};
extern const std::array<VariantChoice, 9> VARIANT_CHOICES;

// The tag of a label ("Atomic chess." -> "atomic"); empty when unknown.
std::string tag_for_label(std::string_view label);

// A board in the start position of the tag's variant; "960" draws a start
// position number from 0 to 959. Unknown tags give standard chess.
chess::Board board_for_tag(std::string_view tag);

}  // namespace game
