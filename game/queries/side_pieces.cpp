/*
 * Turns one side's pieces into a sentence, grouped by type, with a second sentence for the hand in
 * variants that have drops. side_pieces_texts collects the squares of a type, square_items
 * shortens them into ranges, and spoken_list joins the result. count_word and spoken_list are also
 * used for the sentences about attacked pieces.
 */
#include "game/queries/side_pieces.h"

#include "chess/variant_rules.h"
#include "game/board/square_text.h"

namespace game::queries {

namespace {

constexpr chess::PieceType READING_ORDER[] = {chess::KING,   chess::QUEEN,  chess::ROOK,
                                              chess::BISHOP, chess::KNIGHT, chess::PAWN};

// The squares, with runs of three or more neighbours on a rank as "a2 to h2";
// `ranged` tells whether any run was joined.
std::vector<std::string> square_items(const std::vector<chess::Square>& squares, bool& ranged) {
  // Relies on `squares` being in ascending order, since a run is found by comparing each square
  // with the one after it.
  std::vector<std::string> items;
  ranged = false;
  for (std::size_t i = 0; i < squares.size();) {
    std::size_t end = i;  // the last square of the run starting at i
    // The rank test is needed because numbering runs on from one rank to the next: h1 and a2 are
    // consecutive numbers but not neighbours.
    while (end + 1 < squares.size() && squares[end + 1] == squares[end] + 1 &&
           chess::rank_of(squares[end + 1]) == chess::rank_of(squares[i]))
      ++end;
    // A difference of 2 means three squares, as with a2, b2, c2. For a pair, the first square goes
    // out alone and the second starts a run of its own on the next pass.
    if (end - i >= 2) {
      items.push_back(chess::square_name(squares[i]) + " to " + chess::square_name(squares[end]));
      ranged = true;
      i = end + 1;
    } else {
      items.push_back(chess::square_name(squares[i]));
      ++i;
    }
  }
  return items;
}

std::string plural(const std::string& name) { return name + "s"; }

std::string hand_text(const chess::Board& board, chess::Color side) {
  std::vector<std::string> held;
  for (chess::PieceType t : READING_ORDER) {
    const int n = board.position().pocket_count(side, t);
    if (n == 0) continue;
    const std::string name = chess::piece_type_name(t);
    // count_word gives "a" for 1, which is why the singular name follows it: "a knight", but "two
    // pawns".
    held.push_back(count_word(n) + " " + (n == 1 ? name : plural(name)));
  }
  return "In hand: " + (held.empty() ? std::string("nothing") : spoken_list(held)) + ".";
}

}  // namespace

std::string count_word(int n) {
  static const char* const WORDS[] = {"no",     "a",        "two",      "three",   "four",   "five",
                                      "six",    "seven",    "eight",    "nine",    "ten",    "eleven",
                                      "twelve", "thirteen", "fourteen", "fifteen", "sixteen"};
  // The table covers 0 to 16; 17 becomes "17", and a negative number also goes to digits instead
  // of indexing before the table.
  return n >= 0 && n < int(std::size(WORDS)) ? WORDS[n] : std::to_string(n);
}

std::string spoken_list(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // For three items, i = 1 adds a comma and i = 2, the last, adds " and ". With two items the
    // first join is already the last, so no comma appears.
    if (i > 0) out += i + 1 == items.size() ? " and " : ", ";
    out += items[i];
  }
  return out;
}

std::vector<std::string> side_pieces_texts(const chess::Board& board, chess::Color side) {
  std::vector<std::string> types;
  for (chess::PieceType t : READING_ORDER) {
    const std::vector<chess::Square> squares = chess::squares_of(board.pieces(side, t));
    if (squares.empty()) continue;
    bool ranged = false;
    const std::string list = spoken_list(square_items(squares, ranged));
    const std::string name = chess::piece_type_name(t);
    // A range hides how many squares it covers, so the count is spoken with it: pawns on a2, b2,
    // c2 and e4 give "4 pawns: a2 to c2 and e4".
    if (squares.size() == 1)
      types.push_back(name + " " + list);
    else if (ranged)
      types.push_back(std::to_string(squares.size()) + " " + plural(name) + ": " + list);
    else
      types.push_back(plural(name) + " " + list);
  }
  std::string colour = colour_word(side);
  // This arithmetic holds for a lower-case ASCII first letter, so colour_word must go on returning
  // one.
  colour[0] = char(colour[0] - 'a' + 'A');
  std::vector<std::string> texts;
  if (types.empty()) {
    texts.push_back(colour + " has no pieces.");
  } else {
    std::string text = colour + ": ";
    for (std::size_t i = 0; i < types.size(); ++i) text += (i ? "; " : "") + types[i];
    texts.push_back(text + ".");
  }
  // Added whether or not the side has pieces on the board, as a hand can be held without them.
  if (chess::rules::has_drops(board.variant())) texts.push_back(hand_text(board, side));
  return texts;
}

}  // namespace game::queries
