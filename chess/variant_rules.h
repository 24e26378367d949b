// Per-variant facts the position, move generator and FEN code switch on.
#pragma once

#include "chess/bitboard.h"
#include "chess/types.h"

namespace chess::rules {

// Whether a king may never be left attacked (false in suicide, where the king is an ordinary piece).
constexpr bool king_is_royal(Variant v) { return v != Variant::Suicide; }
constexpr bool has_castling(Variant v) { return v != Variant::Suicide && v != Variant::RacingKings; }
constexpr bool has_drops(Variant v) { return v == Variant::Crazyhouse; }
constexpr bool can_promote_to_king(Variant v) { return v == Variant::Suicide; }

// Ranks from which a pawn of colour c may advance two squares.
constexpr Bitboard double_step_ranks(Variant v, Color c) {
  if (c == WHITE) return v == Variant::Horde ? rank_bb(0) | rank_bb(1) : rank_bb(1);
  return rank_bb(6);
}

const char* start_fen(Variant v);

}  // namespace chess::rules
