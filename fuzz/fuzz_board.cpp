// Any sequence of edits and moves, as a game's code and a peer on the wire can
// make them: unchecked moves, pieces set and removed, legal moves, take-backs.
// The board may end up in states no FEN would be accepted for (no king, two
// kings, pawns on the back rank); every query must still work.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "chess/board.h"
#include "chess/uci.h"

using namespace chess;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const Variant variant = Variant(data[0] % VARIANT_NB);
  Board board = (data[0] & 0x80) && variant == Variant::Standard ? Board::chess960(data[0] % 960) : Board(variant);
  for (size_t i = 1; i + 2 < size && board.move_stack().size() < 200; i += 3) {
    const std::uint8_t op = data[i], a = data[i + 1], b = data[i + 2];
    switch (op % 6) {
      case 0: board.push_unchecked(Move(std::uint16_t(a | (b << 8)))); break;
      case 1: board.set_piece_at(a % 64, Piece(b % 16), b & 0x80); break;
      case 2: board.remove_piece_at(a % 64); break;
      case 3: {
        MoveList list = board.legal_moves();
        if (!list.empty()) board.push(list[a % list.size()]);
        break;
      }
      case 4: board.pop(); break;
      case 5: {
        std::string text{char('a' + a % 9), char('1' + a / 9 % 9), char('a' + b % 9), char('1' + b / 9 % 9)};
        Move m;
        if (parse_uci_move_unchecked(board.position(), text, m) == MoveParse::Ok) board.push_unchecked(m);
        break;
      }
    }
    MoveList list = board.legal_moves();
    for (Move m : list) {
      std::string text = board.uci(m);
      Move back;
      if (parse_uci_move(board.position(), text, back) != MoveParse::Ok) std::abort();
    }
    board.outcome();
    board.fen();
    board.is_checkmate();
    board.attackers(WHITE, a % 64);
  }
  return 0;
}
