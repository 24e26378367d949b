// Start positions of the variants and of Chess960.
#include "chess/position.h"
#include "chess/variant_rules.h"

namespace chess {

const char* rules::start_fen(Variant v) {
  switch (v) {
    case Variant::RacingKings:
      return "8/8/8/8/8/8/krbnNBRK/qrbnNBRQ w - - 0 1";
    case Variant::Horde:
      return "rnbqkbnr/pppppppp/8/1PP2PP1/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPP w kq - 0 1";
    case Variant::ThreeCheck:
      return "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 3+3 0 1";
    case Variant::Crazyhouse:
      return "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq - 0 1";
    case Variant::Suicide:
      return "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1";
    default:
      return "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
  }
}

Position Position::start(Variant v) { return *from_fen(rules::start_fen(v), v); }

Position Position::chess960(int number) {
  if (number < 0 || number > 959) number = 518;
  // The standard numbering: light bishop, dark bishop, queen, knights, then R K R.
  char rank[8] = {};
  int n = number;
  rank[(n % 4) * 2 + 1] = 'b';
  n /= 4;
  rank[(n % 4) * 2] = 'b';
  n /= 4;
  auto place_on_free = [&rank](int index, char piece) {
    for (int f = 0; f < 8; ++f)
      if (!rank[f] && index-- == 0) {
        rank[f] = piece;
        return;
      }
  };
  place_on_free(n % 6, 'q');
  n /= 6;
  static const int KNIGHTS[10][2] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
  // Place the second knight first so the first one's index still counts free squares.
  place_on_free(KNIGHTS[n][1], 'n');
  place_on_free(KNIGHTS[n][0], 'n');
  place_on_free(0, 'r');
  place_on_free(0, 'k');
  place_on_free(0, 'r');
  std::string black(rank, 8), white = black;
  for (char& c : white) c = char(c - 32);
  std::string fen = black + "/pppppppp/8/8/8/8/PPPPPPPP/" + white + " w KQkq - 0 1";
  return *from_fen(fen, Variant::Standard, true);
}

}  // namespace chess
