#include "game/shell/pgn_export.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "chess/san.h"
#include "game/analysis/game_review.h"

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

// The review's score after a move as the major servers write it, from
// white's side: "[%eval 0.35]", "[%eval #-3]"; nothing for a game's end.
std::string eval_comment(const EngineScore& for_white) {
  if (for_white.kind == EngineScore::Kind::Mate) {
    if (for_white.value == 0) return {};
    return "[%eval #" + std::to_string(for_white.value) + "]";
  }
  char pawns[32];
  std::snprintf(pawns, sizeof pawns, "%s%d.%02d", for_white.value < 0 ? "-" : "", std::abs(for_white.value) / 100,
                std::abs(for_white.value) % 100);
  return std::string("[%eval ") + pawns + "]";
}

const char* verdict_word(Verdict v) {
  switch (v) {
    case Verdict::Inaccuracy:
      return "Inaccuracy.";
    case Verdict::Mistake:
      return "Mistake.";
    case Verdict::Blunder:
      return "Blunder.";
    default:
      return nullptr;
  }
}

// What the review and the hints add to the comment of the game's move i:
// the score, and for a weak move its verdict and the better move in SAN.
std::string review_comment(const SharedState& s, std::size_t i) {
  std::string out;
  const auto join = [&out](const std::string& part) {
    if (part.empty()) return;
    out += (out.empty() ? "" : " ") + part;
  };
  if (hint_before_move(s, i)) join("Hint used before this move.");
  const std::optional<MoveAssessment> assessed = reviewed_move(s, i);
  if (!assessed) return out;
  join(eval_comment(assessed->after_for_white()));
  if (const char* word = verdict_word(assessed->verdict)) {
    join(word);
    if (assessed->better) join(chess::to_san(s.board.position_before(i), *assessed->better) + " was better.");
  }
  return out;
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
  // The records' moves are the board's last ones (a game loaded from the
  // game's own files has moves before them, kept as text only).
  std::size_t moves_recorded = 0;
  for (const MoveRecord& r : s.move_records) moves_recorded += r.placement ? 0 : 1;
  std::size_t move_index = s.board.move_stack().size() - std::min(moves_recorded, s.board.move_stack().size());
  for (const MoveRecord& r : s.move_records) {
    if (r.placement) {
      game.steps.push_back(pgn::Step::placed(r.d.piece, r.d.to));
      continue;
    }
    std::string comment;
    if (r.clock_left) comment = pgn::clock_comment(r.clock_left->count());
    if (const std::string review = review_comment(s, move_index++); !review.empty())
      comment += (comment.empty() ? "" : " ") + review;
    game.steps.push_back(pgn::Step::of(r.d.move, std::move(comment)));
  }
  return game;
}

std::string pgn_file_name(const ExportDay& today) {
  return "Velkaro " + std::to_string(today.year) + "-" + two_digits(today.month) + "-" + two_digits(today.day) + ".pgn";
}

}  // namespace game
