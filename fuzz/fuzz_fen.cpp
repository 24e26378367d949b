// Any text as a FEN of any variant, read strictly or leniently: parsing must
// fail cleanly or give a consistent position that writes back, reads again,
// and plays every legal move.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "chess/movegen.h"
#include "chess/position.h"
#include "chess/uci.h"

using namespace chess;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const Variant variant = Variant(data[0] % VARIANT_NB);
  const bool chess960 = data[0] & 0x80;
  const FenMode mode = (data[0] & 0x40) ? FenMode::Lenient : FenMode::Strict;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string error;
  auto pos = Position::from_fen(text, variant, chess960, &error, mode);
  if (!pos) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (!pos->is_consistent()) std::abort();
  const std::string fen = pos->fen();
  auto again = Position::from_fen(fen, variant, chess960, &error, mode);
  if (!again || again->fen() != fen) std::abort();
  MoveList list;
  generate_legal_moves(*pos, list);
  for (Move m : list) {
    Move parsed;
    if (parse_uci_move(*pos, move_to_uci(*pos, m), parsed) != MoveParse::Ok || parsed != m) std::abort();
    Position next = *pos;
    next.play(m);
    if (!next.is_consistent()) std::abort();
    perft(next, 1);
  }
  return 0;
}
