// The player's options, kept in the settings file beside the engine record.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// When the game speaks its own menus, lists, questions and message boxes:
// automatic does when no screen reader runs (one would read them itself).
enum class SelfVoicing { Automatic, Always, Never };

struct GameOptions {
  SelfVoicing self_voicing = SelfVoicing::Automatic;
  bool operator==(const GameOptions&) const = default;
};

// The setting's text in the file: "automatic", "always", "never".
const char* self_voicing_name(SelfVoicing setting);
// Nothing for any other text (case counts: the file holds what the game wrote).
std::optional<SelfVoicing> self_voicing_from_name(std::string_view name);

}  // namespace game
