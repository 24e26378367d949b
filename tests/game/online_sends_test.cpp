// What the player's moves send to the game server, read back byte for byte
// from a real socket on the loopback interface.
#include <gtest/gtest.h>

#include <algorithm>

#include <asio.hpp>

#include "game/board/effects.h"
#include "game/board/move_entry.h"
#include "game/online/tcp_link.h"
#include "game/shell/game_start.h"
#include "game/shell/state.h"
#include "game/shell/variants.h"
#include "recording.h"

using namespace game;
using namespace chess;

namespace {

// A listening socket on loopback standing in for the server, and the game's
// connection to it in g.socket.
struct Loopback : testing::Test {
  game_test::RecordingPlatform platform;
  asio::io_context io;
  // Port 0 lets the system pick a free port, which SetUp then reads back from the acceptor. The
  // acceptor and the server socket are declared after io because both use it and must be destroyed
  // before it.
  asio::ip::tcp::acceptor acceptor{io, {asio::ip::make_address("127.0.0.1"), 0}};
  asio::ip::tcp::socket server{io};

  void SetUp() override {
    // The acceptor is already listening, so the system can complete the connection before accept
    // is called, and one thread can play both ends.
    g.socket = TcpLink::connect("127.0.0.1", acceptor.local_endpoint().port());
    // Stops here if there is no link, since accept would otherwise wait for a connection that
    // never comes.
    ASSERT_TRUE(g.socket);
    acceptor.accept(server);
  }
  // The game state g outlives each test, so the link and the online mode are cleared for the next
  // one.
  void TearDown() override {
    g.socket.reset();
    g.mode = "offline";
  }
  // Everything the game has sent so far (the link closes to mark the end).
  std::string received() {
    // Without this close the read below would wait for more bytes forever. It also means a test
    // can call this only once, after its last move.
    g.socket.reset();
    std::string bytes;
    asio::error_code error;
    // Reads until an error ends it. End of file is the expected one; another error, such as a
    // reset, could mean that bytes were lost.
    asio::read(server, asio::dynamic_buffer(bytes), error);
    EXPECT_EQ(error, asio::error::eof);
    return bytes;
  }
  // Sets up a position as an online game, with the tag looked up by variant and chess960 flag;
  // VARIANT_CHOICES must have a row for the pair. The link is left alone, so a test may start
  // several games and read all their lines together.
  void start(Variant v, const std::string& fen, bool white, bool chess960 = false) {
    const auto row = std::find_if(VARIANT_CHOICES.begin(), VARIANT_CHOICES.end(),
                                  [&](const VariantChoice& r) { return r.variant == v && r.chess960 == chess960; });
    start_game(g, {"online", white, row->tag, *Board::from_fen(fen, v, chess960)});
  }
  // Puts the cursor on a square and presses Enter there. The first call picks a piece up, a second
  // on another square moves it, and a second on the same square puts it back. The promotion piece
  // matters only when a pawn reaches the last rank.
  void enter(const std::string& square, PieceType promotion = QUEEN) {
    LiveEffects live;
    g.x = file_of(parse_square(square));
    g.y = rank_of(parse_square(square));
    press_enter(g, live, [promotion](Piece, Square) { return promotion; });
  }
};

}  // namespace

TEST_F(Loopback, QuietMove) {
  start(Variant::Standard, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", true);
  enter("g1");
  enter("f3");
  EXPECT_EQ(received(),
            "send play|select.ogg\nsend speak|Friend has picked up the knight at g1.\n"
            "send speak|knight at g1 to f3.\nsend play|select.ogg\nsend move|g1|f3\n");
}

TEST_F(Loopback, CaptureAndEnPassant) {
  // The captured pawn stands on d5, not on the target square d6, so it needs its own remove line.
  // Squares are numbered rank times 8 plus file, both from 0: d5 is 4 * 8 + 3 = 35.
  start(Variant::Standard, "4k3/8/8/3pP3/8/8/8/4K2b w - d6 0 1", true);
  enter("e5");
  enter("d6");
  EXPECT_EQ(received(),
            "send play|select.ogg\nsend speak|Friend has picked up the pawn at e5.\n"
            "send speak|pawn at e5 to d6.\nsend play|select.ogg\n"
            "send speak|The pawn on d5 is captured en passant.\nsend play|capture2.ogg\nsend remove|35\n"
            "send move|e5|d6\n");
}

TEST_F(Loopback, PlainCapture) {
  start(Variant::Standard, "4k3/8/8/8/8/8/8/R3K2b w - - 0 1", true);
  // Picking up the king and putting it back sends the cancel lines but no move line, and it is
  // still white's turn for the rook. The square a8 is empty, so no remove line is expected.
  enter("e1");
  enter("e1");  // put back
  enter("a1");
  enter("a8");
  EXPECT_EQ(received(),
            "send play|select.ogg\nsend speak|Friend has picked up the king at e1.\n"
            "send play|cancel.ogg\nsend speak|Friend canceled the move.\n"
            "send play|select.ogg\nsend speak|Friend has picked up the rook at a1.\n"
            "send speak|rook at a1 to a8.\nsend play|select.ogg\nsend move|a1|a8\n");
}

TEST_F(Loopback, AtomicCapture) {
  start(Variant::Atomic, "4k3/8/8/8/2n5/1n6/2P5/4K2R w - - 0 1", true);  // the pawn on c2 survives
  // The rook is put straight on the board, in addition to the position's pieces, before the first
  // Enter.
  g.board.set_piece_at(parse_square("a2"), make_piece(WHITE, ROOK));
  enter("a2");
  enter("b2");  // quiet, to see a rook move first
  // No black move is played here, so the turn is handed back by hand to let the same rook move
  // again.
  g.board.set_side_to_move(WHITE);
  enter("b2");
  enter("b3");
  // The blast around b3 takes the knight on c4 (3 * 8 + 2 = 26) but spares the pawn on c2, as
  // pawns next to an atomic capture survive. Square 17 (b3) is removed twice: first the captured
  // knight, then, after the move line has brought it there, the capturing rook.
  EXPECT_EQ(received(),
            "send play|select.ogg\nsend speak|Friend has picked up the rook at a2.\n"
            "send speak|rook at a2 to b2.\nsend play|select.ogg\nsend move|a2|b2\n"
            "send play|select.ogg\nsend speak|Friend has picked up the rook at b2.\n"
            "send speak|rook at b2 to b3.\nsend play|select.ogg\n"
            "send speak|knight captured!\nsend play|capture2.ogg\nsend remove|17\n"
            "send speak|The black knight at c4 has been destroyed!\nsend play|capture.ogg\nsend remove|26\n"
            "send move|b2|b3\n"
            "send speak|The white rook at b3 has been destroyed!\nsend play|capture.ogg\nsend remove|17\n");
}

// Plays four separate games over one link, so the expected text is their lines in order.
TEST_F(Loopback, CastlingPromotionDropAndAWin) {
  start(Variant::Standard, "r3k3/8/8/8/8/8/8/4K2R w K - 0 1", true);
  enter("e1");
  // Castling is entered by choosing the king and then its own rook, yet the line sent names the
  // king's real target, g1.
  enter("h1");
  start(Variant::Standard, "k7/4P3/8/8/8/8/7p/7K w - - 0 1", true);
  enter("e7");
  // The friend first gets the plain pawn move, then a remove for e8 (7 * 8 + 4 = 60) and a set
  // with file 4, rank 7 and the new piece.
  enter("e8", KNIGHT);
  start(Variant::Crazyhouse, "4k3/8/8/8/8/8/8/4K3[B] w - - 0 1", true);
  g.x = 3, g.y = 3;
  LiveEffects live;
  // The piece passed in is black, as it was when captured, but it goes down as white's: the line
  // ends in a capital B. A placement sends set and no move line.
  drop_piece(g, make_piece(BLACK, BISHOP), live);
  start(Variant::Standard, "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", true);
  enter("a1");
  // Mate on the back rank: the friend is sent the losing sound, and the closing "quit" goes
  // without the "send" prefix because it is meant for the server itself.
  enter("a8");
  EXPECT_EQ(received(),
            "send play|select.ogg\nsend speak|Friend has picked up the king at e1.\n"
            "send speak|king at e1 to g1.\nsend play|select.ogg\nsend move|e1|g1\n"
            "send play|select.ogg\nsend speak|Friend has picked up the pawn at e7.\n"
            "send speak|pawn at e7 to e8.\nsend play|select.ogg\nsend move|e7|e8\n"
            "send play|promotion.ogg\nsend speak|The pawn at e8 has been promoted to a knight.\n"
            "send remove|60\nsend set|4|7|N\n"
            "send speak|Friend places a bishop at 3, 3.\nsend set|3|3|B\n"
            "send play|select.ogg\nsend speak|Friend has picked up the rook at a1.\n"
            "send speak|rook at a1 to a8.\nsend play|select.ogg\nsend move|a1|a8\n"
            "send speak|Checkmate!\nsend play|lose.ogg\nquit\n");
}

TEST_F(Loopback, AFailedConnectionLosesNothingOnTheBoard) {
  start(Variant::Standard, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", true);
  // Closes the listening socket as well as the accepted one, so nothing is left at the other end.
  // A first send after this may still seem to succeed, hence the repeated tries, which stop once
  // white's move is made.
  server.close();
  acceptor.close();
  // Sends now fail (at once or after the peer's reset): the move is made all the same.
  for (int i = 0; i < 3 && g.board.side_to_move() == WHITE; ++i) {
    enter("e2");
    enter("e4");
  }
  EXPECT_EQ(g.board.piece_at(parse_square("e4")), make_piece(WHITE, PAWN));
  // A single entry shows that the move was recorded once, however many tries it took.
  EXPECT_EQ(g.move_stack, std::vector<std::string>{"white pawn from e2 to e4"});
}
