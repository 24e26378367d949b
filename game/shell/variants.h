// The one table of variants: the label the player picks, the tag the game
// keeps (in g.gamemode, saved games and the server's "board" lines), the
// rules-library variant with its Chess960 flag, and the names other chess
// programs know it by. Everything that names a variant reads it here.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "chess/board.h"

namespace game {

struct VariantChoice {
  const char* label;  // in the variant menu
  const char* tag;
  chess::Variant variant;
  bool chess960;
  const char* pgn;  // the value of a PGN "Variant" header
  // The UCI_Variant value: the rules library's name for the variant.
  const char* uci() const { return chess::variant_uci_name(variant); }
};
inline constexpr std::array<VariantChoice, 9> VARIANT_CHOICES = {{
    {"Standard Chess.", "standard", chess::Variant::Standard, false, "Standard"},
    {"Chess 960.", "960", chess::Variant::Standard, true, "Chess960"},
    {"Suicide chess.", "suicide", chess::Variant::Suicide, false, "Suicide"},
    {"Atomic chess.", "atomic", chess::Variant::Atomic, false, "Atomic"},
    {"King of the Hill.", "kinghill", chess::Variant::KingOfTheHill, false, "King of the Hill"},
    {"Racing Kings.", "racingking", chess::Variant::RacingKings, false, "Racing Kings"},
    {"Horde.", "horde", chess::Variant::Horde, false, "Horde"},
    {"Three-check.", "Three-check", chess::Variant::ThreeCheck, false, "Three-check"},
    {"Crazy House.", "crazyhouse", chess::Variant::Crazyhouse, false, "Crazyhouse"},
}};

// The row of a tag; nothing for a tag no row has.
std::optional<VariantChoice> variant_for_tag(std::string_view tag);

// The tag of a menu label; empty when unknown.
std::string tag_for_label(std::string_view label);

// The tag of standard chess, the game's tag before any game is set up.
constexpr std::string_view standard_tag() { return VARIANT_CHOICES[0].tag; }

// True for the variant whose captured pieces are dropped back (crazyhouse).
bool tag_keeps_pockets(std::string_view tag);

// A board in the start position of the tag's variant; a Chess960 tag starts
// from `chess960_number` (0 to 959), or from one drawn at random when none is
// given. Nothing for an unknown tag.
std::optional<chess::Board> board_for_tag(std::string_view tag, std::optional<int> chess960_number = std::nullopt);

}  // namespace game
