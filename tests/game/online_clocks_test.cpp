// Two players online on a clock, each with its own game state and its own
// clock reading its own fake time source, the two sources advanced alike;
// their lines passed on as the server passes them (CR LF framing, cut at
// random, read, applied), and each side's clocks looked at as its window
// looks at them. Both sides show the same clocks after every move; a fall is
// told by its side, claimed by the other after the grace, or a draw; and a
// game with an older guest goes on without a clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>

#include "fake_time.h"
#include "game/board/clock_turns.h"
#include "game/board/move_entry.h"
#include "game/board/takeback.h"
#include "game/online/receive_buffer.h"
#include "game/online/server_lines.h"
#include "game/shell/game_start.h"
#include "game/shell/variants.h"
#include "online_player.h"

using namespace game;
using namespace chess;
using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

using Said = std::vector<std::string>;

struct Side : OnlinePlayer {
  FakeTime time;
  ReceiveBuffer wire;
  bool old = false;        // an older game: the clocks' kinds are unknown to it, and skipped
  bool quit_sent = false;  // "quit" for the server, which then ends the game for both
  bool ended = false;      // the window has left the board: nothing more is read
  bool looks = true;       // its window looks at the clocks (false: stalled, its network gone quiet)
  int questions = 0;       // the friend's takebacks asked of this side
};

bool starts(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

const clock::TimeControl BLITZ{5min, 3s};
constexpr milliseconds LATENCY = 40ms;  // a move's lines on their way

class ClockMatch {
 public:
  // The host plays white, the guest black; the host's time control goes
  // before its board line.
  ClockMatch(const std::string& tag, std::optional<clock::TimeControl> control, DropRule rule = DropRule::Placement,
             bool old_guest = false) {
    white.s.time_source = &white.time;
    black.s.time_source = &black.time;
    black.old = old_guest;
    const std::optional<int> number = variant_for_tag(tag)->chess960 ? std::optional<int>(518) : std::nullopt;
    start_game(white.s, {"online", true, tag, *board_for_tag(tag, number), rule, control});
    if (control) white.out.send(time_control_line(control->initial, control->increment));
    white.out.send(board_line(true, tag, number, rule));
    deliver(white, black);
    EXPECT_EQ(black.s.board.fen(), white.s.board.fen());
    EXPECT_EQ(black.s.clock != nullptr, control && !old_guest);
    // Both boards open: the clock of the side to move runs.
    for (Side* side : {&white, &black})
      if (side->s.clock) side->s.clock->start(side->s.board.side_to_move());
  }

  Side white, black;

  Side& to_move() { return white.s.board.side_to_move() == WHITE ? white : black; }
  Side& other(Side& side) { return &side == &white ? black : white; }
  void advance(milliseconds by) {
    white.time.advance(by);
    black.time.advance(by);
  }

  // The side to move thinks for `think`, then plays a step ("e2e4" by two
  // Enters, "put N f3" a captured piece put down) and turns its clock as its
  // window does after a move; the lines take `latency` to arrive, and both
  // sides look at their clocks.
  void play(const std::string& step, milliseconds think = 1500ms, milliseconds latency = LATENCY) {
    advance(think);
    Side& mover = to_move();
    bool moved = true, over = false;
    if (starts(step, "put ")) {
      const PieceType type = type_of(piece_from_letter(step[4]));
      const Square at = parse_square(step.substr(6));
      auto held =
          std::find_if(mover.s.pieces.begin(), mover.s.pieces.end(), [&](Piece p) { return type_of(p) == type; });
      ASSERT_NE(held, mover.s.pieces.end()) << step;
      const std::vector<Piece> before = mover.s.pieces;
      const Piece chosen = *held;
      mover.s.pieces.erase(held);
      mover.s.x = file_of(at), mover.s.y = rank_of(at);
      const DropResult result = drop_from_hand(mover.s, chosen, mover.out, &before);
      ASSERT_NE(result, DropResult::Refused) << step;
      moved = result != DropResult::Placed;
      over = result == DropResult::GameOver;
    } else {
      const Move m = *mover.s.board.parse_uci(step);
      const MoveDescription d = *mover.s.board.describe(m);
      EnterResult result{};
      for (Square sq : {m.from(), d.castling ? d.to : m.to()}) {
        mover.s.x = file_of(sq), mover.s.y = rank_of(sq);
        result = press_enter(mover.s, mover.out,
                             [&](Piece, Square) { return m.is_promotion() ? m.promotion_type() : QUEEN; });
      }
      ASSERT_EQ(mover.s.board.move_stack().back(), m) << step;
      over = result == EnterResult::GameOver;
    }
    check_clock_lines(mover, moved, step);
    if (mover.s.clock) {
      if (over)
        mover.s.clock->end();
      else if (moved)
        ASSERT_FALSE(mover.s.clock->move_made(mover.s.board)) << step;
    }
    advance(latency);
    deliver(mover, other(mover));
    look_at_clocks();
  }

  // What `from` has sent since the last delivery reaches `to`, through the
  // server's framing in chunks cut at random. A takeback asked is agreed.
  void deliver(Side& from, Side& to) {
    std::string stream;
    for (const std::string& line : from.out.sent) {
      if (line == "quit\n") {
        from.quit_sent = true;
        continue;
      }
      ASSERT_TRUE(starts(line, "send ")) << line;
      stream += line.substr(5, line.size() - 6) + "\r\n";
    }
    from.out.sent.clear();
    if (to.ended) return;
    for (std::size_t at = 0; at < stream.size();) {
      const std::size_t n = std::min<std::size_t>(1 + rng_() % 30, stream.size() - at);
      ASSERT_TRUE(to.wire.append(std::string_view(stream).substr(at, n)));
      at += n;
      while (auto bytes = to.wire.take_message()) {
        if (to.old && (starts(*bytes, "timecontrol|") || starts(*bytes, "clock|") || starts(*bytes, "timeup|")))
          continue;  // kinds it does not know
        const ReadResult r = read_server_message(*bytes);
        ASSERT_EQ(r.status, MessageStatus::Ok) << *bytes << ": " << r.why;
        const AfterMessage after = apply_server_message(to.s, to.st, to.offers, to.clocks, *r.message, to.out);
        EXPECT_NE(after, AfterMessage::Refused) << *bytes;
        if (after == AfterMessage::TakebackAsked) {
          ++to.questions;
          answer_takeback(to.s, to.st, to.offers, true, to.out);
        }
      }
    }
  }
  // The server's "quit" for a side whose friend has ended the game: it leaves the board.
  void quit_reaches(Side& side) {
    if (side.ended) return;
    ASSERT_EQ(apply_server_message(side.s, side.st, side.offers, side.clocks, QuitMessage{}, side.out),
              AfterMessage::Quit);
    side.ended = true;
  }

  // Each side's clocks looked at as its window looks at them: a fall ends
  // the game there, told to the friend, and the window leaves the board.
  void look_at_clocks() {
    for (Side* side : {&white, &black}) {
      if (side->ended || !side->looks || !side->s.clock) continue;
      const clock::ClockTick tick = side->s.clock->tick(side->s.board);
      tell_tick(tick, side->s.options, side->out);
      if (!tick.time_up) continue;
      end_on_time_told(*tick.time_up, side->s.player_colour(), true, side->out);
      side->ended = true;
    }
  }

  // Both sides show the same clocks; the friend's clock shows exactly what the friend has.
  void expect_same_clocks(const std::string& after) {
    ASSERT_TRUE(white.s.clock && black.s.clock) << after;
    for (Color c : {WHITE, BLACK}) {
      const milliseconds here = white.s.clock->clock().remaining(c), there = black.s.clock->clock().remaining(c);
      EXPECT_LE(std::abs((here - there).count()), 100) << after << ": " << (c == WHITE ? "white" : "black");
    }
  }
  milliseconds left(Side& side, Color c) const { return side.s.clock->clock().remaining(c); }
  // Time goes by, each side looking at its clocks every 100 ms as its window does.
  void run_for(milliseconds total) {
    for (milliseconds t{0}; t < total && !(white.ended && black.ended); t += 100ms) {
      advance(100ms);
      look_at_clocks();
    }
  }

 private:
  // A move's lines carry one clock line, just before the move line; a
  // placement, which is no move, carries none; a game without a clock none.
  void check_clock_lines(Side& mover, bool moved, const std::string& step) {
    const auto& sent = mover.out.sent;
    const auto clocks =
        std::count_if(sent.begin(), sent.end(), [](const std::string& l) { return starts(l, "send clock|"); });
    const bool on_clock = mover.s.clock != nullptr;
    EXPECT_EQ(clocks, moved && on_clock ? 1 : 0) << step;
    if (clocks != 1) return;
    const auto line =
        std::find_if(sent.begin(), sent.end(), [](const std::string& l) { return starts(l, "send clock|"); });
    ASSERT_NE(line + 1, sent.end()) << step;
    EXPECT_TRUE(starts(*(line + 1), "send move|")) << step << ": " << *(line + 1);
    EXPECT_EQ(*line, clock_line(mover.s.clock->left_after_move())) << step;
  }
  std::mt19937 rng_{977};
};

// The texts a side heard from `from` on, in order.
Said heard_since(const Side& side, std::size_t from) {
  return Said(side.out.said.begin() + std::ptrdiff_t(from), side.out.said.end());
}

struct GameCase {
  const char* name;
  const char* tag;
  DropRule rule;
  std::vector<std::string> steps;
};

const GameCase GAMES[] = {
    {"standard: castling, en passant, promotion",
     "standard",
     DropRule::Placement,
     {"e2e4", "d7d5", "e4e5", "f7f5", "e5f6", "g8h6", "f6g7", "e7e6", "g7h8n", "b8c6", "g1f3", "c8d7", "f1c4", "d8e7",
      "e1g1"}},
    {"chess960", "960", DropRule::Placement, {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "f8c5", "e1h1"}},
    {"crazyhouse: placements between moves",
     "crazyhouse",
     DropRule::Placement,
     {"e2e4", "d7d5", "e4d5", "d8d5", "put P e4", "b1c3", "d5e4", "c3e4"}},
    {"crazyhouse: drops as moves", "crazyhouse", DropRule::Move, {"e2e4", "d7d5", "e4d5", "d8d5", "b1c3", "put P e4"}},
    {"atomic: explosions", "atomic", DropRule::Placement, {"e2e4", "d7d5", "e4d5", "d8d5", "b1c3", "d5a2", "g1f3"}},
    {"three-check: checks", "Three-check", DropRule::Placement, {"e2e4", "f7f6", "d1h5", "g7g6", "h5g6"}},
};

}  // namespace

// After every move of a game in each variant, the two sides' clocks agree
// (the mover's exactly as it counted them, the increment in), whether the
// mover thought long or short, and the one that runs is the side to move's.
TEST(OnlineClocks, BothSidesShowTheSameClocksAfterEveryMove) {
  for (const GameCase& c : GAMES) {
    SCOPED_TRACE(c.name);
    ClockMatch match(c.tag, BLITZ, c.rule);
    milliseconds think = 700ms;
    std::array<milliseconds, 2> expected{BLITZ.initial, BLITZ.initial};
    for (const std::string& step : c.steps) {
      const Color mover = match.white.s.board.side_to_move();
      const bool placement = starts(step, "put ") && c.rule == DropRule::Placement;
      match.play(step, think);
      if (::testing::Test::HasFatalFailure()) return;
      expected[mover] -= think;
      think = think * 3 % 9000ms + 300ms;
      if (placement) {  // the turn goes on, and the mover's clock with it
        expected[mover] -= LATENCY;
        continue;
      }
      expected[mover] += BLITZ.increment;
      match.expect_same_clocks(step);
      if (::testing::Test::HasFatalFailure()) return;
      ASSERT_EQ(match.white.s.board.fen(), match.black.s.board.fen()) << step;
      // Each side has the mover's time exactly; the other side's clock runs.
      EXPECT_EQ(match.left(match.white, mover), expected[mover]) << step;
      EXPECT_EQ(match.left(match.black, mover), expected[mover]) << step;
      EXPECT_EQ(match.white.s.clock->clock().side_to_move(), ~mover) << step;
      EXPECT_EQ(match.black.s.clock->clock().side_to_move(), ~mover) << step;
      // The receiver's record of the move keeps the time the mover told, for the PGN's clock comments.
      const SharedState& receiver = mover == WHITE ? match.black.s : match.white.s;
      ASSERT_FALSE(receiver.move_records.empty()) << step;
      EXPECT_EQ(receiver.move_records.back().clock_left, expected[mover]) << step;
    }
  }
}

// The increment is the mover's once its move is made, on both sides.
TEST(OnlineClocks, TheIncrementComesWithTheMove) {
  ClockMatch match("standard", BLITZ);
  match.play("e2e4", 10s);
  EXPECT_EQ(match.left(match.white, WHITE), 5min - 10s + 3s);
  EXPECT_EQ(match.left(match.black, WHITE), 5min - 10s + 3s);
  match.play("e7e5", 20s, 60ms);
  EXPECT_EQ(match.left(match.white, BLACK), 5min - 20s + 3s);
  EXPECT_EQ(match.left(match.black, BLACK), 5min - 20s + 3s);
  // White's clock runs on both sides, started on its side as black's move arrived.
  EXPECT_EQ(match.left(match.white, WHITE), 5min - 10s + 3s);
  EXPECT_EQ(match.left(match.black, WHITE), 5min - 10s + 3s - 60ms);
}

// Each side hears, from `from` on, exactly these texts and cues.
void expect_heard(const Side& side, std::size_t said_from, std::size_t played_from, const Said& said,
                  const Said& played) {
  EXPECT_EQ(Said(side.out.said.begin() + std::ptrdiff_t(said_from), side.out.said.end()), said);
  EXPECT_EQ(Said(side.out.played.begin() + std::ptrdiff_t(played_from), side.out.played.end()), played);
}

// Whatever comes after the end on time is not taken: the server's word of
// the friend leaving, a move sent late; then the server's "quit".
void expect_nothing_after_the_end(ClockMatch& match, Side& side) {
  const std::string fen = side.s.board.fen();
  const std::size_t said = side.out.said.size(), played = side.out.played.size();
  EXPECT_TRUE(side.receive("speak|Your friend has left the game."));
  EXPECT_TRUE(side.receive("play|win.ogg"));
  side.receive("move|d2|d4");
  EXPECT_EQ(side.s.board.fen(), fen);
  expect_heard(side, said, played, {}, {});
  match.quit_reaches(side);
}

const Said LAST_SECONDS(10, "clock.ogg");

Said with(Said cues, const std::string& last) {
  cues.push_back(last);
  return cues;
}

// The side whose own clock reaches zero loses and tells its friend at once;
// the friend, which waits out the grace before it would claim the fall,
// hears the end once, in its own words, and nothing after it.
TEST(OnlineClocks, AFallToldByTheSideWhoseTimeIsUp) {
  ClockMatch match("standard", BLITZ);
  match.play("e2e4");
  match.play("e7e5");
  const std::size_t white_said = match.white.out.said.size(), white_played = match.white.out.played.size();
  const std::size_t black_said = match.black.out.said.size(), black_played = match.black.out.played.size();
  // White thinks on; its lines wait on the way until black's grace is nearly over.
  match.run_for(match.left(match.white, WHITE) + clock::FRIEND_GRACE - 100ms);
  ASSERT_TRUE(match.white.ended);
  EXPECT_FALSE(match.black.ended) << "claimed within the grace";
  EXPECT_EQ(match.white.out.sent, (Said{time_up_line(WHITE), play_line("win.ogg"),
                                        speak_line("Your friend's time is up. You win!"), quit_line()}));
  match.deliver(match.white, match.black);
  EXPECT_TRUE(match.white.quit_sent);
  expect_heard(match.white, white_said, white_played,
               {"One minute left.", "30 seconds left.", "10 seconds left.", "Your time is up. You lose!"},
               with(LAST_SECONDS, "lose.ogg"));
  expect_heard(match.black, black_said, black_played, {"Your friend's time is up. You win!"}, {"win.ogg"});
  EXPECT_TRUE(match.black.out.sent.empty()) << "the end is not told back";
  expect_nothing_after_the_end(match, match.black);
}

// A friend whose game has gone quiet: its fall is claimed two seconds after
// its clock reached zero here, and told to it; it hears the end once.
TEST(OnlineClocks, AFriendsFallClaimedAfterTheGrace) {
  ClockMatch match("crazyhouse", BLITZ, DropRule::Move);
  match.play("e2e4");
  match.play("d7d5");
  match.play("e4d5");
  match.black.looks = false;
  const std::size_t white_said = match.white.out.said.size(), white_played = match.white.out.played.size();
  const std::size_t black_said = match.black.out.said.size(), black_played = match.black.out.played.size();
  const milliseconds black_left = match.left(match.white, BLACK);
  match.run_for(black_left + clock::FRIEND_GRACE - 100ms);
  EXPECT_FALSE(match.white.ended) << "claimed before the grace was over";
  match.run_for(100ms);
  ASSERT_TRUE(match.white.ended) << "not claimed after the grace";
  EXPECT_EQ(match.white.out.sent,
            (Said{time_up_line(BLACK), play_line("lose.ogg"), speak_line("Your time is up. You lose!"), quit_line()}));
  match.deliver(match.white, match.black);
  expect_heard(match.white, white_said, white_played, {"Your friend's time is up. You win!"}, {"win.ogg"});
  expect_heard(match.black, black_said, black_played, {"Your time is up. You lose!"}, {"lose.ogg"});
  EXPECT_TRUE(match.black.s.clock->ended());
  expect_nothing_after_the_end(match, match.black);
}

// A fall against a side that cannot win is a draw, told or claimed, and
// both sides say so without a cue of winning or losing.
TEST(OnlineClocks, ADrawOnTimeWhenTheOtherCannotWin) {
  struct Case {
    const char* name;
    const char* fen;
    std::vector<std::string> moves;  // then the side to move's time runs out
    bool claimed;                    // its game goes quiet: the other side claims the fall
  };
  const Case cases[] = {
      {"told by white, black has a bare king", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", {}, false},
      {"black's claimed, white has a bare king", "4k3/4p3/8/8/8/8/8/4K3 w - - 0 1", {"e1d1", "e7e6", "d1e1"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClockMatch match("standard", BLITZ);
    for (Side* side : {&match.white, &match.black}) {
      side->s.board = *Board::from_fen(c.fen, Variant::Standard);
      side->s.clock->start(side->s.board.side_to_move());
    }
    for (const std::string& move : c.moves) match.play(move);
    Side& fallen = match.to_move();
    Side& other = match.other(fallen);
    const Color colour = fallen.s.player_colour();
    fallen.looks = !c.claimed;
    const std::size_t fallen_said = fallen.out.said.size(), other_said = other.out.said.size();
    const std::size_t fallen_played = fallen.out.played.size(), other_played = other.out.played.size();
    // Told: at once, before the other's grace is over; claimed: after it.
    match.run_for(c.claimed ? match.left(other, colour) + clock::FRIEND_GRACE : match.left(fallen, colour) + 100ms);
    Side& teller = c.claimed ? other : fallen;
    ASSERT_TRUE(teller.ended);
    EXPECT_FALSE(match.other(teller).ended);
    match.deliver(teller, match.other(teller));
    Said warnings{"One minute left.", "30 seconds left.", "10 seconds left."};
    if (c.claimed) warnings.clear();
    warnings.push_back("Your time is up, but your friend cannot win: the game is a draw.");
    expect_heard(fallen, fallen_said, fallen_played, warnings, c.claimed ? Said{} : LAST_SECONDS);
    expect_heard(other, other_said, other_played, {"Your friend's time is up, but you cannot win: the game is a draw."},
                 {});
  }
}

// A takeback gives no time back: each clock keeps what it has, and the one
// that runs is the side to move's again, on both sides.
TEST(OnlineClocks, ATakebackLeavesTheClocksAsTheyAre) {
  ClockMatch match("standard", BLITZ);
  match.play("e2e4", 5s);
  match.play("e7e5", 8s);
  match.play("g1f3", 4s);
  ASSERT_TRUE(ask_takeback(match.white.s, match.white.offers, match.white.out));
  match.deliver(match.white, match.black);
  ASSERT_EQ(match.black.questions, 1);
  match.deliver(match.black, match.white);
  match.deliver(match.white, match.black);
  ASSERT_EQ(match.white.s.board.side_to_move(), WHITE);
  ASSERT_EQ(match.white.s.board.fen(), match.black.s.board.fen());
  match.run_for(1s);
  for (Side* side : {&match.white, &match.black}) {
    EXPECT_EQ(side->s.clock->clock().side_to_move(), WHITE);
    EXPECT_EQ(match.left(*side, WHITE), 5min - 5s + 3s - 4s + 3s - 1s);
  }
  EXPECT_EQ(match.left(match.black, BLACK), 5min - 8s + 3s);
  match.expect_same_clocks("after the takeback");
  match.play("g1f3", 2s);
  match.expect_same_clocks("after the move again");
}

// An older guest skips the host's time control and plays without a clock;
// the host never claims a fall of a clock its friend does not keep, and on
// the guest's first move the game goes on without one, the host told once.
TEST(OnlineClocks, AnOlderGuestPlaysOnWithoutAClock) {
  ClockMatch match("standard", BLITZ, DropRule::Placement, true);
  ASSERT_FALSE(match.black.s.clock);
  match.play("e2e4");
  match.run_for(BLITZ.initial + clock::FRIEND_GRACE + 1s);
  EXPECT_FALSE(match.white.ended) << "a fall claimed for a friend without a clock";
  match.play("e7e5");
  EXPECT_FALSE(match.white.s.clock);
  EXPECT_EQ(
      std::count(match.white.out.said.begin(), match.white.out.said.end(), std::string(FRIEND_KEEPS_NO_CLOCK_SENTENCE)),
      1);
  for (const char* step : {"g1f3", "b8c6", "f1c4"}) match.play(step, 10min);
  EXPECT_EQ(match.white.s.board.fen(), match.black.s.board.fen());
  EXPECT_FALSE(match.white.ended || match.black.ended);
  EXPECT_EQ(clocks_sentence(match.white.s.clock.get(), clock::Opponent::Friend), "This game has no clock.");
}

// T online names the friend.
TEST(OnlineClocks, TheClocksSentenceNamesTheFriend) {
  ClockMatch match("standard", BLITZ);
  match.play("e2e4", 12s);
  EXPECT_EQ(clocks_sentence(match.black.s.clock.get(), clock::Opponent::Friend),
            "You have 5 minutes. Your friend has 4 minutes 51 seconds.");
}
