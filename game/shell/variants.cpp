/*
 * Turns a picked label into a tag, and a tag into a fresh board. The table and the tests in
 * board_for_tag() spell the tags separately, so a new variant needs an entry in both.
 */
#include "game/shell/variants.h"

#include "game/shell/random.h"

namespace game {

const std::array<VariantChoice, 9> VARIANT_CHOICES = {{
    {"Standard Chess.", "standard"},
    {"Chess 960.", "960"},
    {"Suicide chess.", "suicide"},
    {"Atomic chess.", "atomic"},
    {"King of the Hill.", "kinghill"},
    {"Racing Kings.", "racingking"},
    {"Horde.", "horde"},
    {"Three-check.", "Three-check"},
    {"Crazy House.", "crazyhouse"},
}};

std::string tag_for_label(std::string_view label) {
  // The match is exact, final full stop included: "Horde." gives "horde", but "Horde" gives the
  // empty string.
  for (const auto& v : VARIANT_CHOICES)
    if (label == v.label) return v.tag;
  return "";
}

chess::Board board_for_tag(std::string_view tag) {
  using chess::Variant;
  if (tag == "960") return chess::Board::chess960(random_int(0, 959));
  if (tag == "suicide") return chess::Board(Variant::Suicide);
  if (tag == "atomic") return chess::Board(Variant::Atomic);
  if (tag == "kinghill") return chess::Board(Variant::KingOfTheHill);
  if (tag == "racingking") return chess::Board(Variant::RacingKings);
  if (tag == "horde") return chess::Board(Variant::Horde);
  if (tag == "Three-check") return chess::Board(Variant::ThreeCheck);
  if (tag == "crazyhouse") return chess::Board(Variant::Crazyhouse);
  // "standard" ends here too, as does the empty tag of an unknown label.
  return chess::Board(Variant::Standard);
}

}  // namespace game
