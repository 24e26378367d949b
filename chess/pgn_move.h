// A move of a game record in SAN, read strictly as programs write it (the
// reader of typed moves in chess/san.h is the lenient one, for players).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "chess/position.h"

namespace chess::pgn {

// The one legal move the text names. Accepted: piece letters in upper case,
// "x" exactly on captures (en passant too), "=Q" on every promotion, castling
// as O-O or O-O-O (0-0 too), drops as "N@f3", "P@e4" or "@e4", and "+", "#",
// "!" and "?" after the move (not checked: programs mark a variant's checks
// and wins differently). More origin than needed is allowed; too little, a
// move not legal here, or any other text gives nothing and the reason in *why.
std::optional<Move> read_recorded_move(const Position& pos, std::string_view text, std::string* why = nullptr);

}  // namespace chess::pgn
