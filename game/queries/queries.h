// What the board's questions answer: who attacks a square, where the next
// piece is, which moves a piece has, what the opponent last did. Plain logic
// over a position and the cursor; the window's commands only speak the texts
// and move the cursor.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "chess/board.h"
#include "game/board/move_record.h"
#include "game/shell/options.h"

namespace game::queries {

// One utterance per piece of colour `by` attacking `square`, in ascending
// square order ("The knight attacks from f6."), or "No one is attacking here."
// Squares are said as `letters` asks, here and below.
std::vector<std::string> attack_texts(const chess::Board& board, chess::Color by, chess::Square square,
                                      SquareLetters letters = SquareLetters::Plain);

// Where a jump takes the cursor, and what is said before it moves there.
struct Jump {
  std::optional<chess::Square> target;  // none: nothing to go to, the cursor stays
  std::string notice;                   // empty when the jump is silent
};

// The next piece, of either colour, whose FEN letter is `letter` once
// lower-cased, in ascending square order; the first one when the cursor is
// not on such a piece, wrapping past the last without a word.
Jump next_of_type(const chess::Board& board, chess::Square cursor, char letter);

// Every piece on the board: white then black, each by type (king, queen,
// rook, knight, bishop, pawn), each type in ascending square order.
std::vector<chess::Square> piece_list(const chess::Board& board);

// The item after (next_piece) or before (previous_piece) the cursor's in the
// piece list; from a square not in the list, the first or the last item.
// Going round the end says so.
Jump next_piece(const chess::Board& board, chess::Square cursor);
Jump previous_piece(const chess::Board& board, chess::Square cursor);

// The legal moves of the player's piece on `square`, one line each in the
// order the rules library yields them, then their total; or the one reason
// there are none to tell (not the player's turn, no piece, not theirs).
std::vector<std::string> legal_move_texts(const chess::Board& board, chess::Square square, chess::Color player,
                                          SquareLetters letters = SquareLetters::Plain);

// The opponent's last move as g.lastmove holds it ({0, 0}: none yet).
std::string last_move_text(const std::array<int, 2>& lastmove, SquareLetters letters = SquareLetters::Plain);
// In short algebraic, the opponent's last move from its record: "The opposite
// side last played knight f3."; nothing in the game's own sentences, or when
// no move of the opponent has a record (L then says it as above).
std::optional<std::string> last_move_in_style(const std::vector<MoveRecord>& records, chess::Color opponent,
                                              const GameOptions& options);

// What the repeat command says: the last stored utterance, if any.
std::string repeat_text(const std::optional<std::string>& lastsaid);

}  // namespace game::queries
