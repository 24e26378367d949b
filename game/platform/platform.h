// This system's own services (see game/shell/services.h): the one place that
// knows which speech, audio and folder code the operating system gets.
#pragma once

#include "game/shell/services.h"

namespace game {

// Opens the speech output (speech-dispatcher on Linux; on Windows the running
// screen reader, else SAPI) on a speech worker thread, the default audio
// output device (SDL2_mixer) and finds the configuration folder. With
// VELKARO_SPEECH_LOG or VELKARO_SOUND_LOG set, every utterance or cue is also
// appended to that file. Never fails for want of a speech server (the worker
// keeps trying, and posts why speech is not available) or a sound device (the
// cues are off, and a notice says so).
PlatformServices open_platform();

// The main window's native handle (null when it is gone), for speech that
// comes from it: on Windows the screen reader's notifications. Kept for the
// speech worker, which must not ask the toolkit from its own thread.
void set_speech_window(void* handle);

}  // namespace game
