/*
 * Reads and writes the text lines exchanged with a UCI engine, without doing any input or output
 * itself. The option lines are gathered first into OfferedOptions; setoption_lines then uses them
 * to set up the game, or reports that the engine cannot play it. After that position_command
 * describes the board to search, and read_info_score and read_bestmove interpret what comes back.
 */
#include "game/opponent/uci_dialogue.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "chess/text.h"
#include "chess/uci.h"
#include "game/shell/variants.h"

namespace game {

namespace {

// Views of different length never match. The casts are needed because tolower is undefined for
// negative char values.
bool same_ignoring_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

std::optional<int> whole_number(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// An option line cut into its parts: "option name Skill Level type spin
// default 20 min 0 max 20" has the name "Skill Level", and min, max and each
// var hold the words that follow them, joined by single spaces.
struct OptionLine {
  std::string name, type, min, max;
  std::vector<std::string> vars;
};

std::optional<OptionLine> cut_option_line(std::string_view line) {
  auto words = chess::split_words(line);
  if (words.size() < 2 || words[0] != "option" || words[1] != "name") return std::nullopt;
  OptionLine out;
  // Points at the part that plain words are added to; each keyword moves it. Adding a var may move
  // the whole vector, but the pointer is set to the new element in the same step, so it never
  // refers to an old one.
  std::string* into = &out.name;
  std::string ignored;
  for (size_t i = 2; i < words.size(); ++i) {
    std::string_view w = words[i];
    if (w == "type") {
      into = &out.type;
    } else if (w == "default") {
      // The words of the default are collected only to keep them out of the other parts.
      into = &ignored;
    } else if (w == "min") {
      into = &out.min;
    } else if (w == "max") {
      into = &out.max;
    } else if (w == "var") {
      into = &out.vars.emplace_back();
    } else {
      if (!into->empty()) *into += ' ';
      *into += w;
    }
  }
  if (out.name.empty()) return std::nullopt;
  return out;
}

}  // namespace

// Returns true only at "uciok", which ends the list of options. Each earlier line either fills in
// part of `offered` or is passed over.
bool read_uci_reply_line(std::string_view line, OfferedOptions& offered) {
  auto words = chess::split_words(line);
  if (words.size() == 1 && words[0] == "uciok") return true;
  auto option = cut_option_line(line);
  if (!option) return false;
  if (same_ignoring_case(option->name, "UCI_Variant")) {
    // The engine's own spelling is stored, as setoption_lines sends it back word for word.
    offered.variant_option = option->name;
    offered.variants = option->vars;
  } else if (same_ignoring_case(option->name, "UCI_Chess960")) {
    offered.chess960_option = option->name;
  } else if (same_ignoring_case(option->name, "Skill Level")) {
    auto min = whole_number(option->min), max = whole_number(option->max);
    // Putting the bounds in order keeps the range in skill_level from being negative, which its
    // rounding relies on.
    if (min && max) offered.skill = SkillOption{option->name, std::min(*min, *max), std::max(*min, *max)};
  }
  return false;
}

std::optional<UciGame> uci_game_for_tag(std::string_view tag) {
  const auto variant = variant_for_tag(tag);
  if (!variant) return std::nullopt;
  return UciGame{variant->uci(), variant->chess960};
}

UciGame uci_game_for_board(const chess::Board& board) {
  return {chess::variant_uci_name(board.variant()), board.is_chess960()};
}

// Maps the choices 10 to 100 evenly onto the engine's own range. For a range of 0 to 20, choice 50
// gives steps = 40 * 20 = 800 and (1600 + 90) / 180 = 9. A text that is not a number, such as "not
// set", gives nothing.
std::optional<int> skill_level(std::string_view choice, const SkillOption& skill) {
  auto chosen = whole_number(choice);
  if (!chosen || *chosen < 10 || *chosen > 100) return std::nullopt;
  // Rounded to the nearest: floor((2 * steps + 90) / 180), the steps never negative.
  long long steps = static_cast<long long>(*chosen - 10) * (static_cast<long long>(skill.max) - skill.min);
  return static_cast<int>(skill.min + (2 * steps + 90) / 180);
}

// Nothing is returned when the engine lacks an option the game cannot do without: the variant, or
// Chess960 castling. A missing skill option or choice merely leaves that line out, and the engine
// keeps its own setting.
std::optional<std::vector<std::string>> setoption_lines(const OfferedOptions& offered, const UciGame& game,
                                                        std::string_view skill_choice) {
  std::vector<std::string> lines;
  if (game.variant != "chess") {
    auto value = std::find_if(offered.variants.begin(), offered.variants.end(),
                              [&](const std::string& v) { return same_ignoring_case(v, game.variant); });
    if (offered.variant_option.empty() || value == offered.variants.end()) return std::nullopt;
    lines.push_back("setoption name " + offered.variant_option + " value " + *value);
  }
  if (game.chess960) {
    if (offered.chess960_option.empty()) return std::nullopt;
    lines.push_back("setoption name " + offered.chess960_option + " value true");
  }
  if (offered.skill)
    if (auto level = skill_level(skill_choice, *offered.skill))
      lines.push_back("setoption name " + offered.skill->name + " value " + std::to_string(*level));
  return lines;
}

std::string position_command(const chess::Board& board) {
  chess::Position pos = board.setup_position();
  std::string out = "position fen " + pos.fen();
  auto moves = board.moves_since_setup();
  if (!moves.empty()) out += " moves";
  for (chess::Move m : moves) {
    // Each move is written before it is played, because its text depends on the position it is
    // made from.
    out += ' ' + chess::move_to_uci(pos, m);
    pos.play(m);
  }
  return out;
}

bool is_bestmove_line(std::string_view line) {
  auto words = chess::split_words(line);
  return !words.empty() && words[0] == "bestmove";
}

BestMove read_bestmove(std::string_view line, const chess::Board& board) {
  auto words = chess::split_words(line);
  if (words.empty() || words[0] != "bestmove") return {BestMove::Kind::Illegal, {}};
  if (words.size() < 2 || words[1] == "(none)" || words[1] == "0000") return {BestMove::Kind::NoMove, {}};
  chess::Move move;
  // The move is read against the current position, so `board` must still be the one the engine was
  // asked about. A null move written in some other form counts as illegal here, not as "no move".
  if (chess::parse_uci_move(board.position(), words[1], move) != chess::MoveParse::Ok || move.is_null())
    return {BestMove::Kind::Illegal, {}};
  return {BestMove::Kind::Move, move};
}

std::optional<EngineScore> read_info_score(std::string_view line) {
  const auto words = chess::split_words(line);
  if (words.empty() || words[0] != "info") return std::nullopt;
  std::optional<EngineScore> score;
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (words[i] == "string") break;  // free text to the end of the line
    if (words[i] == "multipv") {
      // Only the engine's first line of play counts. An unreadable number compares unequal to 1 as
      // well, so it also rejects the line.
      if (i + 1 >= words.size() || whole_number(words[i + 1]) != 1) return std::nullopt;
      ++i;
    } else if (words[i] == "score") {
      if (i + 2 >= words.size()) return std::nullopt;
      const auto value = whole_number(words[i + 2]);
      if (!value) return std::nullopt;
      if (words[i + 1] == "cp")
        score = EngineScore{EngineScore::Kind::Centipawns, *value};
      else if (words[i + 1] == "mate")
        score = EngineScore{EngineScore::Kind::Mate, *value};
      else
        return std::nullopt;
      // Moves on to the value, so that the next word is the one that may mark the score as a mere
      // bound. "score cp 34 nodes 900" gives 34 centipawns, while "score cp 34 lowerbound" gives
      // nothing.
      i += 2;
      if (i + 1 < words.size() && (words[i + 1] == "lowerbound" || words[i + 1] == "upperbound")) return std::nullopt;
    }
  }
  return score;
}

}  // namespace game
