/*
 * Defines the shared state, which starts out holding the version string fixed at compile time.
 */
#include "game/shell/state.h"

namespace game {

#ifndef VELKARO_VERSION
#define VELKARO_VERSION "dev"
#endif

EngineRecord builtin_engine() { return {"standard", "not set", 2, ""}; }

SharedState g = [] {
  SharedState s;
  s.version = VELKARO_VERSION;
  return s;
}();

}  // namespace game
