// The time controls a new game offers, and the reader of the one the player
// types: minutes for the game and seconds added after every move.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::clock {

struct TimeControl {
  std::chrono::milliseconds initial{0};
  std::chrono::milliseconds increment{0};
  bool operator==(const TimeControl&) const = default;
};

// One entry of the time control question. No control means no clock; the
// entry that asks for minutes and increment has asks_for_other set.
struct TimeControlChoice {
  std::string text;
  std::optional<TimeControl> control;
  bool asks_for_other = false;
};

// In the order the player hears them: "No clock." first, so Enter keeps a
// game without a clock.
const std::vector<TimeControlChoice>& time_control_choices();

// A time control in the words of the choices: "5 minutes plus 3 seconds a
// move.", "30 minutes.", as the friend hears the host's choice.
std::string time_control_text(const TimeControl& control);

// The limits a typed time control must keep.
inline constexpr int max_minutes = 180;
inline constexpr int max_increment_seconds = 60;

// What the two fields of a typed time control ask.
inline constexpr const char* minutes_prompt = "Minutes for each player, from 1 to 180.";
inline constexpr const char* increment_prompt = "Seconds added after each move, from 0 to 60.";

struct OtherTimeControl {
  std::optional<TimeControl> control;
  std::string refusal;  // what the player hears when control is empty
};

// Reads the minutes and the increment in seconds as typed: whole numbers,
// spaces around them allowed; an empty increment is none.
OtherTimeControl read_other_time_control(std::string_view minutes, std::string_view increment_seconds);

}  // namespace game::clock
