// The SDL2_mixer output with SDL's dummy audio driver: every shipped cue
// decodes and plays, a missing file fails, and the slot rules hold on real streams.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game/platform/sdl_audio.h"
#include "game/shell/services.h"
#include "game/shell/sound.h"

using namespace game;

namespace {

// Runs cues through a real mixer and checks what the streams and slots report. Each case installs
// a platform with an SDL output as its audio service, so audio_output() and play() both reach it.
// The working folder is moved to the source tree meanwhile, because the sound paths are relative,
// and is put back after the platform is released.
struct SdlAudio : testing::Test {
  std::filesystem::path previous;
  InstalledPlatform platform;
  void SetUp() override {
    // SDL reads this variable when its audio starts, so it is set before the output is made.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    previous = std::filesystem::current_path();
    std::filesystem::current_path(VELKARO_SOURCE_DIR);  // where sounds/ is
    platform = install_platform({nullptr, std::make_unique<SdlAudioOutput>(), {}, {}});
  }
  void TearDown() override {
    platform.release();
    std::filesystem::current_path(previous);
  }
};

TEST_F(SdlAudio, EveryCueDecodesAndPlays) {
  const char* cues[] = {"cancel.ogg",    "capture.ogg", "capture2.ogg", "chat.ogg",   "lose.ogg",
                        "promotion.ogg", "select.ogg",  "tap.ogg",      "typing.ogg", "win.ogg"};
  for (const char* cue : cues) {
    auto stream = audio_output()->open(std::string("sounds/") + cue, 0);
    stream->start();
    EXPECT_TRUE(stream->playing()) << cue;
    stream->stop();
    EXPECT_FALSE(stream->playing()) << cue;
  }
  EXPECT_THROW(audio_output()->open("sounds/missing.ogg", 0), std::runtime_error);
  EXPECT_THROW(audio_output()->open("human.bin", 0), std::runtime_error);  // not a sound
}

TEST_F(SdlAudio, SeventhCueCutsOffSlotZero) {
  for (int i = 0; i < SOUND_SLOTS; ++i) play("lose.ogg");
  // With a slot free, the next cue would have no need to cut one off.
  for (int i = 0; i < SOUND_SLOTS; ++i) ASSERT_TRUE(handles[i] && handles[i]->playing()) << i;
  // Bare addresses, kept only to tell whether a slot still holds the same stream.
  SoundStream* before[SOUND_SLOTS];
  for (int i = 0; i < SOUND_SLOTS; ++i) before[i] = handles[i].get();
  play("tap.ogg");
  EXPECT_NE(handles[0].get(), before[0]);
  EXPECT_TRUE(handles[0]->playing());
  for (int i = 1; i < SOUND_SLOTS; ++i) EXPECT_EQ(handles[i].get(), before[i]) << i;
}

}  // namespace
