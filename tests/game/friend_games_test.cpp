// Two players online, each with its own game state: every move, capture,
// promotion and drop one makes through the real board commands goes to the
// other as the server would pass it on (CR LF framing, read, applied), and
// the other's position must then be exactly the mover's.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "chess/uci.h"
#include "game/board/announcements.h"
#include "game/board/move_entry.h"
#include "game/board/square_text.h"
#include "game/online/friend_messages.h"
#include "game/online/server_lines.h"
#include "game/online/receive_buffer.h"
#include "online_player.h"
#include "game/online/server_message.h"
#include "game/shell/game_start.h"
#include "game/shell/random.h"
#include "game/shell/variants.h"

using namespace game;
using namespace chess;

namespace {

struct Player : OnlinePlayer {
  ReceiveBuffer wire;  // what the server passes on to this player
};

// What the games went through, so the test knows the hard cases occurred.
using Seen = std::map<std::string, int>;

struct Delivery {
  int removes = 0;
  std::vector<MoveMessage> moves;
};

class OnlineGame {
 public:
  OnlineGame(const std::string& tag, unsigned seed, Seen& seen) : tag_(tag), rng_(seed), seen_(seen) {
    const bool host_white = seed % 2 == 0;
    Player& host = host_white ? white_ : black_;
    Player& guest = host_white ? black_ : white_;
    // The Chess960 start position drawn from the seed, so a failure can be replayed.
    std::optional<int> chess960_number;
    if (variant_for_tag(tag)->chess960) chess960_number = int(rng_() % 960);
    start_game(host.s, {"online", host_white, tag, *board_for_tag(tag, chess960_number)});
    guest.s.wantturn = !host_white;
    guest.s.board = Board(Variant::Atomic);  // whatever was on screen before
    host.out.send(board_line(host_white, tag, chess960_number));
    deliver(host, guest);
    EXPECT_EQ(guest.s.mode, "online");
    EXPECT_EQ(guest.s.gamemode, tag);
    EXPECT_EQ(guest.s.wantturn, !host_white);
    EXPECT_EQ(guest.s.board.variant(), host.s.board.variant());
    // In Chess960 too: the board line names the start position.
    EXPECT_EQ(guest.s.board.fen(), host.s.board.fen());
  }

  // Plays up to `plies` moves, or to the end of the game.
  void play(int plies) {
    for (int ply = 0; ply < plies && !::testing::Test::HasFatalFailure(); ++ply) {
      Player& mover = white_.s.board.side_to_move() == WHITE ? white_ : black_;
      Player& other = &mover == &white_ ? black_ : white_;
      if (mover.s.board.outcome().over()) return;
      if (mover.s.board.variant() == Variant::Crazyhouse && rng_() % 3 == 0) maybe_drop(mover, other);
      if (!make_move(mover, other)) return;
    }
  }

 private:
  // Sends the mover's lines to the other player, in chunks cut at random,
  // and applies what arrives; checks the position after every message.
  Delivery deliver(Player& from, Player& to) {
    std::string stream;
    for (const std::string& line : from.out.sent) {
      if (line == "quit\n") continue;  // the server's own "quit" follows it
      EXPECT_EQ(line.rfind("send ", 0), 0u) << line;
      EXPECT_EQ(line.back(), '\n') << line;
      stream += line.substr(5, line.size() - 6) + "\r\n";
    }
    from.out.clear();
    to.out.clear();
    Delivery d;
    for (std::size_t at = 0; at < stream.size();) {
      const std::size_t n = std::min<std::size_t>(1 + rng_() % 40, stream.size() - at);
      EXPECT_TRUE(to.wire.append(std::string_view(stream).substr(at, n)));
      at += n;
      while (auto bytes = to.wire.take_message()) apply(to, *bytes, d);
    }
    EXPECT_EQ(to.wire.size(), 0u);
    return d;
  }

  void apply(Player& p, const std::string& bytes, Delivery& d) {
    const ReadResult r = read_server_message(bytes);
    ASSERT_EQ(r.status, MessageStatus::Ok) << bytes << ": " << r.why;
    EXPECT_TRUE(p.apply(*r.message)) << bytes;
    if (auto* move = std::get_if<MoveMessage>(&*r.message)) d.moves.push_back(*move);
    if (std::holds_alternative<RemoveMessage>(*r.message)) ++d.removes;
    std::string why;
    ASSERT_TRUE(p.s.board.is_consistent(&why)) << why << " after " << bytes;
  }

  // Both players see the same game, and the other player's lists agree.
  void expect_same(const Player& mover, const Player& other) {
    ASSERT_EQ(other.s.board.fen(), mover.s.board.fen()) << tag_;
    EXPECT_EQ(other.s.board.outcome(), mover.s.board.outcome()) << mover.s.board.fen();
    std::vector<Piece> taken = mover.s.pieces, seen_taken = other.s.aipieces;
    std::sort(taken.begin(), taken.end());
    std::sort(seen_taken.begin(), seen_taken.end());
    EXPECT_EQ(seen_taken, taken);
  }

  // A random legal move, captures, promotions, castling and en passant often.
  std::optional<Move> pick_move(const Board& board) {
    std::vector<Move> pool;
    for (Move m : board.legal_moves()) {
      if (m.is_drop()) continue;  // the player drops with drop_piece, not as a move
      const int weight = m.kind() == CASTLING || m.kind() == EN_PASSANT ? 12
                         : m.is_promotion()                             ? 6
                         : board.is_capture(m)                          ? 5
                         : type_of(board.piece_at(m.from())) == PAWN    ? 3
                                                                        : 1;
      pool.insert(pool.end(), weight, m);
    }
    if (pool.empty()) return std::nullopt;
    return pool[rng_() % pool.size()];
  }

  bool make_move(Player& mover, Player& other) {
    const Board before = mover.s.board;
    const std::optional<Move> pick = pick_move(before);
    if (!pick) return false;
    const Move wanted = *pick;
    const MoveDescription intended = *before.describe(wanted);
    // Castling is entered as the king onto its destination or onto its rook.
    // (Not on its destination when it stands there already: that would put it back.)
    const bool onto_destination = wanted.kind() == CASTLING && intended.to != wanted.from() && rng_() % 2;
    const Square to = onto_destination ? intended.to : wanted.to();
    const std::vector<PieceType> choices = before.variant() == Variant::Suicide
                                               ? std::vector<PieceType>{KING, KNIGHT, BISHOP, ROOK, QUEEN}
                                               : std::vector<PieceType>{KNIGHT, BISHOP, ROOK, QUEEN};
    // Each piece in turn, counted over all the games of the variant.
    const PromotionChoice choose = [&](Piece, Square) {
      return choices[seen_[tag_ + " promotion asked"]++ % choices.size()];
    };
    mover.s.x = file_of(wanted.from()), mover.s.y = rank_of(wanted.from());
    EXPECT_EQ(press_enter(mover.s, mover.out, choose), EnterResult::PickedUp);
    mover.s.x = file_of(to), mover.s.y = rank_of(to);
    const EnterResult result = press_enter(mover.s, mover.out, choose);
    EXPECT_TRUE(result == EnterResult::Moved || result == EnterResult::GameOver) << before.fen();
    const Move played = mover.s.board.move_stack().back();
    const MoveDescription d = *before.describe(played);
    note(before, d, mover.s.board);

    const Delivery delivered = deliver(mover, other);
    if (::testing::Test::HasFatalFailure()) return false;
    expect_same(mover, other);
    EXPECT_EQ(delivered.moves.size(), 1u);
    if (delivered.moves.size() != 1) return false;
    const MoveMessage m = delivered.moves[0];
    EXPECT_EQ(m.from, d.from);
    // Castling is the king's move to its destination, in Chess960 too.
    EXPECT_EQ(other.s.lastmove, (std::array<int, 2>{m.from, d.castling ? d.to : m.to}));

    // The other player hears check and whose turn it is (for a promotion,
    // once its piece has come), and keeps the move.
    const bool check = other.s.board.in_check(), over = other.s.board.outcome().over();
    // After a move that ends the game the friend's own lines tell the end, and nothing else is said.
    const auto& said = other.out.said;
    const std::string check_heard = check_sentence(other.s.board);
    EXPECT_EQ(std::count(said.begin(), said.end(), check_heard), check && !over ? 1 : 0) << check_heard;
    if (over) {
      EXPECT_TRUE(std::none_of(said.begin(), said.end(), [](const std::string& line) {
        return line == "Check." || line.rfind("Check, ", 0) == 0;
      }));
    }
    EXPECT_EQ(std::count(said.begin(), said.end(), "It is your turn."), over ? 0 : 1);
    const auto& history = other.s.move_stack;
    EXPECT_GE(history.size(), std::size_t(delivered.removes) + 1);
    const int captures = std::count_if(history.end() - delivered.removes - 1, history.end(),
                                       [](const std::string& line) { return line.rfind("Capture: ", 0) == 0; });
    EXPECT_EQ(captures, delivered.removes);
    std::string line = *std::find_if(history.end() - delivered.removes - 1, history.end(),
                                     [](const std::string& l) { return l.rfind("Capture: ", 0) != 0; });
    EXPECT_EQ(line.rfind("Check: ", 0) == 0, check) << line;
    if (check) line.erase(0, 7);
    const std::string& mover_line = mover.s.move_stack.back();
    const std::string until_to = mover_line.substr(0, mover_line.find(" to ") + 4);
    EXPECT_EQ(line, until_to + square_name(d.castling ? d.to : m.to)) << mover_line;
    EXPECT_EQ(mover_line.rfind(line, 0), 0u) << mover_line;
    return !over && result == EnterResult::Moved;
  }

  // A crazyhouse drop now and then, where it leaves the other side out of check.
  void maybe_drop(Player& mover, Player& other) {
    if (mover.s.pieces.empty() || mover.s.droppedpiece) return;
    const std::size_t pick = rng_() % mover.s.pieces.size();
    const Piece chosen = mover.s.pieces[pick];
    const Color us = mover.s.wantturn ? WHITE : BLACK;
    std::vector<Square> empty;
    for (Square sq = 0; sq < 64; ++sq) {
      if (mover.s.board.piece_at(sq) != NO_PIECE) continue;
      if (type_of(chosen) == PAWN && (rank_of(sq) == 0 || rank_of(sq) == 7)) continue;
      Board trial = mover.s.board;
      if (!trial.drop_at(sq, make_piece(us, type_of(chosen)))) continue;
      trial.set_side_to_move(~us);
      if (trial.in_check()) continue;
      trial.set_side_to_move(us);
      if (trial.legal_move_count() > 0) empty.push_back(sq);
    }
    if (empty.empty()) return;
    const Square sq = empty[rng_() % empty.size()];
    mover.s.pieces.erase(mover.s.pieces.begin() + pick);
    mover.s.x = file_of(sq), mover.s.y = rank_of(sq);
    ASSERT_TRUE(drop_piece(mover.s, chosen, mover.out));
    ++seen_["crazyhouse drop"];
    deliver(mover, other);
    if (::testing::Test::HasFatalFailure()) return;
    expect_same(mover, other);
  }

  void note(const Board& before, const MoveDescription& d, const Board& after) {
    if (d.castling) ++seen_[before.is_chess960() ? "castling 960" : "castling"];
    if (d.en_passant) ++seen_["en passant"];
    if (d.promotion != NO_PIECE) ++seen_[std::string("promotion to ") + piece_type_name(type_of(d.promotion))];
    for (const PlacedPiece& victim : d.destroyed)
      ++seen_[victim.square == d.to ? "capturer explodes" : "neighbour explodes"];
    if (d.captured != NO_PIECE && (before.position().promoted_pieces() & square_bb(d.captured_square)))
      ++seen_["promoted piece captured"];
    if (after.variant() == Variant::ThreeCheck && after.in_check()) ++seen_["check in three-check"];
    if (d.captured != NO_PIECE) ++seen_["capture"];
  }

  std::string tag_;
  std::mt19937 rng_;
  Seen& seen_;
  Player white_, black_;
};

TEST(FriendGames, EveryVariantEndsUpInTheMoversPosition) {
  Seen seen;
  for (const VariantChoice& v : VARIANT_CHOICES)
    // Suicide games end soon, so they get more of them for their rare promotions to a king.
    for (unsigned seed = 1; seed <= (v.tag == std::string("suicide") ? 40u : 12u); ++seed) {
      SCOPED_TRACE(std::string(v.tag) + " seed " + std::to_string(seed));
      OnlineGame game(v.tag, seed * 7919 + v.tag[0], seen);
      game.play(40 + seed % 12 * 10);
      if (HasFatalFailure()) return;
    }
  for (const char* wanted :
       {"castling", "castling 960", "en passant", "promotion to knight", "promotion to bishop", "promotion to rook",
        "promotion to queen", "promotion to king", "capturer explodes", "neighbour explodes", "crazyhouse drop",
        "promoted piece captured", "check in three-check", "capture"})
    EXPECT_GT(seen[wanted], 0) << wanted;
  for (const auto& [what, count] : seen) std::printf("%s: %d\n", what.c_str(), count);
}

}  // namespace
