// The launcher: starts the game module inside a guard and, when the start
// fails, offers to send an error report.
#pragma once

#include <functional>

namespace launcher {

// Loads the speech output (and whatever else the platform needs) before the
// game starts; throws when one is missing.
using PlatformLoader = std::function<void()>;

// The real platform: speech through speech-dispatcher, with every utterance
// also appended to the file named by VELKARO_SPEECH_LOG when that is set.
void load_real_platform();

// Runs the whole game; returns the process exit code (1 after a failure).
int run(const PlatformLoader& load_platform);

// The question put to the player after a failure.
extern const char* const REPORT_QUESTION;

}  // namespace launcher
