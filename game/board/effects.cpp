/*
 * Hands each effect on to the shell; the game:: prefix makes speak and play reach the free
 * functions, not themselves.
 */
#include "game/board/effects.h"

#include "game/shell/sound.h"
#include "game/shell/speech.h"
#include "game/shell/state.h"

namespace game {

void LiveEffects::speak(const std::string& text) { game::speak(text); }

void LiveEffects::play(const std::string& cue) { game::play(cue); }

void LiveEffects::send(const std::string& line) {
  if (g.socket) g.socket->send(line);
}

}  // namespace game
