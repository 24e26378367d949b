/*
 * Answers questions about a position and a cursor square with finished sentences or a Jump,
 * without speaking or moving anything itself. The piece jumps build a list of squares, find the
 * cursor in it with place_of and step from there, so no place is kept between calls: the cursor
 * itself says where the player is. The last-move answers work from stored move data instead of the
 * board. Where there is nothing to report a sentence says so, except that last_move_in_style
 * returns nullopt and leaves the wording to its caller.
 */
#include "game/queries/queries.h"

#include <algorithm>
#include <cctype>

#include "game/board/announcements.h"
#include "game/board/square_text.h"

namespace game::queries {

namespace {

constexpr const char* NOTHING_TO_FIND = "There are none.";

// The order in which the piece list names each colour's pieces.
constexpr chess::PieceType LIST_ORDER[] = {chess::KING,   chess::QUEEN,  chess::ROOK,
                                           chess::KNIGHT, chess::BISHOP, chess::PAWN};

// The place of `square` in `list`, or -1 when it is not there.
int place_of(const std::vector<chess::Square>& list, chess::Square square) {
  auto it = std::find(list.begin(), list.end(), square);
  return it == list.end() ? -1 : int(it - list.begin());
}

}  // namespace

std::vector<std::string> attack_texts(const chess::Board& board, chess::Color by, chess::Square square,
                                      SquareLetters letters) {
  std::vector<std::string> texts;
  for (chess::Square from : chess::squares_of(board.attackers_to(square, by))) {
    const char* name = chess::piece_type_name(chess::type_of(board.piece_at(from)));
    // `name` is a C string, so the chain has to start from a std::string: a literal and a pointer
    // cannot be added.
    texts.push_back(std::string("The ") + name + " attacks from " + spoken_square(from, letters) + ".");
  }
  if (texts.empty()) texts.push_back("No one is attacking here.");
  return texts;
}

Jump next_of_type(const chess::Board& board, chess::Square cursor, char letter) {
  const chess::Piece wanted = chess::piece_from_letter(char(std::tolower(static_cast<unsigned char>(letter))));
  std::vector<chess::Square> found;
  // A letter that names no piece leaves `found` empty and ends in the same notice as a type
  // missing from the board. Comparing types, not pieces, lets one letter match both colours.
  if (wanted != chess::NO_PIECE)
    for (chess::Square s = 0; s < 64; ++s)
      if (chess::type_of(board.piece_at(s)) == chess::type_of(wanted)) found.push_back(s);
  // Also guards the remainder below, which would divide by zero on an empty list. With matches on
  // squares 8 and 48 and the cursor on 48, (1 + 1) % 2 = 0 leads back to 8; a lone match under the
  // cursor is its own next.
  if (found.empty()) return {std::nullopt, NOTHING_TO_FIND};
  // Off the list counts as just before its first item.
  const int next = (place_of(found, cursor) + 1) % int(found.size());
  return {found[next], ""};
}

// A square holds at most one piece, so none is listed twice and place_of has a single answer for
// the cursor.
std::vector<chess::Square> piece_list(const chess::Board& board) {
  std::vector<chess::Square> list;
  for (chess::Color colour : {chess::WHITE, chess::BLACK})
    for (chess::PieceType type : LIST_ORDER)
      for (chess::Square s : chess::squares_of(board.pieces(colour, type))) list.push_back(s);
  return list;
}

Jump next_piece(const chess::Board& board, chess::Square cursor) {
  const std::vector<chess::Square> list = piece_list(board);
  // Must come before the wrap test: on an empty list the place and size - 1 are both -1, and
  // front() would then be called with no item there.
  if (list.empty()) return {std::nullopt, NOTHING_TO_FIND};
  const int here = place_of(list, cursor);
  if (here == int(list.size()) - 1) return {list.front(), "Wrapping to first item in list."};
  return {list[here + 1], ""};  // from off the list (-1), the first item
}

Jump previous_piece(const chess::Board& board, chess::Square cursor) {
  const std::vector<chess::Square> list = piece_list(board);
  if (list.empty()) return {std::nullopt, NOTHING_TO_FIND};
  const int here = place_of(list, cursor);
  // Off the list has to be caught before the last line, where -1 would become index -2.
  if (here == -1) return {list.back(), ""};
  if (here == 0) return {list.back(), "Wrapping to end of list."};
  return {list[here - 1], ""};
}

std::vector<std::string> legal_move_texts(const chess::Board& board, chess::Square square, chess::Color player,
                                          SquareLetters letters) {
  // The rules list moves for the side to move, so without this test a player asking out of turn
  // would hear a total of 0 instead of the reason.
  if (board.side_to_move() != player) return {"It is not your turn."};
  const chess::Piece piece = board.piece_at(square);
  if (piece == chess::NO_PIECE) return {"There is no piece here."};
  if (chess::color_of(piece) != player) return {"This is not your piece."};

  std::vector<std::string> texts;
  for (chess::Move m : board.legal_moves()) {
    if (m.from() != square) continue;
    // Castling is stored as the king taking its own rook; the player hears
    // where the king lands.
    const std::optional<chess::MoveDescription> what = board.describe(m);
    const chess::Square to = what ? what->to : m.to();
    texts.push_back("From " + spoken_square(square, letters) + " to " + spoken_square(to, letters) + ".");
  }
  // Taken before the total's own line is added, so it counts moves alone. A piece that cannot move
  // gives just "Total legal moves: 0."
  const std::size_t count = texts.size();
  texts.push_back("Total legal moves: " + std::to_string(count) + ".");
  return texts;
}

std::string last_move_text(const std::array<int, 2>& lastmove, SquareLetters letters) {
  // Tested before the range check because 0 is itself a valid square: {0, 0} would pass there and
  // be read as a move from a square to itself.
  if (lastmove[0] == 0 && lastmove[1] == 0) return "The opposite side has yet to move.";
  // A move from the wire is not trusted to name real squares.
  if (!chess::is_square(lastmove[0]) || !chess::is_square(lastmove[1]))
    return "The opposite side's last move is not known.";
  return "The opposite side last moved from " + spoken_square(lastmove[0], letters) + " to " +
         spoken_square(lastmove[1], letters) + ".";
}

std::optional<std::string> last_move_in_style(const std::vector<MoveRecord>& records, chess::Color opponent,
                                              const GameOptions& options) {
  if (options.move_style != MoveStyle::ShortAlgebraic) return std::nullopt;
  // Newest first, so the player's own later moves and any placements are stepped over until the
  // opponent's latest move turns up.
  for (auto r = records.rbegin(); r != records.rend(); ++r)
    if (r->d.side == opponent && !r->placement)
      return "The opposite side last played " + short_algebraic_phrase(*r, options.square_letters) + ".";
  return std::nullopt;
}

std::string repeat_text(const std::optional<std::string>& lastsaid) {
  return lastsaid ? *lastsaid : "I've yet to say anything.";
}

}  // namespace game::queries
