/*
 * Finds rows of VARIANT_CHOICES by exact, case-sensitive comparison, and builds a starting board
 * from the row found.
 */
#include "game/shell/variants.h"

#include "game/shell/random.h"

namespace game {

using chess::Variant;

std::optional<VariantChoice> variant_for_tag(std::string_view tag) {
  for (const auto& v : VARIANT_CHOICES)
    if (tag == v.tag) return v;
  return std::nullopt;
}

std::string tag_for_label(std::string_view label) {
  for (const auto& v : VARIANT_CHOICES)
    if (label == v.label) return v.tag;
  return "";
}

bool tag_keeps_pockets(std::string_view tag) {
  const auto v = variant_for_tag(tag);
  // An unknown tag gives false.
  return v && v->variant == Variant::Crazyhouse;
}

std::optional<chess::Board> board_for_tag(std::string_view tag, std::optional<int> chess960_number) {
  const auto v = variant_for_tag(tag);
  if (!v) return std::nullopt;
  // Tested before the plain constructor, because the Chess 960 row also has the variant Standard.
  if (v->chess960) return chess::Board::chess960(chess960_number ? *chess960_number : random_int(0, 959));
  return chess::Board(v->variant);
}

}  // namespace game
