// Moves as UCI text: "e2e4", "e7e8q", drops "N@f3", the null move "0000".
// Castling is written as the king moving two squares in standard chess and as
// the king moving onto its own rook in Chess960.
#pragma once

#include <string>
#include <string_view>

#include "chess/position.h"

namespace chess {

std::string move_to_uci(const Position& pos, Move m);

enum class MoveParse { Ok, Malformed, Illegal };

// Reads a move for the side to move. Ok: `out` is the legal move. Malformed:
// the text is no move at all. Illegal: a well-formed move the position does
// not allow. The null move "0000" reads as Ok with the null move; whether
// it may be played is the caller's business.
MoveParse parse_uci_move(const Position& pos, std::string_view text, Move& out, std::string* why = nullptr);

// Reads a move as a peer may send it, without asking whether it is legal:
// only the form and that a piece stands on the origin are checked. Castling,
// en passant and promotions are recognised from the position; a pawn sent to
// the last rank without a promotion letter stays a pawn.
MoveParse parse_uci_move_unchecked(const Position& pos, std::string_view text, Move& out, std::string* why = nullptr);

}  // namespace chess
