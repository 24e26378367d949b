/*
 * Maps each choice option between three forms: the enum or bool in GameOptions, its index, and its
 * name in the settings file. The value tables are indexed by the enum's number, so their order
 * carries meaning; the option table ties each to a getter and setter for one member. Checks for
 * the speech rate, voice and player name, which have no fixed values, stand apart from the table.
 */
#include "game/shell/options.h"

#include <iterator>
#include <type_traits>

#include "text/utf8.h"

namespace game {

namespace {

// Entries follow the order of SelfVoicing, since a position here is cast to the enum: "always" is
// at 1, as is SelfVoicing::Always. Reordering them alone would change what saved names mean.
constexpr OptionValue SELF_VOICING_VALUES[] = {
    {"automatic", "when no screen reader runs"}, {"always", "always"}, {"never", "never"}};
constexpr OptionValue MOVE_STYLE_VALUES[] = {{"sentences", "the game's own sentences"},
                                             {"short_algebraic", "short algebraic, read out"}};
constexpr OptionValue SQUARE_LETTER_VALUES[] = {{"plain", "plainly"},
                                                {"phonetic", "phonetically (alpha, bravo, charlie)"},
                                                {"tournament", "tournament names (Anna, Bella, Cesar)"}};
constexpr OptionValue CURSOR_SPEECH_VALUES[] = {{"queued", "queued"},
                                                {"interrupting", "interrupting what is being said"}};
constexpr OptionValue ARROW_KEY_VALUES[] = {{"toward_rank_one", "Up toward rank 1"},
                                            {"players_side", "from your side of the board"}};
// For the bool members: index 0 casts to false and 1 to true, so off comes first.
constexpr OptionValue OFF_ON_VALUES[] = {{"off", "off"}, {"on", "on"}};
constexpr OptionValue DROP_RULE_VALUES[] = {{"placement", "an extra placement before the move"},
                                            {"move", "a move, as in standard crazyhouse"}};

constexpr OptionValue BOARD_COLOUR_VALUES[] = {{"standard", "standard"},
                                               {"high_contrast", "high contrast (yellow and black)"}};
constexpr OptionValue TEXT_SIZE_VALUES[] = {{"normal", "normal"}, {"large", "large"}, {"extra_large", "extra large"}};
// On comes first here because ClockWarnings::Spoken is 0; OFF_ON_VALUES would turn the setting
// round.
constexpr OptionValue CLOCK_WARNING_VALUES[] = {{"on", "on"}, {"off", "off"}};

// The member is a template argument, so each instance is a plain function that fits the table's
// function pointers.
template <auto Member>
int get_enum(const GameOptions& o) {
  return int(o.*Member);
}
template <auto Member>
void set_enum(GameOptions& o, int value) {
  using Enum = std::remove_cvref_t<decltype(o.*Member)>;
  // Does no range check: the caller must pass an index within the option's values.
  o.*Member = Enum(value);
}

const ChoiceOption CHOICE_OPTIONS[] = {
    {"move_style", "How moves are spoken", MOVE_STYLE_VALUES, get_enum<&GameOptions::move_style>,
     set_enum<&GameOptions::move_style>},
    {"square_letters", "How square letters are spoken", SQUARE_LETTER_VALUES, get_enum<&GameOptions::square_letters>,
     set_enum<&GameOptions::square_letters>},
    {"cursor_speech", "Speech when the cursor moves", CURSOR_SPEECH_VALUES, get_enum<&GameOptions::cursor_speech>,
     set_enum<&GameOptions::cursor_speech>},
    {"arrow_keys", "Arrow keys", ARROW_KEY_VALUES, get_enum<&GameOptions::arrow_keys>,
     set_enum<&GameOptions::arrow_keys>},
    {"check_after_own_move", "Check said after your own checking move", OFF_ON_VALUES,
     get_enum<&GameOptions::check_after_own_move>, set_enum<&GameOptions::check_after_own_move>},
    {"name_checking_piece", "Name the piece that gives you check", OFF_ON_VALUES,
     get_enum<&GameOptions::name_checking_piece>, set_enum<&GameOptions::name_checking_piece>},
    {"crazyhouse_drops", "Crazyhouse drops", DROP_RULE_VALUES, get_enum<&GameOptions::crazyhouse_drops>,
     set_enum<&GameOptions::crazyhouse_drops>},
    {"board_colours", "Board colours", BOARD_COLOUR_VALUES, get_enum<&GameOptions::board_colours>,
     set_enum<&GameOptions::board_colours>},
    {"text_size", "Text size", TEXT_SIZE_VALUES, get_enum<&GameOptions::text_size>, set_enum<&GameOptions::text_size>},
    {"clock_warnings", "Warnings of your time on the clock", CLOCK_WARNING_VALUES,
     get_enum<&GameOptions::clock_warnings>, set_enum<&GameOptions::clock_warnings>},
    {"self_voicing", "The game speaks its own menus and lists", SELF_VOICING_VALUES,
     get_enum<&GameOptions::self_voicing>, set_enum<&GameOptions::self_voicing>},
};

}  // namespace

std::span<const ChoiceOption> choice_options() { return CHOICE_OPTIONS; }

const ChoiceOption* find_choice_option(std::string_view key) {
  for (const ChoiceOption& option : CHOICE_OPTIONS)
    if (key == option.key) return &option;
  return nullptr;
}

// The result is the index the option's setter takes: "large" for the text size gives 1.
std::optional<int> choice_value_from_name(const ChoiceOption& option, std::string_view name) {
  for (std::size_t i = 0; i < option.values.size(); ++i)
    if (name == option.values[i].name) return int(i);
  return std::nullopt;
}

bool speech_rate_valid(long long rate) { return rate >= SLOWEST_SPEECH_RATE && rate <= FASTEST_SPEECH_RATE; }

// Printable UTF-8 only: the name goes into speech-dispatcher's protocol,
// where a line break would end the command.
bool voice_name_valid(std::string_view name) {
  // Length counts bytes, and an empty name passes, as it stands for the default voice.
  if (name.size() > LONGEST_VOICE_NAME || !text::is_utf8(name)) return false;
  // Unsigned matters: the bytes of a multi-byte character are 0x80 or more, and as signed chars
  // would be negative and be refused as below 0x20.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

bool player_name_valid(std::string_view name) {
  // Unlike a voice, an empty name is refused; player_name_typed turns blanks into the default
  // before it asks.
  if (name.empty() || name.size() > LONGEST_PLAYER_NAME || !text::is_utf8(name)) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

std::optional<std::string> player_name_typed(std::string_view typed, std::string* why) {
  const auto first = typed.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::string(DEFAULT_PLAYER_NAME);
  // For "  Ann " first is 2 and the last letter is at 4, so 4 - 2 + 1 keeps 3 characters.
  typed = typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
  if (player_name_valid(typed)) return std::string(typed);
  if (why)
    *why = typed.size() > LONGEST_PLAYER_NAME ? "That name is too long."
                                              : "A name cannot hold a line break or a control character.";
  return std::nullopt;
}

const char* self_voicing_name(SelfVoicing setting) {
  const int i = int(setting);
  // A number outside the table falls back to the name of the default setting.
  return i >= 0 && i < int(std::size(SELF_VOICING_VALUES)) ? SELF_VOICING_VALUES[i].name : "automatic";
}

std::optional<SelfVoicing> self_voicing_from_name(std::string_view name) {
  // The lookup is dereferenced unchecked, so the table must keep a row with this key.
  const std::optional<int> value = choice_value_from_name(*find_choice_option("self_voicing"), name);
  if (!value) return std::nullopt;
  return SelfVoicing(*value);
}

}  // namespace game
