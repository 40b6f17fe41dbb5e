// The desktop mixer: the music fades in when it starts and out when it stops (the next music
// fading in meanwhile on a channel of its own), while effects start at once. Runs on SDL's dummy
// audio driver, which mixes in real time with no device.

#include "Platform/Sdl/SdlAudio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "Engine/AudioClip.h"
#include "Engine/Log.h"

namespace vt {
namespace {

AudioClip Generated(const std::string& name, float length) {
  AudioClip clip;
  clip.path = "Sound/" + name;
  clip.file =
      std::filesystem::path(VESPERTOP_GENERATED_CONTENT_DIR) / "Resources/Sound" / (name + ".wav");
  clip.length = length;
  return clip;
}

// Waits up to two seconds for `done`.
template <class F>
bool Within2s(F done) {
  for (int i = 0; i < 200; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

TEST(SdlAudioTest, MusicFadesInAndOutWhileTheNextFadesInAndEffectsStartAtOnce) {
  // SDL's dummy driver mixes in real time with no device, so the fades run as they would.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Log log;
  SdlAudio audio(log);
  if (!audio.available()) {
    const auto lines = log.TakeNew().lines;
    GTEST_SKIP() << "no audio device: " << (lines.empty() ? "" : lines.back());
  }
  const AudioClip menu = Generated("Music", 22), play = Generated("Music_Play", 18),
                  hit = Generated("ENEMY_Injured", 0.24f);

  audio.Start(1, menu, true, 0.5f);
  const int first = audio.ChannelOf(1);
  ASSERT_GE(first, 0);
  EXPECT_EQ(Mix_FadingChannel(first), MIX_FADING_IN);
  EXPECT_LT(Mix_Volume(first, -1), 64) << "it starts below its volume and rises";
  ASSERT_TRUE(Within2s([&] { return Mix_FadingChannel(first) == MIX_NO_FADING; }));
  EXPECT_EQ(Mix_Volume(first, -1), 64) << "and settles at the source's volume (0.5)";

  audio.Stop(1);
  EXPECT_EQ(audio.ChannelOf(1), -1);
  EXPECT_EQ(Mix_FadingChannel(first), MIX_FADING_OUT);
  EXPECT_EQ(Mix_Playing(first), 1) << "it does not stop dead";
  audio.Start(2, play, true, 0.5f);
  const int second = audio.ChannelOf(2);
  ASSERT_GE(second, 0);
  EXPECT_NE(second, first) << "the next music fades in while the last one fades out";
  EXPECT_EQ(Mix_FadingChannel(second), MIX_FADING_IN);
  EXPECT_TRUE(Within2s([&] { return Mix_Playing(first) == 0; })) << "the fade ends in silence";

  audio.Start(3, hit, false, 1);
  const int effect = audio.ChannelOf(3);
  ASSERT_GE(effect, 0);
  EXPECT_EQ(Mix_FadingChannel(effect), MIX_NO_FADING);
  EXPECT_EQ(Mix_Volume(effect, -1), MIX_MAX_VOLUME);
}

}  // namespace
}  // namespace vt
