// The table of variants refuses tags it does not hold, everywhere a tag comes
// in; and a new game forgets everything of the one before.
#include <gtest/gtest.h>

#include "game/online/friend_messages.h"
#include "game/online/server_message.h"
#include "game/opponent/uci_dialogue.h"
#include "game/shell/game_start.h"
#include "game/shell/saved_game.h"
#include "game/shell/variants.h"

namespace {

using namespace game;
using chess::Board;
using chess::Variant;

// Near misses of real tags: other case, a space or line feed more, the
// rules library's or a PGN name instead of the tag, nothing at all.
const char* const UNKNOWN_TAGS[] = {"",         "Standard",    "chess", "Chess960", "kinghill ", "kinghill\n",
                                    "Kinghill", "three-check", "crazy", "9600",     "losers"};

TEST(VariantTable, AnUnknownTagIsRefusedWhereverItComesIn) {
  for (const char* tag : UNKNOWN_TAGS) {
    SCOPED_TRACE(std::string("\"") + tag + "\"");
    EXPECT_FALSE(variant_for_tag(tag));
    EXPECT_FALSE(board_for_tag(tag)) << "no board, not standard chess";
    EXPECT_FALSE(board_for_tag(tag, 518));
    EXPECT_FALSE(tag_keeps_pockets(tag));
    EXPECT_FALSE(uci_game_for_tag(tag));

    // A saved game with the tag is refused with the reader's reason.
    std::string why;
    const std::string file = "[\"" + std::string(tag) + "\", \"" + Board().fen() + "\", [], [], true, []]";
    EXPECT_FALSE(read_saved_game(file, &why));
    if (std::string_view(tag).find('\n') == std::string_view::npos)
      EXPECT_EQ(why.rfind("unknown variant tag", 0), 0u) << why;

    // The server's board line with the tag is dropped as a bad line.
    const ReadResult r = read_server_message("board|white|" + std::string(tag));
    EXPECT_NE(r.status, MessageStatus::Ok);
    EXPECT_FALSE(r.message);

    // A board message that came by another way starts nothing.
    SharedState s;
    s.board = Board(Variant::Atomic);
    s.gamemode = "atomic";
    s.move_stack = {"kept"};
    FriendMoveState st;
    st.left_fen = "kept";
    start_guest_game(s, st, BoardMessage{true, tag, std::nullopt});
    EXPECT_EQ(s.gamemode, "atomic");
    EXPECT_EQ(s.board.variant(), Variant::Atomic);
    EXPECT_EQ(s.move_stack, std::vector<std::string>{"kept"});
    EXPECT_EQ(st.left_fen, "kept");
  }
}

TEST(StartGame, ForgetsEverythingOfTheGameBefore) {
  // Every field a game changes, as a crazyhouse game online might leave it.
  SharedState s;
  s.mode = "online";
  s.wantturn = false;
  s.gamemode = "crazyhouse";
  s.board = Board(Variant::Crazyhouse);
  s.source = Source{12, 4, 1};
  s.move_stack = {"white pawn from e2 to e4"};
  s.pieces = {chess::make_piece(chess::BLACK, chess::KNIGHT)};
  s.aipieces = {chess::make_piece(chess::WHITE, chess::PAWN)};
  s.droppedpiece = 1;
  s.lastmove = {52, 36};

  start_game(s, {"offline", true, "atomic", Board(Variant::Atomic)});
  EXPECT_EQ(s.mode, "offline");
  EXPECT_TRUE(s.wantturn);
  EXPECT_EQ(s.gamemode, "atomic");
  EXPECT_EQ(s.board.fen(), Board(Variant::Atomic).fen());
  EXPECT_EQ(s.board.variant(), Variant::Atomic);
  EXPECT_FALSE(s.source);
  EXPECT_TRUE(s.move_stack.empty());
  EXPECT_TRUE(s.pieces.empty());
  EXPECT_TRUE(s.aipieces.empty());
  EXPECT_EQ(s.droppedpiece, 0);
  EXPECT_EQ(s.lastmove, (std::array<int, 2>{0, 0}));
}

// The game's drop rule is the one asked for in crazyhouse only; the rule of
// the game before is forgotten too.
TEST(StartGame, TheDropRuleIsTheGamesOwn) {
  SharedState s;
  start_game(s, {"offline", true, "crazyhouse", Board(Variant::Crazyhouse), DropRule::Move});
  EXPECT_EQ(s.drop_rule, DropRule::Move);
  start_game(s, {"offline", true, "standard", Board(), DropRule::Move});
  EXPECT_EQ(s.drop_rule, DropRule::Placement);
  start_game(s, {"offline", true, "crazyhouse", Board(Variant::Crazyhouse), DropRule::Move});
  start_game(s, {"online", true, "crazyhouse", Board(Variant::Crazyhouse)});
  EXPECT_EQ(s.drop_rule, DropRule::Placement);
}

}  // namespace
