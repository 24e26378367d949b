#include "game/shell/options.h"

namespace game {

namespace {
struct Named {
  SelfVoicing setting;
  const char* name;
};
constexpr Named SELF_VOICING_NAMES[] = {
    {SelfVoicing::Automatic, "automatic"}, {SelfVoicing::Always, "always"}, {SelfVoicing::Never, "never"}};
}  // namespace

const char* self_voicing_name(SelfVoicing setting) {
  for (const Named& n : SELF_VOICING_NAMES)
    if (n.setting == setting) return n.name;
  return "automatic";
}

std::optional<SelfVoicing> self_voicing_from_name(std::string_view name) {
  for (const Named& n : SELF_VOICING_NAMES)
    if (name == n.name) return n.setting;
  return std::nullopt;
}

}  // namespace game
