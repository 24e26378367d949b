// Any text typed as a move, in a position reached by moves the bytes choose,
// in any variant. Whatever is read as a move must be legal, each choice of an
// ambiguous move too; a drop must name a square and a piece that can be
// dropped. And a legal move the bytes choose, written in SAN, must read back
// as that same move.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "chess/board.h"
#include "chess/san.h"

using namespace chess;

namespace {

[[noreturn]] void failure(const char* what, const Position& pos, const std::string& text) {
  std::fprintf(stderr, "%s: '%s' in %s\n", what, text.c_str(), pos.fen().c_str());
  std::abort();
}

void check_reading(const Position& pos, const std::string& text) {
  const TypedMove t = read_typed_move(pos, text);
  switch (t.kind) {
    case TypedMove::Played:
      if (!is_legal(pos, t.move)) failure("an illegal move was read", pos, text);
      if (t.promotion_open && t.move.promotion_type() != QUEEN) failure("an open promotion is not a queen", pos, text);
      break;
    case TypedMove::Ambiguous: {
      std::set<Square> origins;
      for (Move m : t.choices) {
        if (!is_legal(pos, m)) failure("an illegal choice was offered", pos, text);
        origins.insert(m.from());
      }
      if (t.choices.size() < 2 || origins.size() != t.choices.size())
        failure("a question without two origins", pos, text);
      break;
    }
    case TypedMove::Drop:
      if (!is_square(t.to) || t.drop_type < PAWN || t.drop_type > QUEEN) failure("a drop of nothing", pos, text);
      break;
    case TypedMove::Refused:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const Variant variant = Variant(data[0] % VARIANT_NB);
  const bool chess960 = (data[0] & 0x80) && variant == Variant::Standard;
  Position pos = chess960 ? Position::chess960(data[1] * 4 % 960) : Position::start(variant);
  // The bytes up to the first zero choose the moves of the game so far.
  size_t i = 2;
  for (; i < size && data[i] != 0; ++i) {
    MoveList moves;
    generate_legal_moves(pos, moves);
    if (moves.empty()) break;
    pos.play(moves[data[i] % moves.size()]);
  }
  const std::string text(reinterpret_cast<const char*>(data) + std::min(i + 1, size), size - std::min(i + 1, size));
  check_reading(pos, text);

  MoveList moves;
  generate_legal_moves(pos, moves);
  if (moves.empty()) return 0;
  const Move m = moves[data[1] % moves.size()];
  const std::string san = to_san(pos, m);
  const TypedMove back = read_typed_move(pos, san);
  const bool same = m.is_drop() ? back.kind == TypedMove::Drop && Move::drop(back.drop_type, back.to) == m
                                : back.kind == TypedMove::Played && back.move == m && !back.promotion_open;
  if (!same) failure("SAN does not read back as its move", pos, san);
  return 0;
}
