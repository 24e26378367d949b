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
  s.clock.reset();
  if (game.time_control)
    s.clock = std::make_unique<clock::ClockInPlay>(*game.time_control, *s.time_source, s.player_colour());
}

}  // namespace game
