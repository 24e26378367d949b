// Any text as a position a saved game may hold (the FEN read leniently, so
// pawns on the first or last rank, missing or extra kings, a side not to move
// in check): the built-in opponent must evaluate it and search it a little
// without reading outside the board or any table, and answer within bounds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "chess/board.h"
#include "tables/search.h"
#include "tables/tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const chess::Variant variant = chess::Variant(data[0] % chess::VARIANT_NB);
  const bool chess960 = (data[0] & 0x80) && variant == chess::Variant::Standard;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  auto board = chess::Board::from_fen(text, variant, chess960, nullptr, chess::FenMode::Lenient);
  if (!board) return 0;

  const int plain = tables::evaluate(board->position());
  if (plain < -tables::SCORE_EVAL_LIMIT || plain > tables::SCORE_EVAL_LIMIT) std::abort();
  const int scored = tables::evaluate_board(*board);
  if (scored < -tables::SCORE_WIN || scored > tables::SCORE_WIN) std::abort();

  // A small table, cleared for every input, so that each run stands alone.
  static tables::Searcher searcher(1);
  searcher.new_game();
  tables::SearchLimits limits;
  limits.max_depth = 2;
  limits.max_nodes = 4000;
  const tables::SearchReport report = searcher.run(board->position(), limits, tables::history_keys(*board));
  if (board->legal_move_count() > 0 ? !board->is_legal(report.best) : !report.best.is_null()) std::abort();
  return 0;
}
