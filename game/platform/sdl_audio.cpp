#include "game/platform/sdl_audio.h"

#include <stdexcept>

#include "reporter/error_reporter.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

namespace game {

namespace {

class SdlStream : public SoundStream {
 public:
  SdlStream(Mix_Chunk* chunk, int channel) : chunk_(chunk), channel_(channel) {}
  ~SdlStream() override {
    stop();
    Mix_FreeChunk(chunk_);
  }
  void start() override {
    if (Mix_PlayChannel(channel_, chunk_, 0) < 0)  // 0 extra loops: plays once
      throw reporter::TracedError(std::string("cannot play a sound: ") + Mix_GetError());
  }
  // The channel may already play a newer stream; leave that one alone.
  void stop() override {
    if (ours()) Mix_HaltChannel(channel_);
  }
  bool playing() const override { return ours() && Mix_Playing(channel_); }

 private:
  // Mix_GetChunk gives the chunk last put on the channel, even after it has finished, so playing()
  // has to ask Mix_Playing as well.
  bool ours() const { return Mix_GetChunk(channel_) == chunk_; }
  Mix_Chunk* chunk_;
  int channel_;
};

}  // namespace

SdlAudioOutput::SdlAudioOutput() {
  // SDL would turn SIGINT and SIGTERM into quit events that nothing here
  // reads, and the game could then not be ended by the system or a terminal.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    throw reporter::TracedError(std::string("cannot start the audio system: ") + SDL_GetError());
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    std::string why = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw reporter::TracedError("cannot open the audio output device: " + why);
  }
  Mix_AllocateChannels(SOUND_SLOTS);
}

SdlAudioOutput::~SdlAudioOutput() {
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<SoundStream> SdlAudioOutput::open(const std::string& path, int slot) {
  // Opened apart from the decoding, so that a missing file is told as one.
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) throw reporter::TracedError("cannot open sound " + path + ": " + SDL_GetError());
  Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 1);
  if (!chunk) throw reporter::TracedError("cannot decode sound " + path + ": " + Mix_GetError());
  return std::make_unique<SdlStream>(chunk, slot);
}

}  // namespace game
