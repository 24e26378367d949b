// The player's options, kept in the settings file beside the engine record.
// Every option that is a choice among named values is one row of a table
// (choice_options), which the settings file and the options screen both read.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace game {

// When the game speaks its own menus, lists, questions and message boxes:
// automatic does when no screen reader runs (one would read them itself).
enum class SelfVoicing { Automatic, Always, Never };
// How a move is said: the game's own sentences ("knight at g1 to f3.") or
// short algebraic read out ("knight f3").
enum class MoveStyle { Sentences, ShortAlgebraic };
// How the file letter of a square is said: "e", "echo" or "Eva".
enum class SquareLetters { Plain, Phonetic, Tournament };
// Whether the square the cursor reaches waits for what is being said, or cuts it off.
enum class CursorSpeech { Queued, Interrupting };
// Up toward rank 1 whatever the colour, or toward the opponent (Left and
// Right mirrored for black).
enum class ArrowKeys { TowardRankOne, FromPlayersSide };
// Crazyhouse: a drop is an extra placement before the move (the game's own
// rule), or is the turn, as in standard crazyhouse.
enum class DropRule { Placement, Move };
// The board's colours: the standard scheme or yellow and black.
enum class BoardColours { Standard, HighContrast };
// The size of the labels, the line under the board and the dialogs' text.
enum class TextSize { Normal, Large, ExtraLarge };
// Whether the player hears their own time at one minute, 30 and 10 seconds.
enum class ClockWarnings { Spoken, Silent };

// The speech rate on speech-dispatcher's scale; 0 leaves the voice's own.
inline constexpr int SLOWEST_SPEECH_RATE = -100;
inline constexpr int FASTEST_SPEECH_RATE = 100;
// A voice name longer than this is no voice a speech system listed.
inline constexpr std::size_t LONGEST_VOICE_NAME = 200;

// The player's name before one is typed, and the longest one kept.
inline constexpr const char* DEFAULT_PLAYER_NAME = "Player";
inline constexpr std::size_t LONGEST_PLAYER_NAME = 100;

struct GameOptions {
  SelfVoicing self_voicing = SelfVoicing::Automatic;
  MoveStyle move_style = MoveStyle::Sentences;
  SquareLetters square_letters = SquareLetters::Plain;
  CursorSpeech cursor_speech = CursorSpeech::Queued;
  ArrowKeys arrow_keys = ArrowKeys::TowardRankOne;
  bool check_after_own_move = false;  // "Check." after the player's own checking move
  bool name_checking_piece = false;   // "Check from the bishop on b5." for the opponent's check
  DropRule crazyhouse_drops = DropRule::Placement;
  BoardColours board_colours = BoardColours::Standard;
  TextSize text_size = TextSize::Normal;
  ClockWarnings clock_warnings = ClockWarnings::Spoken;
  int speech_rate = 0;  // SLOWEST_SPEECH_RATE ... FASTEST_SPEECH_RATE
  std::string voice;    // a name the speech system lists; empty: its default voice
  // The player's name in the games exported.
  std::string player_name{DEFAULT_PLAYER_NAME};
  bool operator==(const GameOptions&) const = default;
};

// One value of a choice: its name in the settings file and what the options
// screen shows and says for it.
struct OptionValue {
  const char* name;
  const char* label;
};

// An option chosen among named values, with its place in GameOptions as the
// index of its value in `values`.
struct ChoiceOption {
  const char* key;    // its entry in the settings file's "options"
  const char* label;  // its name on the options screen
  std::span<const OptionValue> values;
  int (*get)(const GameOptions&);
  void (*set)(GameOptions&, int);
};

// Every choice option, in the order the options screen lists them.
std::span<const ChoiceOption> choice_options();
// The option of that settings key, or nothing.
const ChoiceOption* find_choice_option(std::string_view key);

// The value of a choice option by its name in the file; nothing for any other
// text (case counts: the file holds what the game wrote).
std::optional<int> choice_value_from_name(const ChoiceOption& option, std::string_view name);

// Whether a speech rate and a voice name are ones the game would have written.
bool speech_rate_valid(long long rate);
bool voice_name_valid(std::string_view name);

// A player's name as the game keeps it: printable UTF-8, not empty, at most
// LONGEST_PLAYER_NAME bytes.
bool player_name_valid(std::string_view name);
// The name typed, without the spaces around it; empty gives the default
// name back. Nothing, with the reason in words, for a name that cannot be kept.
std::optional<std::string> player_name_typed(std::string_view typed, std::string* why = nullptr);

// The setting's text in the file: "automatic", "always", "never".
const char* self_voicing_name(SelfVoicing setting);
std::optional<SelfVoicing> self_voicing_from_name(std::string_view name);

}  // namespace game
