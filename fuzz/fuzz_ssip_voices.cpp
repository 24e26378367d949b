// Any bytes as speech-dispatcher's answer to LIST SYNTHESIS_VOICES: every
// voice read has a name the settings file keeps, printable language and
// variant fields, and none comes twice.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/platform/ssip_voices.h"
#include "game/shell/options.h"
#include "text/utf8.h"

using namespace game;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<SpeechVoice> voices = parse_synthesis_voices(bytes);
  for (std::size_t i = 0; i < voices.size(); ++i) {
    const SpeechVoice& voice = voices[i];
    if (voice.name.empty() || !voice_name_valid(voice.name)) std::abort();
    if (!text::is_utf8(voice.language) || !text::is_utf8(voice.variant)) std::abort();
    for (const std::string* field : {&voice.language, &voice.variant})
      for (unsigned char c : *field)
        if (c < 0x20 || c == 0x7f) std::abort();
    if (std::find(voices.begin(), voices.begin() + i, voice) != voices.begin() + i) std::abort();
  }
  return 0;
}
