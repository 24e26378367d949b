#include "game/opponent/engine_opponent.h"

namespace game {

std::unique_ptr<Opponent> start_engine_opponent(const EngineRecord&, const chess::Board&, std::string* failure) {
  if (failure) *failure = "Unable to load engine.";
  return nullptr;
}

}  // namespace game
