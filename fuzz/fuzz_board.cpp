// Any sequence of edits and moves, as a game's code and a friend on the wire
// can make them: moves of any kind, legal or not, pieces put, taken and
// captured, drops, promotions, pockets, the turn, take-backs. After every step
// the board must be consistent, every move's description must say what the
// move did, and the position must save as FEN and load again (leniently).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "chess/board.h"
#include "chess/uci.h"
#include "tests/chess/move_replay.h"

using namespace chess;

namespace {

[[noreturn]] void failure(const char* what, const Board& board, const std::string& detail = {}) {
  std::fprintf(stderr, "%s: %s (%s)\n", what, board.fen().c_str(), detail.c_str());
  std::abort();
}

// Pushes a move and checks its description against what happened.
void push_described(Board& board, Move m) {
  const Position before = board.position();
  const auto description = board.describe(m);
  const bool pushed = board.push(m);
  if (pushed != description.has_value()) failure("describe and push disagree on playability", board);
  if (pushed &&
      testing_support::placement_after(before, *description) != testing_support::placement_of(board.position()))
    failure("the description does not match the move", board, board.uci(m));
  if (!pushed && board.fen() != before.fen()) failure("a refused move changed the board", board);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const Variant variant = Variant(data[0] % VARIANT_NB);
  const bool chess960 = (data[0] & 0x80) && variant == Variant::Standard;
  Board board = chess960 ? Board::chess960(data[0] % 960) : Board(variant);
  for (size_t i = 1; i + 2 < size && board.move_stack().size() < 200; i += 3) {
    const std::uint8_t op = data[i], a = data[i + 1], b = data[i + 2];
    const std::string fen_before = board.fen();
    switch (op % 12) {
      case 0:
        push_described(board, Move(std::uint16_t(a | (b << 8))));
        break;
      case 1: {
        const Piece p = Piece(b % 16);
        if (!board.set_piece_at(a % 64, p, b & 0x80) && board.fen() != fen_before)
          failure("a refused placement changed the board", board);
        if (p != NO_PIECE && !is_piece(p) && board.fen() != fen_before)
          failure("an impossible piece was placed", board);
        break;
      }
      case 2:
        board.remove_piece_at(a % 64);
        break;
      case 3: {
        MoveList list = board.legal_moves();
        if (!list.empty()) push_described(board, list[a % list.size()]);
        break;
      }
      case 4:
        board.pop();
        break;
      case 5: {
        std::string text{char('a' + a % 9), char('1' + a / 9 % 9), char('a' + b % 9), char('1' + b / 9 % 9)};
        Move m;
        if (parse_uci_move_unchecked(board.position(), text, m) == MoveParse::Ok) push_described(board, m);
        break;
      }
      case 6:
        board.capture_at(a % 64);
        break;
      case 7:
        if (!board.drop_at(a % 64, Piece(b % 16)) && board.fen() != fen_before)
          failure("a refused drop changed the board", board);
        break;
      case 8:
        board.promote_at(a % 64, PieceType(b % 8));
        break;
      case 9:
        if (b & 1)
          board.add_to_pocket(Color(a & 1), PieceType(b / 2 % 8));
        else
          board.take_from_pocket(Color(a & 1), PieceType(b / 2 % 8));
        break;
      case 10:
        board.set_side_to_move(Color(a & 1));
        break;
      case 11: {
        // Every position the game can reach saves and loads again.
        std::string error;
        auto again = Board::from_fen(board.fen(), variant, chess960, &error, FenMode::Lenient);
        if (!again) failure("a reachable position does not load again", board, error);
        if (again->fen() != board.fen()) failure("FEN round trip changed the position", board, again->fen());
        break;
      }
    }
    std::string why;
    if (!board.is_consistent(&why)) failure("inconsistent board", board, why);
    MoveList list = board.legal_moves();
    for (Move m : list) {
      std::string text = board.uci(m);
      Move back;
      if (parse_uci_move(board.position(), text, back) != MoveParse::Ok)
        failure("a legal move does not read back", board, text);
    }
    board.outcome();
    board.is_checkmate();
    board.attackers_to(a % 64, WHITE);
  }
  return 0;
}
