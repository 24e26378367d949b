/*
 * Reads the words of a "go" command into a GoRequest and turns that into limits for one search.
 * parse_go does not stop at a bad word: it records a problem and reads on, so the rest of the
 * request still counts. limits_for starts from the limits of the chosen strength, applies the
 * request, and asks time_for_move for a budget when a clock was given.
 */
#include "engine/go_command.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace engine {

namespace {

template <typename T>
std::optional<T> number(std::string_view text) {
  T value{};
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole word must be a number that fits T: "12x" leaves characters over and a value too
  // large sets `ec`, so both give nothing.
  if (text.empty() || ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

// Move text as a GUI lists it after "searchmoves": e2e4, e7e8q, N@f3.
bool looks_like_move(std::string_view w) {
  auto file = [](char c) { return c >= 'a' && c <= 'h'; };
  auto rank = [](char c) { return c >= '1' && c <= '8'; };
  if (w.size() == 4 && w[1] == '@') return file(w[2]) && rank(w[3]);
  return (w.size() == 4 || w.size() == 5) && file(w[0]) && rank(w[1]) && file(w[2]) && rank(w[3]);
}

GoRequest parse_go(const std::vector<std::string_view>& words) {
  static constexpr std::string_view NUMBERED[] = {"perft", "depth", "mate", "movetime",  "wtime",
                                                  "btime", "winc",  "binc", "movestogo", "nodes"};
  GoRequest go;
  // Word 0 is the command itself.
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string_view w = words[i];
    if (w == "infinite" || w == "ponder") {
      go.infinite = true;
      continue;
    }
    if (w == "searchmoves") {
      go.problems.push_back("searchmoves is not supported; searching all moves");
      while (i + 1 < words.size() && looks_like_move(words[i + 1])) ++i;
      continue;
    }
    if (std::find(std::begin(NUMBERED), std::end(NUMBERED), w) == std::end(NUMBERED)) {
      go.problems.push_back("unknown word in go: " + std::string(w.substr(0, 20)));
      continue;
    }
    auto value = number<std::int64_t>(i + 1 < words.size() ? words[i + 1] : std::string_view());
    // The following word is not consumed on failure, so "depth infinite" reports the depth and
    // still reads "infinite" as a word of its own.
    if (!value || *value < 0) {
      go.problems.push_back(std::string(w) + " needs a number");
      continue;
    }
    ++i;
    // Clamped before the cast, so a huge value cannot wrap in an int, and doubling the mate
    // distance later stays in range.
    const auto small = int(std::min<std::int64_t>(*value, 1000));
    // Times beyond a few years mean "as long as it takes", and must stay
    // small enough to be counted in nanoseconds.
    const std::int64_t millis = std::min<std::int64_t>(*value, 100'000'000'000);
    if (w == "perft")
      go.perft = small;
    else if (w == "depth")
      go.depth = small;
    else if (w == "mate")
      go.mate = small;
    else if (w == "movetime")
      go.movetime = millis;
    else if (w == "wtime")
      go.time[chess::WHITE] = millis;
    else if (w == "btime")
      go.time[chess::BLACK] = millis;
    else if (w == "winc")
      go.increment[chess::WHITE] = millis;
    else if (w == "binc")
      go.increment[chess::BLACK] = millis;
    else if (w == "movestogo")
      go.moves_to_go = small;
    else
      go.nodes = std::uint64_t(*value);
  }
  return go;
}

std::optional<std::int64_t> time_for_move(const GoRequest& go, chess::Color side) {
  if (!go.time[side]) return std::nullopt;
  const std::int64_t left = *go.time[side], increment = go.increment[side];
  // A count of zero is treated like a missing one, giving 30; a count above 40 is planned as 40.
  const int moves = go.moves_to_go && *go.moves_to_go > 0 ? std::min(*go.moves_to_go, 40) : 30;
  // With 60000 ms left, an increment of 1000 and no move count this is 60000 / 31 + 750 = 2685 ms.
  std::int64_t budget = left / (moves + 1) + increment * 3 / 4;
  // Keep a reserve for the answer to travel, and never spend half of what is left.
  budget = std::min(budget, left / 2 - 30);
  // The reserve can bring the budget to zero or below, as with 60 ms left (30 - 30 = 0); 5 ms is
  // the floor.
  return std::max<std::int64_t>(budget, 5);
}

tables::SearchLimits limits_for(const GoRequest& go, chess::Color side, const tables::SearchLimits& strength) {
  tables::SearchLimits limits = strength;
  limits.movetime_ms = 0;
  // A requested depth can lower the strength's depth but not raise it.
  if (go.depth) limits.max_depth = std::min(limits.max_depth, std::max(*go.depth, 1));
  if (go.mate) limits.max_depth = std::min(limits.max_depth, std::max(2 * *go.mate, 1));
  // Zero is read as "no node limit" when the session applies its cap, so a request for 0 nodes
  // becomes 1.
  if (go.nodes) limits.max_nodes = std::max<std::uint64_t>(*go.nodes, 1);
  // The order decides which time rule wins: an explicit movetime beats the clock, and the clock is
  // ignored for an endless search. A search bounded only by depth, mate or nodes keeps movetime_ms
  // at 0.
  if (go.movetime) {
    limits.movetime_ms = std::max<std::int64_t>(*go.movetime, 1);
    limits.use_all_time = true;
  } else if (auto budget = time_for_move(go, side); budget && !go.infinite) {
    limits.movetime_ms = *budget;
  } else if (!go.infinite && !go.depth && !go.mate && !go.nodes) {
    // A bare "go" still answers by itself, after a second's thought.
    limits.movetime_ms = 1000;
  }
  return limits;
}

}  // namespace engine
