// Everything of a game a turn can change, as one text, so that a failed
// comparison shows the field that differs: for tests that take turns back.
#pragma once

#include <sstream>
#include <string>

#include "game/board/announcements.h"
#include "game/shell/state.h"

// The board is seen through its position, its history, the run an engine is
// told and its repetition count.
inline std::string game_text(const game::SharedState& s) {
  using namespace game;
  using namespace chess;
  std::ostringstream t;
  const Board& b = s.board;
  t << "fen " << b.fen() << "\nsetup " << b.setup_position().fen() << "\nhistory";
  for (Move m : b.move_stack()) t << ' ' << m.from() << '-' << m.to() << '/' << int(m.kind());
  t << "\nsince setup " << b.moves_since_setup().size() << "\nrepeated " << b.is_repetition(2) << b.is_repetition(3)
    << "\nentries";
  for (const std::string& e : s.move_stack) t << " [" << e << ']';
  t << "\nrecords";
  for (const MoveRecord& r : s.move_records)
    t << " [" << r.d.move.from() << '-' << r.d.move.to() << ' ' << r.placement << r.check << r.mate << r.from_needed
      << ' ' << r.number << ' ' << sentences_phrase(r, SquareLetters::Plain) << ']';
  t << "\nloaded " << s.loaded_entries << "\npieces";
  for (Piece p : s.pieces) t << ' ' << piece_letter(p);
  t << "\naipieces";
  for (Piece p : s.aipieces) t << ' ' << piece_letter(p);
  t << "\ndropped " << s.droppedpiece << "\nlastmove " << s.lastmove[0] << ',' << s.lastmove[1] << "\nsource "
    << s.source.has_value();
  return t.str();
}
