// The launcher: starts the game module inside a guard and, when the start
// fails, offers to send an error report.
#pragma once

#include <functional>

#include "game/shell/services.h"

namespace game {
void start();
}  // namespace game

namespace launcher {

// Opens the speech and audio outputs (and whatever else the platform gives
// the game) before the game starts; throws when one is missing. The real one
// is game::open_platform.
using PlatformOpener = std::function<game::PlatformServices()>;

// The game itself, started once the platform is in place: game::start, or a
// stand-in in tests of the guard.
using GameStart = std::function<void()>;

// Runs the whole game; returns the process exit code (1 after a failure).
// The services are installed before the game starts and released, in their
// fixed order, before this returns.
int run(const PlatformOpener& open_platform, const GameStart& start_game = game::start);

// The question put to the player after a failure.
extern const char* const REPORT_QUESTION;

}  // namespace launcher
