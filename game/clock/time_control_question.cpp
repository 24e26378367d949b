/*
 * Asks for the minutes until they read, then for the increment, passing each refusal to say; a
 * cancel at either prompt gives up the whole question.
 */
#include "game/clock/time_control_question.h"

namespace game::clock {

std::optional<TimeControl> ask_other_time_control(const AskField& ask,
                                                  const std::function<void(const std::string&)>& say) {
  std::string minutes;
  for (;;) {
    const auto typed = ask(minutes_prompt, minutes);
    if (!typed) return std::nullopt;
    // Kept outside the loop: it refills the field after a refusal, and the second loop reads it
    // again.
    minutes = *typed;
    // An empty increment reads as none: this looks at the minutes alone.
    const OtherTimeControl read = read_other_time_control(minutes, "");
    if (read.control) break;
    say(read.refusal);
  }
  std::string increment;
  for (;;) {
    const auto typed = ask(increment_prompt, increment);
    if (!typed) return std::nullopt;
    increment = *typed;
    // The minutes have already passed, so a refusal here is about the increment.
    const OtherTimeControl read = read_other_time_control(minutes, increment);
    if (read.control) return read.control;
    say(read.refusal);
  }
}

}  // namespace game::clock
