#include "game/opponent/draw_offer.h"

#include <cstdint>
#include <cstdlib>

#include "tables/search.h"
#include "tables/tables.h"

namespace game {

namespace {

// Deep enough to see a piece hanging one move ahead, shallow enough to stay
// within a few milliseconds in every variant.
constexpr int SCORE_DEPTH = 4;
// A cap for the rare position that branches wildly (crazyhouse pockets full).
constexpr std::uint64_t SCORE_NODES = 60'000;

}  // namespace

DrawAnswer answer_draw_offer(const chess::Board& board, std::optional<EngineScore> score_for_computer) {
  if (board.position().fullmove_number() < FIRST_DRAW_MOVE) return DrawAnswer::Declined;
  if (!score_for_computer || score_for_computer->kind == EngineScore::Kind::Mate) return DrawAnswer::Declined;
  return std::abs(score_for_computer->value) <= DRAW_MARGIN_CP ? DrawAnswer::Accepted : DrawAnswer::Declined;
}

std::optional<EngineScore> builtin_score(const chess::Board& board, chess::Color computer) {
  if (board.outcome().over() || board.legal_move_count() == 0) return std::nullopt;
  tables::SearchLimits limits;
  limits.max_depth = SCORE_DEPTH;
  limits.max_nodes = SCORE_NODES;
  tables::Searcher searcher(1);
  const tables::SearchReport report = searcher.run(board.position(), limits, tables::history_keys(board));
  EngineScore score = tables::is_mate_score(report.score)
                          ? EngineScore{EngineScore::Kind::Mate, tables::moves_to_mate(report.score)}
                          : EngineScore{EngineScore::Kind::Centipawns, report.score};
  return board.side_to_move() == computer ? score : score.for_other_side();
}

}  // namespace game
