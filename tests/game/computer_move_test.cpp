// The computer's side of a turn as plain logic: what its move does to the
// game and what the player hears, its crazyhouse drop, and the built-in
// opponent's worker.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "chess/board.h"
#include "game/opponent/builtin_levels.h"
#include "game/opponent/builtin_opponent.h"
#include "game/opponent/computer_move.h"
#include "game/shell/variants.h"
#include "tables/tables.h"
#include "effects_recorder.h"

using namespace game;
using namespace chess;

namespace {

// Squares are written by name throughout, so that each expected move can be checked against the
// position beside it.
Square sq(const char* name) { return parse_square(name); }

// The colour is part of each constant because the computer's list of captures keeps a piece in the
// colour it had on the board. While the computer plays black, that list holds white pieces, and a
// drop turns them into black ones.
constexpr Piece W_PAWN = make_piece(WHITE, PAWN), W_KNIGHT = make_piece(WHITE, KNIGHT),
                W_BISHOP = make_piece(WHITE, BISHOP), W_ROOK = make_piece(WHITE, ROOK),
                W_QUEEN = make_piece(WHITE, QUEEN), B_BISHOP = make_piece(BLACK, BISHOP);

// Builds the state just before the computer's turn from a position, a variant and the player's
// colour. It fills only the board, the player's side and the mode tag; a test that needs captures
// in the computer's list, a chosen source square or another drop rule must set them itself.
SharedState game_at(Variant v, const std::string& fen, bool player_white) {
  SharedState s;
  std::string error;
  auto board = Board::from_fen(fen, v, false, &error);
  // A position that cannot be read is reported with its reason but does not stop the test: the
  // state then keeps its default board, so later failures in the same test may only follow from
  // this one.
  EXPECT_TRUE(board) << fen << ": " << error;
  if (board) s.board = *board;
  s.wantturn = player_white;
  // The tag is looked up by variant. The loop does not stop at a match, so a later matching row
  // would win; rows marked chess960 are passed over so that they cannot supply the tag.
  for (const VariantChoice& row : VARIANT_CHOICES)
    if (row.variant == v && !row.chess960) s.gamemode = row.tag;
  return s;
}

}  // namespace

// Runs one computer move per row and compares the result, every spoken line, every sound, the last
// entry of the move list and the position reached. The spoken lines and sounds are compared as
// whole lists, so an extra, missing or reordered message fails the row.
TEST(ComputerMove, WhatThePlayerHearsAndTheMoveList) {
  struct Case {
    const char* what;
    Variant variant;
    const char* fen;
    bool player_white;
    Move move;
    ComputerMoveResult result;
    std::vector<std::string> said, played;
    std::string entry;  // the move list's last entry
  };
  // Some rows rest on details of the position. Castling is encoded as the king moving to its
  // rook's square, e8 to h8, yet is spoken as e8 to g8. In the atomic row the pawn on b2 stands
  // beside the explosion on c2 and is not named, since pawns survive it. In three-check the second
  // number of "3+2" is what black still has to give, so 3, 2 and 1 lead to the first, second and
  // last check. The suicide stalemates leave white and black with 1 and 1, 1 and 2, then 3 and 2
  // pieces.
  const Case cases[] = {
      {"quiet move",
       Variant::Standard,
       "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1",
       true,
       Move::make(sq("g8"), sq("f6")),
       ComputerMoveResult::Moved,
       {"knight at g8 to f6.", "It is white's turn."},
       {},
       "black knight from g8 to f6"},
      {"capture giving check",
       Variant::Standard,
       "r3k3/8/8/8/8/8/8/R3K3 b - - 0 1",
       true,
       Move::make(sq("a8"), sq("a1")),
       ComputerMoveResult::Moved,
       {"rook at a8 to a1.", "rook captured!", "Check.", "It is white's turn."},
       {"capture2.ogg"},
       "black rook from a8 to a1 - captured rook"},
      {"en passant",
       Variant::Standard,
       "4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1",
       true,
       Move::make(sq("e4"), sq("d3"), EN_PASSANT),
       ComputerMoveResult::Moved,
       {"pawn at e4 to d3.", "The pawn on d4 is captured en passant.", "It is white's turn."},
       {"capture2.ogg"},
       "black pawn from e4 to d3 - captured pawn on d4 en passant"},
      {"promotion to the piece the move names",
       Variant::Standard,
       "1R6/8/8/8/8/8/p7/4K2k b - - 0 1",
       true,
       Move::promotion(sq("a2"), sq("a1"), KNIGHT),
       ComputerMoveResult::Moved,
       {"pawn at a2 to a1.", "The pawn at a1 has been promoted to a knight.", "It is white's turn."},
       {},
       "black pawn from a2 to a1"},
      {"castling",
       Variant::Standard,
       "4k2r/8/8/8/8/8/8/4K3 b k - 0 1",
       true,
       Move::make(sq("e8"), sq("h8"), CASTLING),
       ComputerMoveResult::Moved,
       {"king at e8 to g8.", "It is white's turn."},
       {},
       "black king from e8 to g8"},
      {"atomic explosion, the capturer last",
       Variant::Atomic,
       "4k3/8/8/8/3n4/8/1PP5/1B2K3 b - - 0 1",
       true,
       Move::make(sq("d4"), sq("c2")),
       ComputerMoveResult::Moved,
       {"knight at d4 to c2.", "pawn captured!", "The white bishop at b1 has been destroyed!",
        "The black knight at c2 has been destroyed!", "It is white's turn."},
       {"capture2.ogg", "capture2.ogg", "capture2.ogg"},
       "black knight from d4 to c2 - captured pawn - explode bishop at b1 - explode knight at c2"},
      {"checkmate",
       Variant::Standard,
       "r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1",
       true,
       Move::make(sq("a8"), sq("a1")),
       ComputerMoveResult::GameOver,
       {"rook at a8 to a1.", "Checkmate!", "You lose!"},
       {"lose.ogg"},
       "black rook from a8 to a1"},
      {"a variant win of the computer",
       Variant::KingOfTheHill,
       "8/8/2k5/8/8/8/8/K7 b - - 0 1",
       true,
       Move::make(sq("c6"), sq("d5")),
       ComputerMoveResult::GameOver,
       {"king at c6 to d5.", "The king has reached the centre.", "You lose!"},
       {"lose.ogg"},
       "black king from c6 to d5"},
      {"the player wins by the computer's move",
       Variant::Suicide,
       "1r6/8/8/8/8/8/8/1N6 b - - 0 1",
       true,
       Move::make(sq("b8"), sq("b1")),
       ComputerMoveResult::GameOver,
       {"rook at b8 to b1.", "knight captured!", "No pieces are left.", "You win!"},
       {"capture2.ogg", "win.ogg"},
       "black rook from b8 to b1 - captured knight"},
      {"stalemate",
       Variant::Standard,
       "k7/8/8/1Q6/8/8/8/7K w - - 0 1",
       false,
       Move::make(sq("b5"), sq("b6")),
       ComputerMoveResult::GameOver,
       {"queen at b5 to b6.", "Stalemate.", "The game is a draw."},
       {},
       "white queen from b5 to b6"},
      {"the computer's knight takes on d1 and the white king explodes: the end alone after the move",
       Variant::Atomic,
       "4k3/8/8/8/8/2n5/8/3RK3 b - - 0 1",
       true,
       Move::make(sq("c3"), sq("d1")),
       ComputerMoveResult::GameOver,
       {"knight at c3 to d1.", "rook captured!", "The white king at e1 has been destroyed!",
        "The black knight at d1 has been destroyed!", "The king has exploded!", "You lose!"},
       {"capture2.ogg", "capture2.ogg", "capture2.ogg", "lose.ogg"},
       "black knight from c3 to d1 - captured rook - explode king at e1 - explode knight at d1"},
      {"three-check: the computer's first check is counted",
       Variant::ThreeCheck,
       "r3k3/8/8/8/8/8/8/6K1 b - - 3+3 0 1",
       true,
       Move::make(sq("a8"), sq("a1")),
       ComputerMoveResult::Moved,
       {"rook at a8 to a1.", "Check, the first of three.", "It is white's turn."},
       {},
       "black rook from a8 to a1"},
      {"three-check: the computer's second check",
       Variant::ThreeCheck,
       "r3k3/8/8/8/8/8/8/6K1 b - - 3+2 0 1",
       true,
       Move::make(sq("a8"), sq("a1")),
       ComputerMoveResult::Moved,
       {"rook at a8 to a1.", "Check, the second of three.", "It is white's turn."},
       {},
       "black rook from a8 to a1"},
      {"three-check: the third check ends the game",
       Variant::ThreeCheck,
       "r3k3/8/8/8/8/8/8/6K1 b - - 3+1 0 1",
       true,
       Move::make(sq("a8"), sq("a1")),
       ComputerMoveResult::GameOver,
       {"rook at a8 to a1.", "The third check has been given!", "You lose!"},
       {"lose.ogg"},
       "black rook from a8 to a1"},
      {"suicide: the player stalemated with as many pieces",
       Variant::Suicide,
       "8/8/p7/8/P7/8/8/8 b - - 0 1",
       true,
       Move::make(sq("a6"), sq("a5")),
       ComputerMoveResult::GameOver,
       {"pawn at a6 to a5.", "Stalemate: both sides have the same number of pieces.", "The game is a draw."},
       {},
       "black pawn from a6 to a5"},
      {"suicide: the player stalemated with fewer pieces wins",
       Variant::Suicide,
       "8/8/p7/8/P7/8/8/7n b - - 0 1",
       true,
       Move::make(sq("a6"), sq("a5")),
       ComputerMoveResult::GameOver,
       {"pawn at a6 to a5.", "Stalemate: the side with fewer pieces wins.", "You win!"},
       {"win.ogg"},
       "black pawn from a6 to a5"},
      {"suicide: the player stalemated with more pieces loses",
       Variant::Suicide,
       "8/8/p7/7p/P6P/7P/8/8 b - - 0 1",
       true,
       Move::make(sq("a6"), sq("a5")),
       ComputerMoveResult::GameOver,
       {"pawn at a6 to a5.", "Stalemate: the side with fewer pieces wins.", "You lose!"},
       {"lose.ogg"},
       "black pawn from a6 to a5"},
      {"an engine's drop move",
       Variant::Crazyhouse,
       "rnbqkb1r/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKB1R[n] b KQkq - 0 1",
       true,
       Move::drop(KNIGHT, sq("f6")),
       ComputerMoveResult::Moved,
       {"The computer drops a knight at f6.", "It is white's turn."},
       {},
       "dropped: knight at f6."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SharedState s = game_at(c.variant, c.fen, c.player_white);
    // Black's pocket holds a knight in the crazyhouse row, but the list of captures is separate
    // from the board and starts empty here. It is given the matching white knight so that the drop
    // has something to remove.
    if (c.variant == Variant::Crazyhouse) s.aipieces = {W_KNIGHT};
    // A source square is chosen beforehand so that the check below can show that the computer's
    // move clears it; with none set, that check would prove nothing.
    s.source = Source{12, 4, 1};
    Recorder out;
    // The rules library plays the same move on a copy, which gives the position to compare with.
    // The description has to be taken before the push, while the moving piece still stands on its
    // starting square.
    Board expected = s.board;
    const MoveDescription described = *expected.describe(c.move);
    ASSERT_TRUE(expected.push(c.move));
    EXPECT_EQ(apply_computer_move(s, c.move, out), c.result);
    EXPECT_EQ(out.said, c.said);
    EXPECT_EQ(out.played, c.played);
    // Must stop the test when the list is empty, because reading the last entry of an empty vector
    // is undefined.
    ASSERT_FALSE(s.move_stack.empty());
    EXPECT_EQ(s.move_stack.back(), c.entry);
    EXPECT_EQ(s.board.fen(), expected.fen());
    EXPECT_FALSE(s.source);
    // A drop has no starting square, so only board moves are compared here. The squares come from
    // the description and not from the move itself, whose target in the castling row is h8, where
    // the rook stands.
    if (!c.move.is_drop()) {
      EXPECT_EQ(s.lastmove, (std::array<int, 2>{described.from, described.to}));
    }
    if (c.variant == Variant::Crazyhouse) {
      EXPECT_TRUE(s.aipieces.empty()) << "the dropped knight leaves the list";
    }
  }
}

// The captured rook is kept as a white rook, the colour it had on the board, although the computer
// that took it is black.
TEST(ComputerMove, CapturesGoToTheComputersList) {
  SharedState s = game_at(Variant::Standard, "r3k3/8/8/8/8/8/8/R3K3 b - - 0 1", true);
  Recorder out;
  apply_computer_move(s, Move::make(sq("a8"), sq("a1")), out);
  EXPECT_EQ(s.aipieces, std::vector<Piece>{W_ROOK});

  // In crazyhouse the list follows the pocket: a promoted piece comes back as a pawn.
  SharedState zh = game_at(Variant::Crazyhouse, "4k3/8/8/8/8/8/3q4/3Q~3K[] b - - 0 1", true);
  // The "~" after the Q in the position marks a queen that was promoted from a pawn. Taking it on
  // d1 therefore adds a white pawn to the list, not a queen.
  apply_computer_move(zh, Move::make(sq("d2"), sq("d1")), out);
  EXPECT_EQ(zh.aipieces, std::vector<Piece>{W_PAWN});
}

TEST(ComputerMove, AMoveThatCannotBePlayedChangesNothing) {
  SharedState s = game_at(Variant::Standard, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", true);
  const std::string before = s.board.fen();
  Recorder out;
  // Each move fails for a different reason: e2 is empty since the pawn stands on e4, a knight
  // cannot go from g8 to g6, a default move names nothing to play, and standard chess has no
  // drops.
  for (Move m : {Move::make(sq("e2"), sq("e3")), Move::make(sq("g8"), sq("g6")), Move(), Move::drop(KNIGHT, sq("e5"))})
    EXPECT_EQ(apply_computer_move(s, m, out), ComputerMoveResult::Unplayable);
  // All four attempts share one state and one recorder, so these checks after the loop cover each
  // of them: a refused move must leave no trace on the board, in the speech and sounds, or in the
  // move list.
  EXPECT_EQ(s.board.fen(), before);
  EXPECT_TRUE(out.all.empty());
  EXPECT_TRUE(s.move_stack.empty());
}

TEST(ComputerDrop, ChoosesThePieceByRankAndTheEarliestAmongEquals) {
  struct Case {
    std::vector<Piece> captured;
    std::size_t index;
  };
  // The order is not the usual one of piece values: the queen comes first, but a bishop or a
  // knight is preferred to a rook. So rook and bishop give index 1, and pawn, knight and rook give
  // the knight at index 1. Two queens give index 0, the earlier one.
  const Case cases[] = {
      {{W_ROOK, W_BISHOP}, 1}, {{W_QUEEN, W_QUEEN}, 0},          {{W_PAWN, W_KNIGHT, W_ROOK}, 1},
      {{W_PAWN, W_PAWN}, 0},   {{W_ROOK, W_QUEEN, W_BISHOP}, 1},
  };
  for (const Case& c : cases) {
    SharedState s = game_at(Variant::Crazyhouse, "4k3/8/8/8/8/8/8/4K3[QQRRBBNNPP] b - - 0 1", true);
    s.aipieces = c.captured;
    const auto drop = choose_computer_drop(s);
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->index, c.index);
    // The index points into the list of captures, whose pieces are white, while the piece to place
    // must be black. Only the type is carried over.
    EXPECT_EQ(drop->piece, make_piece(BLACK, type_of(c.captured[c.index]))) << "the computer's own colour";
    EXPECT_EQ(s.board.piece_at(drop->square), NO_PIECE);
  }
}

TEST(ComputerDrop, PawnsStayOffTheLastRanksAndOtherVariantsNeverDrop) {
  // Every square of ranks 2 to 7 but one is taken: the pawn must go there,
  // not to the empty first and last ranks.
  SharedState s =
      game_at(Variant::Crazyhouse, "4k3/pppppppp/pppppppp/pppppppp/ppppppp1/PPPPPPPP/PPPPPPPP/4K3[p] b - - 0 1", true);
  s.aipieces = {W_PAWN};
  auto drop = choose_computer_drop(s);
  ASSERT_TRUE(drop);
  EXPECT_EQ(drop->square, sq("h4"));

  // The list of captures is filled in standard chess too, so a queen waiting there is an ordinary
  // state. It is the variant that must rule out the drop, not an empty list.
  SharedState standard = game_at(Variant::Standard, "4k3/8/8/8/8/8/8/4K3 b - - 0 1", true);
  standard.aipieces = {W_QUEEN};
  EXPECT_FALSE(choose_computer_drop(standard));
}

// The drop is a placement before the computer's move: a piece that attacked
// the player's king would leave it in check with the computer to move, a
// position no game can reach, which an engine refuses. Over positions of
// random crazyhouse games, no drop does that, and a move is left to make.
TEST(ComputerDrop, NeverLeavesThePlayersKingInCheck) {
  // The fixed seed makes a run repeatable with the same standard library. Another library may turn
  // the same random numbers into other moves, because the distribution's method is left to the
  // implementation.
  std::mt19937 rng(20261216);
  int drops = 0;
  for (int game = 0; game < 40; ++game) {
    Board board(Variant::Crazyhouse);
    // The check for a finished game also protects the random choice below, which needs at least
    // one legal move: an empty list would give the distribution the invalid range 0 to -1.
    for (int ply = 0; ply < 80 && !board.outcome().over(); ++ply) {
      const MoveList moves = board.legal_moves();
      board.push(moves[std::uniform_int_distribution<int>(0, int(moves.size()) - 1)(rng)]);
      // Whoever is to move after the random move is taken as the computer, so both colours are
      // tried in turn as the game goes on.
      const Color computer = board.side_to_move();
      // A new state is built at each ply and the drop is made on its copy of the board. The random
      // game itself never contains these extra placements.
      SharedState s;
      s.board = board;
      s.gamemode = "crazyhouse";
      s.wantturn = computer == BLACK;
      // Rebuilds the list of captures from the pocket, one entry per piece. The pocket counts
      // pieces the computer may place, while the list holds them in the opponent's colour, hence
      // the reversed colour.
      for (PieceType t : {PAWN, KNIGHT, BISHOP, ROOK, QUEEN})
        for (int n = 0; n < board.position().pocket_count(computer, t); ++n)
          s.aipieces.push_back(make_piece(~computer, t));
      const auto drop = choose_computer_drop(s);
      if (!drop) continue;
      ++drops;
      Recorder out;
      make_computer_drop(s, *drop, out);
      for (Square king : squares_of(s.board.pieces(~computer, KING)))
        EXPECT_EQ(s.board.attackers_to(king, computer), 0u) << "the drop checks: " << s.board.fen();
      EXPECT_GT(s.board.legal_move_count(), 0) << s.board.fen();
    }
  }
  // Positions without a drop are skipped above, so the loop could pass without testing anything.
  // With at most 40 times 80, or 3200, positions, more than 200 must have given a drop.
  EXPECT_GT(drops, 200);
}

// This placement comes in addition to the computer's move, so black is still to move afterwards
// and the player is not yet told that it is their turn. The expected texts take the square from
// the chosen drop, since the test does not fix where the bishop goes.
TEST(ComputerDrop, PlacesTheTurnStaysAndTheListAndMovesSayIt) {
  SharedState s = game_at(Variant::Crazyhouse, "4k3/8/8/8/8/8/8/4K3[B] b - - 0 1", true);
  s.aipieces = {W_BISHOP};
  const auto drop = choose_computer_drop(s);
  ASSERT_TRUE(drop);
  Recorder out;
  make_computer_drop(s, *drop, out);
  EXPECT_EQ(s.board.piece_at(drop->square), B_BISHOP);
  EXPECT_EQ(s.board.side_to_move(), BLACK);
  EXPECT_EQ(s.board.position().pocket_count(BLACK, BISHOP), 0);
  EXPECT_TRUE(s.aipieces.empty());
  EXPECT_EQ(out.said, std::vector<std::string>{"The computer drops a bishop at " + square_name(drop->square) + "."});
  EXPECT_EQ(s.move_stack, std::vector<std::string>{"dropped: bishop at " + square_name(drop->square) + "."});
}

// Under the drop rule Move the computer makes no placement of its own: it
// drops only when its search plays a drop, which is its whole turn, said as
// before and kept in the history as every drop move is.
TEST(ComputerDrop, UnderTheRuleMoveOnlyTheSearchDrops) {
  SharedState s = game_at(Variant::Crazyhouse, "4k3/8/8/8/8/8/8/4K3[b] b - - 0 1", true);
  s.aipieces = {W_BISHOP};
  s.drop_rule = DropRule::Move;
  // A bishop is ready in both the pocket and the list, so the refusal can come only from the drop
  // rule.
  EXPECT_FALSE(choose_computer_drop(s)) << "no extra placement";
  Recorder out;
  // Here the drop goes through the same path as any other move: the turn passes to white, the
  // player hears so, and the entry names the colour, unlike the "dropped:" entry of an extra
  // placement.
  ASSERT_EQ(apply_computer_move(s, Move::drop(BISHOP, sq("c6")), out), ComputerMoveResult::Moved);
  EXPECT_EQ(out.said, (std::vector<std::string>{"The computer drops a bishop at c6.", "It is white's turn."}));
  EXPECT_EQ(s.move_stack, std::vector<std::string>{"black bishop dropped at c6"});
  EXPECT_TRUE(s.aipieces.empty());
  EXPECT_EQ(s.board.side_to_move(), WHITE);

  // The search itself plays drops: a mate by a drop is found and played as the move.
  SharedState mate = game_at(Variant::Crazyhouse, "k7/8/1K6/8/8/8/8/8[Q] w - - 0 1", false);
  mate.drop_rule = DropRule::Move;
  mate.aipieces = {make_piece(BLACK, QUEEN)};
  EXPECT_FALSE(choose_computer_drop(mate));
  const Move best = ::tables::best_move(mate.board, Move(), 2, nullptr, nullptr);
  ASSERT_TRUE(best.is_drop()) << mate.board.uci(best);
  Recorder heard;
  EXPECT_EQ(apply_computer_move(mate, best, heard), ComputerMoveResult::GameOver);
  // Only the first line is compared, because the announcement of the game's end follows it.
  EXPECT_EQ(heard.said.front(), "The computer drops a queen at " + square_name(best.to()) + ".");
  EXPECT_EQ(mate.move_stack, std::vector<std::string>{"white queen dropped at " + square_name(best.to())});
}

namespace {

// Asks every 10 ms, up to 1000 times, so it gives up after about ten seconds and returns nothing.
// A reply that is found has been taken from the opponent: the next poll does not give it again.
std::optional<OpponentReply> wait_for_reply(Opponent& opponent) {
  for (int i = 0; i < 1000; ++i) {
    if (auto reply = opponent.poll()) return reply;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

}  // namespace

TEST(BuiltinOpponent, AnswersTheLatestRequestOnly) {
  // The rook mates on a8, as black's own pawns on f7, g7 and h7 shut the king in. The first
  // request below is for the starting position, where a1 to a8 is not legal, so an answer to the
  // wrong request would be noticed.
  const Board mate_in_one = *Board::from_fen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", Variant::Standard);
  for (int setting : {1, 2}) {
    BuiltinOpponent opponent(setting, nullptr);
    EXPECT_FALSE(opponent.poll());
    opponent.request_move(Board());
    opponent.request_move(mate_in_one);  // replaces the first request
    const auto reply = wait_for_reply(opponent);
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->failed());
    EXPECT_EQ(reply->move, Move::make(sq("a1"), sq("a8"))) << "setting " << setting;
    // Gives the worker time to deliver a late answer to the replaced request before checking that
    // there is none.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(opponent.poll()) << "one answer per request";
  }
}

// The record's level reaches the search: level 1 does not see the rook on
// h6 guard a6 from across the board and takes the pawn there with its queen.
TEST(BuiltinOpponent, PlaysAtTheRecordsLevel) {
  // Rank 6 is empty between the rook on h6 and the pawn on a6, so taking the pawn loses the queen
  // for it.
  const Board guarded = *Board::from_fen("6k1/5pp1/p6r/8/Q7/8/5PPP/6K1 w - - 0 1", Variant::Standard);
  const Move takes = Move::make(sq("a4"), sq("a6"));
  for (const char* skill : {"Level 1.", "Level 8."}) {
    BuiltinOpponent opponent(builtin_strength({"standard", skill, 2, ""}), nullptr);
    opponent.request_move(guarded);
    const auto reply = wait_for_reply(opponent);
    ASSERT_TRUE(reply) << skill;
    // Compares two truth values, so it checks both directions: level 1 must take the pawn and
    // level 8 must play something else.
    EXPECT_EQ(reply->move == takes, std::string(skill) == "Level 1.") << skill << ": " << guarded.uci(reply->move);
  }
}

TEST(BuiltinOpponent, StoppedSearchGivesNoAnswer) {
  BuiltinOpponent opponent(2, nullptr);
  opponent.request_move(Board());
  // Stopping withdraws a request that may already be in search. The pause that follows leaves time
  // for a late answer to appear, which the last check would then catch.
  opponent.stop();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(opponent.poll());
}
