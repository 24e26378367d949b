// The voices in speech-dispatcher's answer to LIST SYNTHESIS_VOICES. Plain
// text handling, apart from the socket code so it can be tested and fuzzed.
#pragma once

#include <string_view>
#include <vector>

#include "game/shell/speech.h"

namespace game {

// The answer is one line "249-NAME\tLANGUAGE\tVARIANT" per voice, then
// "249 OK VOICE LIST SENT"; lines end in CR LF. A line of another form is
// skipped, as is a voice whose name the settings file could not keep
// (voice_name_valid) and a repeat of one already listed; a language or
// variant that is not printable UTF-8 becomes empty. Nothing after the closing line counts.
std::vector<SpeechVoice> parse_synthesis_voices(std::string_view answer);

}  // namespace game
