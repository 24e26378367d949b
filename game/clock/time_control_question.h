// The questions of "Other time control.": the minutes, then the seconds
// added a move, each refused in words and asked again (its field keeping what
// was typed) until it reads.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/clock/time_control.h"

namespace game::clock {

// Shows a prompt with its field holding `typed`; what the field holds when
// the player answers, nothing when the player cancels.
using AskField = std::function<std::optional<std::string>(const std::string& prompt, const std::string& typed)>;

// The control typed; nothing when either prompt was cancelled.
std::optional<TimeControl> ask_other_time_control(const AskField& ask,
                                                  const std::function<void(const std::string&)>& say);

}  // namespace game::clock
