// Speech and audio outputs that also append one line per utterance or cue to
// a file, so that a script can check what a real run said and played
// (VELKARO_SPEECH_LOG, VELKARO_SOUND_LOG).
#pragma once

#include <memory>
#include <string>

#include "game/shell/sound.h"
#include "game/shell/speech.h"

namespace game {

// Each text becomes a line, prefixed with "! " when it interrupts; then the
// inner output (if any) says it.
std::unique_ptr<SpeechOutput> log_speech_to_file(std::unique_ptr<SpeechOutput> inner, const std::string& path);
// Each stream opened becomes a line "sounds/NAME SLOT", once the inner output
// has opened it; with no inner output (no sound device), every cue is logged
// as though it played.
std::unique_ptr<AudioOutput> log_sound_to_file(std::unique_ptr<AudioOutput> inner, const std::string& path);

}  // namespace game
