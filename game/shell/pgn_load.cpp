/*
 * Turns a parsed PGN game into everything the shared state needs to go on with it. A list entry's
 * slice of the file is read again and handed to pgn_in_play, which lets the library replay the
 * game first and then walks the same steps on a board of its own. That walk collects history
 * entries, records and clock times, and the position it ends in decides the result, the player's
 * colour and the pockets. put_in_play then moves the lot into the shared state, start_game first,
 * since the clock can be set only once it is there.
 */
#include "game/shell/pgn_load.h"

#include <charconv>

#include "chess/variant_rules.h"

#include "game/board/announcements.h"
#include "game/board/move_record.h"
#include "game/clock/time_control.h"

namespace game {

using namespace chess;
namespace pgn = chess::pgn;

namespace {

// The tag of the table's row for the game's variant.
std::optional<std::string> tag_of(const Position& start) {
  // The variant alone does not settle the row: the Chess960 flag must match too, so a Chess960
  // start is not given the row of the ordinary set-up.
  for (const VariantChoice& v : VARIANT_CHOICES)
    if (v.variant == start.variant() && v.chess960 == start.is_chess960()) return std::string(v.tag);
  return std::nullopt;
}

std::string history_entry(const MoveDescription& d) {
  if (d.drop) return drop_move_entry(d.piece, d.to);
  std::string entry = move_entry(d);
  if (d.captured != NO_PIECE) entry += captured_entry(d);
  for (const PlacedPiece& victim : d.destroyed) entry += destroyed_entry(victim);
  return entry;
}

// The number must fill the whole text: "300s", "+3" and an empty text give nothing, and so does a
// number too large for an int. "-5" is read, so callers check the range themselves.
std::optional<int> whole_number(std::string_view text) {
  int n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

// "300+3" or "600": a time control a new game could have (1 to 180
// minutes, up to 60 seconds a move); nothing for any other.
std::optional<clock::TimeControl> time_control_of(const pgn::Tags& tags) {
  const std::optional<std::string> value = pgn::tag_value(tags, "TimeControl");
  if (!value) return std::nullopt;
  const std::string_view text = *value;
  const std::size_t plus = text.find('+');
  const std::optional<int> base = whole_number(text.substr(0, plus));
  // Without a plus sign, substr(0, npos) above has taken the whole text, so "600" is 600 seconds
  // and increment 0. "300+" leaves an empty increment and gives nothing.
  const std::optional<int> increment = plus == std::string_view::npos ? 0 : whole_number(text.substr(plus + 1));
  if (!base || !increment || *base < 60 || *base > clock::max_minutes * 60 || *increment < 0 ||
      *increment > clock::max_increment_seconds)
    return std::nullopt;
  return clock::TimeControl{std::chrono::seconds(*base), std::chrono::seconds(*increment)};
}

// A pocket keeps counts, the game's lists keep single pieces: two pawns and a knight become three
// entries, pawns first. The pieces get pieces_colour, which differs from `side` because the lists
// show them as they were when captured.
void add_pocket(const Board& board, Color side, Color pieces_colour, std::vector<Piece>& out) {
  for (PieceType t : {PAWN, KNIGHT, BISHOP, ROOK, QUEEN})
    for (int n = board.position().pocket_count(side, t); n > 0; --n) out.push_back(make_piece(pieces_colour, t));
}

// The last position outranks the file's Result: a mate on the board counts even when the file says
// "*". Otherwise "*" means the game goes on, and any other result ends it with the file's
// Termination.
std::optional<FinishedGame> finished_of(const pgn::Game& game, const Board& last) {
  if (const Outcome outcome = last.outcome(); outcome.over()) return FinishedGame{pgn::result_text(outcome), "Normal"};
  if (game.result == "*") return std::nullopt;
  return FinishedGame{game.result, pgn::tag_value(game.tags, "Termination").value_or("Normal")};
}

}  // namespace

std::optional<PgnInPlay> pgn_in_play(const pgn::Game& game, DropRule chosen, std::string* why) {
  // The library's replay is the judge of the steps; the walk below makes
  // the same edits, keeping what the game needs of each.
  if (!pgn::replay(game, why)) return std::nullopt;
  const std::optional<std::string> tag = tag_of(game.start);
  if (!tag) {
    if (why) *why = "the game's variant is not one this game plays";
    return std::nullopt;
  }
  PgnInPlay out;
  out.start = game.start;
  out.tags = game.tags;
  Board board(game.start);
  bool placements = false, drop_moves = false;
  std::array<std::optional<std::chrono::milliseconds>, 2> clock_at{};
  for (const pgn::Step& step : game.steps) {
    // A placement is recorded after its edit, a move before its push, so the board must be changed
    // at just these points. Both kinds add one history entry and one record, which keeps the two
    // lists in step.
    if (step.kind == pgn::Step::Placement) {
      if (rules::has_drops(board.variant()))
        board.drop_at(step.square, step.piece);
      else
        board.set_piece_at(step.square, step.piece);
      out.records.push_back(record_placement(board, step.piece, step.square));
      out.history.push_back(drop_move_entry(step.piece, step.square));
      placements = true;
      continue;
    }
    // describe and record_move need the board as it stands before the move; the push comes last.
    const std::optional<MoveDescription> d = board.describe(step.move);
    if (!d) return std::nullopt;  // replay took it: cannot happen
    out.records.push_back(record_move(board, step.move));
    out.history.push_back(history_entry(*d));
    out.lastmove = {d->drop ? d->to : d->from, d->to};
    drop_moves = drop_moves || d->drop;
    // A later comment overwrites an earlier one of the same side, so clock_at ends with each
    // side's last known time.
    if (const auto left = pgn::clock_in_comment(step.comment)) {
      clock_at[d->side] = std::chrono::milliseconds(*left);
      out.records.back().clock_left = clock_at[d->side];
    }
    board.push(step.move);
  }
  out.finished = finished_of(game, board);
  const Color player = board.side_to_move();
  if (rules::has_drops(board.variant())) {
    add_pocket(board, player, ~player, out.pieces);
    add_pocket(board, ~player, player, out.aipieces);
  }
  // Placement wins when a game holds both kinds: one placement among ten drop moves still gives
  // DropRule::Placement.
  const DropRule drops = placements ? DropRule::Placement : drop_moves ? DropRule::Move : chosen;
  std::optional<clock::TimeControl> control;
  // A finished game gets no time control, whatever its TimeControl tag says.
  if (!out.finished) control = time_control_of(game.tags);
  if (control) {
    out.white_left = clock_at[WHITE].value_or(control->initial);
    out.black_left = clock_at[BLACK].value_or(control->initial);
  }
  // The board is moved away here, so everything read from it, the outcome and pockets included,
  // has to come before.
  out.game = NewGame{"offline", player == WHITE, *tag, std::move(board), drops, control};
  return out;
}

std::optional<PgnInPlay> summary_in_play(std::string_view text, const pgn::Summary& summary, DropRule chosen,
                                         std::string* why) {
  std::string reason;
  std::vector<pgn::ReadGame> read = pgn::read_games(text.substr(summary.begin, summary.end - summary.begin));
  if (read.empty()) {
    reason = NO_GAME_IN_FILE;
  } else if (pgn::ReadGame& game = read.front(); game.failure) {
    // The slice holds this game alone, so the reader counted from the slice's start; the summary's
    // index makes the failure name the game's place in the whole file.
    game.index = summary.index;
    reason = pgn::failure_text(game);
  } else if (std::optional<PgnInPlay> in_play = pgn_in_play(game.game, chosen, &reason)) {
    return in_play;
  } else {
    reason = "The game cannot be played on: " + reason + ".";
  }
  if (why) *why = std::move(reason);
  return std::nullopt;
}

// start_game must run first, as the lines after it replace the history, lists and clock times of
// the game it has set up.
void put_in_play(SharedState& s, PgnInPlay game) {
  start_game(s, std::move(game.game));
  s.game_start = game.start;
  s.move_stack = std::move(game.history);
  s.move_records = std::move(game.records);
  s.pieces = std::move(game.pieces);
  s.aipieces = std::move(game.aipieces);
  s.lastmove = game.lastmove;
  if (s.clock) {
    s.clock->set_remaining(WHITE, game.white_left);
    s.clock->set_remaining(BLACK, game.black_left);
  }
  s.finished = std::move(game.finished);
  s.loaded_tags = std::move(game.tags);
}

std::string summary_entry(const pgn::Summary& summary) {
  const auto name = [&](const char* side) {
    const std::string value = pgn::tag_value(summary.tags, side).value_or("?");
    return value.empty() || value == "?" ? std::string("Unknown") : value;
  };
  std::string date = pgn::tag_value(summary.tags, "Date").value_or("????.??.??");
  if (date.empty() || date == "????.??.??") date = "no date";
  std::string result = pgn::tag_value(summary.tags, "Result").value_or("*");
  if (result == "*") result = "unfinished";
  return name("White") + " against " + name("Black") + ", " + date + ", " + result + ".";
}

}  // namespace game
