// How test failures show an engine record.
#pragma once

#include <ostream>

#include "game/shell/state.h"

namespace game {

inline void PrintTo(const EngineRecord& r, std::ostream* os) {
  *os << "[" << r.name << ", " << r.skill << ", " << r.depth << ", " << r.path << "]";
}

}  // namespace game
