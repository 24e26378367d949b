// Two players online asking each other to take back, offering draws and
// resigning, each with its own game state, their lines passed on as the
// server passes them (CR LF framing, cut at random, read, applied): after a
// takeback both games are exactly as they were at the turn asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "effects_recorder.h"
#include "game/board/announcements.h"
#include "game/board/move_entry.h"
#include "game/board/resignation.h"
#include "game/board/review.h"
#include "game/online/receive_buffer.h"
#include "game/online/server_lines.h"
#include "game/shell/game_start.h"
#include "game/shell/variants.h"
#include "game_text.h"
#include "online_player.h"

using namespace game;
using namespace chess;

namespace {

struct Side : OnlinePlayer {
  ReceiveBuffer wire;
  bool quit_sent = false;       // "quit" for the server, which then ends the game for both
  int questions = 0;            // the friend's questions put to this player
  std::optional<bool> agree;    // how this player answers them; none: the question stays open
  bool answers_at_once = true;  // answers before the lines after the question are read (else after them)
};

class Match {
 public:
  explicit Match(const std::string& tag, DropRule rule = DropRule::Placement) {
    start_game(white.s, {"online", true, tag, *board_for_tag(tag, 518), rule});
    white.out.send(board_line(true, tag, std::nullopt, rule));
    deliver(white, black);
    EXPECT_EQ(black.s.board.fen(), white.s.board.fen());
    EXPECT_FALSE(black.s.wantturn);
  }

  Side white, black;

  Side& to_move() { return white.s.board.side_to_move() == WHITE ? white : black; }
  Side& other(Side& side) { return &side == &white ? black : white; }

  // The side to move plays a step, its lines left for deliver: "e2e4" by two
  // Enters, "put N f3" a captured piece of that type put down (a placement,
  // or a drop as a move under the drop rule Move).
  void play(const std::string& step) {
    Side& mover = to_move();
    if (step.rfind("put ", 0) == 0) {
      const PieceType type = type_of(piece_from_letter(step[4]));
      const Square at = parse_square(step.substr(6));
      auto held =
          std::find_if(mover.s.pieces.begin(), mover.s.pieces.end(), [&](Piece p) { return type_of(p) == type; });
      ASSERT_NE(held, mover.s.pieces.end()) << step;
      const std::vector<Piece> before = mover.s.pieces;
      const Piece chosen = *held;
      mover.s.pieces.erase(held);
      mover.s.x = file_of(at), mover.s.y = rank_of(at);
      ASSERT_NE(drop_from_hand(mover.s, chosen, mover.out, &before), DropResult::Refused) << step;
      return;
    }
    const Move m = *mover.s.board.parse_uci(step);
    const MoveDescription d = *mover.s.board.describe(m);
    for (Square sq : {m.from(), d.castling ? d.to : m.to()}) {
      mover.s.x = file_of(sq), mover.s.y = rank_of(sq);
      press_enter(mover.s, mover.out, [&](Piece, Square) { return m.is_promotion() ? m.promotion_type() : QUEEN; });
    }
    ASSERT_EQ(mover.s.board.move_stack().back(), m) << step;
  }
  // Each step played and delivered at once.
  void play_all(const std::vector<std::string>& steps) {
    for (const std::string& step : steps) {
      Side& mover = to_move();
      play(step);
      deliver(mover, other(mover));
      if (::testing::Test::HasFatalFailure()) return;
    }
    expect_same();
  }

  // What `from` has sent since the last delivery reaches `to`, through the
  // server's framing in chunks cut at random; a question is answered as the
  // screen answers it, at once or once the lines after it have been read.
  void deliver(Side& from, Side& to) {
    std::string stream;
    for (const std::string& line : from.out.sent) {
      if (line == "quit\n") {
        from.quit_sent = true;
        continue;
      }
      ASSERT_EQ(line.rfind("send ", 0), 0u) << line;
      stream += line.substr(5, line.size() - 6) + "\r\n";
    }
    from.out.sent.clear();
    std::optional<AfterMessage> later;
    for (std::size_t at = 0; at < stream.size();) {
      const std::size_t n = std::min<std::size_t>(1 + rng_() % 30, stream.size() - at);
      ASSERT_TRUE(to.wire.append(std::string_view(stream).substr(at, n)));
      at += n;
      while (auto bytes = to.wire.take_message()) {
        const ReadResult r = read_server_message(*bytes);
        ASSERT_EQ(r.status, MessageStatus::Ok) << *bytes << ": " << r.why;
        const AfterMessage after = apply_server_message(to.s, to.st, to.offers, to.clocks, *r.message, to.out);
        EXPECT_NE(after, AfterMessage::Refused) << *bytes;
        ASSERT_TRUE(to.s.board.is_consistent()) << *bytes;
        if (after != AfterMessage::TakebackAsked && after != AfterMessage::DrawOffered) continue;
        ++to.questions;
        if (to.answers_at_once)
          answer(to, after);
        else
          later = after;
      }
    }
    if (later) answer(to, *later);
  }

  // Both games are the same game: position, history, repetition, pockets and
  // each one's list of the other's captures.
  void expect_same() {
    const Board &a = white.s.board, &b = black.s.board;
    ASSERT_EQ(a.fen(), b.fen());
    EXPECT_EQ(a.move_stack(), b.move_stack());
    EXPECT_EQ(a.is_repetition(2), b.is_repetition(2));
    auto sorted = [](std::vector<Piece> pieces) {
      std::sort(pieces.begin(), pieces.end());
      return pieces;
    };
    EXPECT_EQ(sorted(white.s.pieces), sorted(black.s.aipieces));
    EXPECT_EQ(sorted(black.s.pieces), sorted(white.s.aipieces));
  }

 private:
  void answer(Side& side, AfterMessage question) {
    if (!side.agree) return;
    if (question == AfterMessage::TakebackAsked)
      answer_takeback(side.s, side.st, side.offers, *side.agree, side.out);
    else
      answer_draw(side.offers, *side.agree, side.out);
  }
  std::mt19937 rng_{4242};
};

using Said = std::vector<std::string>;

// A takeback asked by the side named, agreed, in a variant's own hard cases:
// both games come back exactly to the start of the asker's last turn, and
// each side hears which moves went.
struct TakebackCase {
  const char* name;
  const char* tag;
  DropRule rule;
  std::vector<std::string> before;  // played before the asker's turn
  std::vector<std::string> turn;    // the asker's turn, and the friend's answer if any
  Said asker_hears, friend_hears;
};

const TakebackCase TAKEBACKS[] = {
    {"castling, not answered yet",
     "standard",
     DropRule::Placement,
     {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "f8c5"},
     {"e1g1"},
     {"Your move king at e1 to g1 has been taken back."},
     {"Your friend's move king at e1 to g1 has been taken back."}},
    {"black castles, white answers",
     "standard",
     DropRule::Placement,
     {"e2e4", "e7e5", "g1f3", "g8f6", "f1c4", "f8c5", "d2d3"},
     {"e8g8", "c1g5"},
     {"Your move king at e8 to g8 has been taken back.", "Your friend's move bishop at c1 to g5 has been taken back."},
     {"Your friend's move king at e8 to g8 has been taken back.", "Your move bishop at c1 to g5 has been taken back."}},
    {"crazyhouse: a placement before the move",
     "crazyhouse",
     DropRule::Placement,
     {"e2e4", "d7d5", "e4d5", "d8d5", "b1c3", "d5a5"},
     {"put P e4", "g1f3", "a5c3"},
     {"Your move knight at g1 to f3 has been taken back.", "Your friend's move queen at a5 to c3 has been taken back."},
     {"Your friend's move knight at g1 to f3 has been taken back.",
      "Your move queen at a5 to c3 has been taken back."}},
    {"crazyhouse: a drop as the move, under the rule Move",
     "crazyhouse",
     DropRule::Move,
     {"e2e4", "d7d5", "e4d5", "d8d5", "b1c3"},
     {"put P e4", "c3e4"},
     {"Your move pawn dropped at e4 has been taken back.",
      "Your friend's move knight at c3 to e4 has been taken back."},
     {"Your friend's move pawn dropped at e4 has been taken back.",
      "Your move knight at c3 to e4 has been taken back."}},
    {"atomic: a capture that explodes",
     "atomic",
     DropRule::Placement,
     {"e2e4", "d7d5", "g1f3", "c8g4"},
     {"e4d5", "g4f3"},
     {"Your move pawn at e4 to d5 has been taken back.", "Your friend's move bishop at g4 to f3 has been taken back."},
     {"Your friend's move pawn at e4 to d5 has been taken back.", "Your move bishop at g4 to f3 has been taken back."}},
    {"three-check: a check counted",
     "Three-check",
     DropRule::Placement,
     {"e2e4", "f7f6"},
     {"d1h5", "g7g6"},
     {"Your move queen at d1 to h5 has been taken back.", "Your friend's move pawn at g7 to g6 has been taken back."},
     {"Your friend's move queen at d1 to h5 has been taken back.", "Your move pawn at g7 to g6 has been taken back."}},
};

TEST(OnlineTakeback, AgreedBringsBothGamesBackToTheTurnsStart) {
  for (const TakebackCase& c : TAKEBACKS) {
    SCOPED_TRACE(c.name);
    Match match(c.tag, c.rule);
    match.play_all(c.before);
    Side& asker = match.to_move();
    Side& other = match.other(asker);
    const std::string asker_was = game_text(asker.s), other_was = game_text(other.s);
    match.play_all(c.turn);
    if (::testing::Test::HasFatalFailure()) return;
    to_start(other.s, other.out);  // the friend is looking back through the game meanwhile
    ASSERT_TRUE(looked_at(other.s));
    asker.out.clear(), other.out.clear();

    other.agree = true;
    ASSERT_TRUE(ask_takeback(asker.s, asker.offers, asker.out));
    EXPECT_EQ(asker.out.said, Said{"Your friend has been asked to take back your last move."});
    asker.out.said.clear();
    match.deliver(asker, other);
    EXPECT_EQ(other.questions, 1);
    match.deliver(other, asker);
    match.deliver(asker, other);  // "done"
    EXPECT_EQ(asker.out.said, c.asker_hears);
    EXPECT_EQ(other.out.said, c.friend_hears);
    EXPECT_TRUE(asker.out.played.empty());
    EXPECT_TRUE(other.out.played.empty());
    match.expect_same();
    EXPECT_EQ(game_text(asker.s), asker_was);
    EXPECT_EQ(game_text(other.s), other_was);
    EXPECT_FALSE(other.offers.stale_until_done) << "the friend takes the asker's lines again";
    EXPECT_FALSE(looked_at(other.s)) << "the takeback brings the friend back to the game";

    // The game goes on from there, and the same turn can be asked back again.
    match.play_all(c.turn);
    asker.out.clear();
    ASSERT_TRUE(ask_takeback(asker.s, asker.offers, asker.out));
    match.deliver(asker, other);
    match.deliver(other, asker);
    match.deliver(asker, other);
    match.expect_same();
    EXPECT_EQ(game_text(asker.s), asker_was);
  }
}

TEST(OnlineTakeback, RefusedChangesNothing) {
  Match match("standard");
  match.play_all({"e2e4", "e7e5", "g1f3"});
  Side &asker = match.white, &other = match.black;
  const std::string asker_was = game_text(asker.s), other_was = game_text(other.s);
  asker.out.clear(), other.out.clear();
  other.agree = false;
  ASSERT_TRUE(ask_takeback(asker.s, asker.offers, asker.out));
  EXPECT_EQ(asker.out.sent, std::vector<std::string>{"send takeback|ask|2\n"});
  match.deliver(asker, other);
  EXPECT_EQ(other.out.sent, std::vector<std::string>{"send takeback|no\n"});
  match.deliver(other, asker);
  EXPECT_EQ(asker.out.said,
            (Said{"Your friend has been asked to take back your last move.", "Your friend did not agree."}));
  EXPECT_TRUE(other.out.said.empty());
  EXPECT_EQ(game_text(asker.s), asker_was);
  EXPECT_EQ(game_text(other.s), other_was);
  // The question is over: the next one goes out.
  asker.out.clear();
  EXPECT_TRUE(ask_takeback(asker.s, asker.offers, asker.out));
  EXPECT_EQ(asker.out.sent.size(), 1u);
}

// The friend's move crosses the question on the wire: the friend has moved
// when the question reaches it, and the asker, having seen that move, plays
// again before the answer comes. Answered at once, the asker's new move
// reaches the friend after it went back, and is not played there; answered
// after those lines (the box open while they are read), it is taken back
// with the rest. Either way both end at the asked turn's start.
TEST(OnlineTakeback, MovesCrossingTheQuestion) {
  for (const bool at_once : {true, false}) {
    SCOPED_TRACE(at_once ? "answered at once" : "answered after the lines behind it");
    Match match("standard");
    match.play_all({"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "f8c5"});
    Side &asker = match.white, &other = match.black;
    const std::string asker_was = game_text(asker.s), other_was = game_text(other.s);
    match.play("e1g1");
    match.deliver(asker, other);
    match.play("g8f6");  // the friend's answer, on its way
    ASSERT_TRUE(ask_takeback(asker.s, asker.offers, asker.out));
    EXPECT_EQ(asker.out.sent, std::vector<std::string>{"send takeback|ask|6\n"});
    match.deliver(other, asker);
    match.play("d2d3");  // the asker's next move, behind its question
    other.agree = true;
    other.answers_at_once = at_once;
    asker.out.said.clear(), other.out.said.clear();
    match.deliver(asker, other);
    EXPECT_EQ(other.questions, 1);
    match.deliver(other, asker);
    match.deliver(asker, other);
    match.expect_same();
    EXPECT_EQ(game_text(asker.s), asker_was);
    EXPECT_EQ(game_text(other.s), other_was);
    EXPECT_EQ(asker.out.said, (Said{"Your move king at e1 to g1 has been taken back.",
                                    "Your friend's move knight at g8 to f6 has been taken back.",
                                    "Your move pawn at d2 to d3 has been taken back."}));
    Said friend_hears = {"Your friend's move king at e1 to g1 has been taken back.",
                         "Your move knight at g8 to f6 has been taken back."};
    if (!at_once) friend_hears.push_back("Your friend's move pawn at d2 to d3 has been taken back.");
    // Before the answer: the asker's move as the friend's game tells it.
    if (!at_once) other.out.said.erase(other.out.said.begin(), other.out.said.end() - 3);
    EXPECT_EQ(other.out.said, friend_hears);
    // The game goes on from there on both sides.
    match.play_all({"d2d4", "e5d4"});
  }
}

// One question at a time each way, and only for a turn there is.
TEST(OnlineTakeback, QuestionsThatCannotBeAsked) {
  Match match("standard");
  Side &white = match.white, &black = match.black;
  // Nothing of one's own yet: the game's start, and black after white's first move.
  EXPECT_FALSE(ask_takeback(white.s, white.offers, white.out));
  EXPECT_EQ(white.out.said.back(), "There is no move to take back.");
  match.play_all({"e2e4"});
  EXPECT_FALSE(ask_takeback(black.s, black.offers, black.out));
  EXPECT_EQ(black.out.said.back(), "There is no move to take back.");
  EXPECT_TRUE(white.out.sent.empty() && black.out.sent.empty());

  // A second question while the first waits for its answer, a takeback or a draw.
  white.out.clear();
  ASSERT_TRUE(ask_takeback(white.s, white.offers, white.out));
  EXPECT_FALSE(ask_takeback(white.s, white.offers, white.out));
  EXPECT_FALSE(offer_draw_to_friend(white.offers, white.out));
  EXPECT_EQ(white.out.said, (Said{"Your friend has been asked to take back your last move.",
                                  "Your friend has yet to answer your last question.",
                                  "Your friend has yet to answer your last question."}));
  EXPECT_EQ(white.out.sent.size(), 1u);

  // Both ask at once: each side answers the other's question no.
  match.play_all({"e7e5"});
  ASSERT_TRUE(ask_takeback(black.s, black.offers, black.out));
  white.out.said.clear(), black.out.said.clear();
  black.agree = white.agree = true;
  match.deliver(white, black);
  match.deliver(black, white);
  match.deliver(white, black);
  EXPECT_EQ(white.questions + black.questions, 0);
  EXPECT_EQ(white.out.said, Said{"Your friend did not agree."});
  EXPECT_EQ(black.out.said, Said{"Your friend did not agree."});
  match.expect_same();
  EXPECT_EQ(white.s.board.move_stack().size(), 2u);

  // A turn the friend's side does not keep (a peer out of step) is answered no.
  white.out.clear();
  for (const char* line : {"takeback|ask|0", "takeback|ask|2", "takeback|ask|3"}) {
    ASSERT_TRUE(white.receive(line)) << line;
    EXPECT_EQ(white.out.sent, std::vector<std::string>{"send takeback|no\n"}) << line;
    white.out.clear();
  }
  // Answers to no question are not taken as answers.
  const std::string was = game_text(white.s);
  for (const char* line : {"takeback|yes|0", "takeback|no", "takeback|done|2", "draw|yes", "draw|no"})
    ASSERT_TRUE(white.receive(line)) << line;
  EXPECT_EQ(game_text(white.s), was);
  EXPECT_TRUE(white.out.all.empty());
}

TEST(OnlineDraw, AgreedEndsTheGameForBothDeclinedGoesOn) {
  for (const bool agreed : {true, false}) {
    SCOPED_TRACE(agreed ? "agreed" : "declined");
    Match match("kinghill");
    match.play_all({"e2e4", "e7e5"});
    Side &offerer = match.black, &other = match.white;
    other.agree = agreed;
    offerer.out.clear(), other.out.clear();
    ASSERT_TRUE(offer_draw_to_friend(offerer.offers, offerer.out));
    EXPECT_EQ(offerer.out.sent, std::vector<std::string>{"send draw|offer\n"});
    match.deliver(offerer, other);
    EXPECT_EQ(other.questions, 1);
    match.deliver(other, offerer);
    if (agreed) {
      EXPECT_EQ(offerer.out.said, (Said{"Your offer of a draw has been sent.", "The game is a draw by agreement."}));
      EXPECT_EQ(other.out.said, Said{"The game is a draw by agreement."});
      EXPECT_TRUE(other.quit_sent) << "the server ends the game for both";
    } else {
      EXPECT_EQ(offerer.out.said, (Said{"Your offer of a draw has been sent.", "Your friend declines the draw."}));
      EXPECT_TRUE(other.out.said.empty());
      EXPECT_FALSE(other.quit_sent);
      match.play_all({"g1f3"});
    }
    EXPECT_FALSE(offerer.quit_sent);
    EXPECT_FALSE(offerer.offers.asked);
  }
}

TEST(OnlineResignation, ReadAndTheWinHeard) {
  Match match("atomic");
  match.play_all({"d2d4"});
  const std::string was = game_text(match.white.s);
  match.black.out.clear(), match.white.out.clear();
  resign(match.black.s, match.black.out);
  match.deliver(match.black, match.white);
  EXPECT_TRUE(match.black.quit_sent);
  EXPECT_EQ(match.white.out.all, (std::vector<std::string>{"play win.ogg", "say Your friend resigned. You win!"}));
  EXPECT_EQ(game_text(match.white.s), was);
}

}  // namespace
