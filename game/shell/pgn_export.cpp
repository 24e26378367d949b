#include "game/shell/pgn_export.h"

#include <string_view>

namespace game {

namespace pgn = chess::pgn;

namespace {

constexpr std::string_view BUILTIN_ENGINE_NAME = "Velkaro";

// A clock that has reached zero: its side, and whether the other could still win.
std::optional<clock::TimeUp> flag_of(const SharedState& s) {
  if (!s.clock) return std::nullopt;
  const std::optional<chess::Color> fallen = s.clock->clock().fallen();
  if (!fallen) return std::nullopt;
  return clock::time_up(s.board, *fallen);
}

std::string result_of_winner(chess::Winner winner) {
  switch (winner) {
    case chess::Winner::White:
      return "1-0";
    case chess::Winner::Black:
      return "0-1";
    default:
      return "1/2-1/2";
  }
}

std::string two_digits(int n) { return std::string(1, char('0' + n / 10 % 10)) + char('0' + n % 10); }

}  // namespace

std::string engine_player_name(const EngineRecord& engine) {
  if (engine.name == "standard")
    return std::string(BUILTIN_ENGINE_NAME) + " (depth " + std::to_string(engine.depth) + ")";
  if (engine.skill != "not set" && !engine.skill.empty()) return engine.name + " (skill " + engine.skill + ")";
  return engine.name + " (depth " + std::to_string(engine.depth) + ")";
}

std::string termination_of(const SharedState& s) {
  if (s.finished) return s.finished->termination;
  if (s.board.outcome().over()) return "Normal";
  if (flag_of(s)) return "Time forfeit";
  return "Unterminated";
}

std::string result_of(const SharedState& s) {
  if (s.finished) return s.finished->result;
  if (const chess::Outcome outcome = s.board.outcome(); outcome.over()) return pgn::result_text(outcome);
  if (const auto flag = flag_of(s)) return result_of_winner(flag->winner());
  return "*";
}

pgn::Game game_as_pgn(const SharedState& s, const ExportDay& today) {
  pgn::Game game;
  game.start = s.game_start;
  game.result = result_of(s);
  const std::string opponent = s.mode == "online" ? "Friend" : engine_player_name(s.chessengine);
  const std::string& player = s.options.player_name;
  if (!s.loaded_tags.empty()) {
    game.tags = s.loaded_tags;
  } else {
    game.tags = {{"Event", "Casual game"},
                 {"Site", "Velkaro"},
                 {"Date", pgn::date_value(today.year, today.month, today.day)},
                 {"Round", "-"},
                 {"White", s.wantturn ? player : opponent},
                 {"Black", s.wantturn ? opponent : player}};
  }
  // The game's own end and clock replace what a loaded game said of them.
  std::erase_if(game.tags, [](const auto& tag) { return tag.first == "Termination" || tag.first == "TimeControl"; });
  game.tags.emplace_back("Termination", termination_of(s));
  if (s.clock) {
    const clock::TimeControl& control = s.clock->clock().control();
    game.tags.emplace_back("TimeControl", pgn::time_control_value(int(control.initial.count() / 1000),
                                                                  int(control.increment.count() / 1000)));
  } else {
    game.tags.emplace_back("TimeControl", std::string(pgn::NO_CLOCK));
  }
  for (const MoveRecord& r : s.move_records) {
    if (r.placement) {
      game.steps.push_back(pgn::Step::placed(r.d.piece, r.d.to));
      continue;
    }
    std::string comment;
    if (r.clock_left) comment = pgn::clock_comment(r.clock_left->count());
    game.steps.push_back(pgn::Step::of(r.d.move, std::move(comment)));
  }
  return game;
}

std::string pgn_file_name(const ExportDay& today) {
  return "Velkaro " + std::to_string(today.year) + "-" + two_digits(today.month) + "-" + two_digits(today.day) + ".pgn";
}

}  // namespace game
