#include "game/shell/game_start.h"

namespace game {

DropRule drop_rule_for(std::string_view tag, DropRule chosen) {
  return tag_keeps_pockets(tag) ? chosen : DropRule::Placement;
}

void start_game(SharedState& s, NewGame game) {
  s.drop_rule = drop_rule_for(game.tag, game.drops);
  s.mode = std::move(game.mode);
  s.wantturn = game.plays_white;
  s.gamemode = std::move(game.tag);
  s.board = std::move(game.board);
  s.game_start = s.board.move_stack().empty() ? s.board.position() : s.board.position_before(0);
  s.loaded_tags.clear();
  s.finished.reset();
  s.source.reset();
  s.move_stack.clear();
  s.move_records.clear();
  s.loaded_entries = 0;
  // Pieces captured in an earlier game are not the new game's to drop: the
  // lists start as empty as the new position's pockets.
  s.pieces.clear();
  s.aipieces.clear();
  s.droppedpiece = 0;
  s.lastmove = {0, 0};
  s.turn_starts.clear();  // nothing of the game before can be taken back
  s.looking_at.reset();   // nor looked at
  s.analysis.reset();     // nor reviewed
  s.hints_at.clear();
  s.clock.reset();
  if (game.time_control) {
    s.clock = std::make_unique<clock::ClockInPlay>(*game.time_control, *s.time_source, s.player_colour());
    // Online the friend's fall is claimed only once its game has shown it
    // keeps a clock (friend_clock): an older one has none.
    if (s.mode == "online") s.clock->set_opponent_grace(std::nullopt);
  }
}

}  // namespace game
