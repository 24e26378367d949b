/*
 * Formats search results as UCI lines without the closing line break, which the caller adds.
 */
#include "engine/search_output.h"

#include "chess/uci.h"

namespace engine {

std::string info_line(const chess::Position& root, const tables::SearchReport& report) {
  std::string line = "info depth " + std::to_string(report.depth);
  if (tables::is_mate_score(report.score))
    line += " score mate " + std::to_string(tables::moves_to_mate(report.score));
  else
    line += " score cp " + std::to_string(report.score);
  // A search shorter than a millisecond would divide by zero, so only the speed uses this raised
  // value.
  const std::int64_t ms = std::max<std::int64_t>(report.time_ms, 1);
  line += " nodes " + std::to_string(report.nodes) + " nps " + std::to_string(report.nodes * 1000 / std::uint64_t(ms)) +
          " time " + std::to_string(report.time_ms);
  if (!report.pv.empty()) {
    line += " pv";
    // How a move is written depends on the position before it, so the line is played out on a
    // copy.
    chess::Position walk = root;
    for (chess::Move m : report.pv) {
      line += ' ' + chess::move_to_uci(walk, m);
      walk.play(m);
    }
  }
  return line;
}

std::string bestmove_line(const chess::Position& root, chess::Move best) {
  return "bestmove " + (best.is_null() ? std::string("0000") : chess::move_to_uci(root, best));
}

}  // namespace engine
