// The sound manager's rules: effects on sources of their own for the clip's length, at most 20
// at once through Play, never the same clip twice at once, nothing while sound is off, the log
// line for a missing clip, and the music switched by the record.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Engine/AudioSource.h"
#include "Engine/ClassState.h"
#include "Engine/Engine.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/NullPlatform.h"
#include "Engine/Resources.h"
#include "Engine/TypeRegistry.h"
#include "Platform/Posix/PosixStorage.h"
#include "Script/Audio/Muisc_Sound.h"
#include "Script/Data/SystemSaveMain.h"
#include "Script/GameTypes.h"

namespace {

// A silent 16-bit mono WAV file of the given length.
void WriteWav(const std::filesystem::path& path, double seconds) {
  const uint32_t rate = 22050;
  // The sample count is cut to a whole number before doubling, so the data never ends in half a
  // sample. Half a second gives 11025 samples and 22050 bytes.
  const uint32_t bytes = static_cast<uint32_t>(seconds * rate) * 2;
  std::string out = "RIFF";
  // Appends the low n bytes of v, lowest first, as WAV requires: 22050 is 0x5622 and goes out in
  // four bytes as 22 56 00 00.
  auto put = [&out](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  // The RIFF size leaves out its own first eight bytes, so the 44-byte header counts for 36.
  put(36 + bytes, 4);
  out += "WAVEfmt ";
  // The format chunk: 16 bytes long, plain PCM, one channel, samples per second, bytes per second,
  // two bytes per sample frame, 16 bits per sample.
  put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2);
  out += "data";
  put(bytes, 4);
  out.append(bytes, '\0');
  std::ofstream(path, std::ios::binary) << out;
}

// Writes a small content folder of its own, then runs the real engine on a platform whose frames
// and time the test steps by hand. A test calls Open before using sound(), which dereferences the
// manager.
class MuiscSoundTest : public ::testing::Test {
 protected:
  // Long0 to Long19 fill the limit of 20, which leaves Long20 to be refused and Long21 to show
  // that there is room again.
  static constexpr int kClips = 22;  // more distinct effects than may sound at once

  void SetUp() override {
    // Must come before ResetAll, which could not reset classes whose resets are not registered
    // yet.
    RegisterGameTypes(vt::TypeRegistry::Global());  // which also registers every class's reset
    vt::ClassState::ResetAll();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vespertop-sound-XXXXXX").string();
    // mkdtemp writes the chosen letters over the X's in place, so the string is only the folder's
    // name after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ / "Resources" / "Sound");
    std::filesystem::create_directories(root_ / "Scenes");
    std::filesystem::create_directories(root_ / "data");
    // The lengths matter to the tests: Short runs out within a step or two, while the five seconds
    // of each Long clip keep all of them sounding together over a few frames.
    WriteWav(root_ / "Resources/Sound/Short.wav", 0.5);
    WriteWav(root_ / "Resources/Sound/Music.wav", 8);
    for (int i = 0; i < kClips; ++i)
      WriteWav(root_ / "Resources/Sound" / ("Long" + std::to_string(i) + ".wav"), 5);
    // playOnAwake is false so that any music heard was started by the manager. The unnamed stream
    // closes at the end of the statement, so the file is complete before the engine reads it.
    std::ofstream(root_ / "Scenes/Sound.json") << R"({"nodes": [
      {"name": "SystemData", "components": [{"type": "SystemSaveMain"}]},
      {"name": "Sound", "components": [
        {"type": "AudioSource", "fields": {"clip": "Sound/Music", "loop": true, "playOnAwake": false}},
        {"type": "Muisc_Sound"}]}]})";
    vt::EngineConfig config;
    config.contentRoot = root_;
    config.dataFolder = root_ / "data";
    engine_ = std::make_unique<vt::Engine>(platform_, std::move(config));
  }

  void TearDown() override {
    // The engine goes first, while the class state its components may use and its content folder
    // still exist.
    engine_.reset();
    vt::ClassState::ResetAll();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Loads the scene with the given settings in the save file; runs its first frame.
  void Open(bool music = true, bool sound = true) {
    std::shared_ptr<SaveData> save = SystemSaveMain::NewPlayer();
    save->Music_Key = music;
    save->Sound_Key = sound;
    // Written before the scene is loaded, because the scene's save holder takes the record from
    // this file.
    std::ofstream(root_ / "data/VespertopSave.txt", std::ios::binary)
        << SystemSaveMain::ToFileText(*save);
    ASSERT_TRUE(engine_->scenes().LoadSceneNow("Sound"));
    Frames(1);
    ASSERT_NE(Muisc_Sound::Self(), nullptr);
  }

  Muisc_Sound& sound() { return *Muisc_Sound::Self(); }
  void Frames(long n) { platform_.StepFrames(*engine_, n); }
  void Step(double seconds) { platform_.Step(*engine_, seconds); }
  // Takes the list and empties it, so each call tells only what started since the last one. Tests
  // call it once after Open to drop earlier starts.
  std::vector<std::string> Started() { return platform_.TakeStartedSounds(); }
  std::shared_ptr<const vt::AudioClip> Clip(const std::string& name) {
    return engine_->resources().LoadClip("Sound/" + name);
  }
  // Counts the music source as well, so with no effect sounding the answer is 1.
  size_t SourcesOnManager() { return sound().node().GetComponents<vt::AudioSource>().size(); }
  bool Logged(const std::string& text) {
    const auto& entries = engine_->log().entries();
    return std::any_of(entries.begin(), entries.end(),
                       [&](const auto& e) { return e.text == text; });
  }

  // The order matters: the platform is given the storage and the engine is given the platform, and
  // members are destroyed in reverse.
  vt::PosixStorage files_;
  vt::NullPlatform platform_{files_};
  std::unique_ptr<vt::Engine> engine_;
  std::filesystem::path root_;
};

TEST_F(MuiscSoundTest, AnEffectPlaysAfterItsDelayOnASourceOfItsOwnUntilItsLength) {
  Open(false);
  Started();
  sound().Play("Short", 0.25f);
  Frames(1);
  EXPECT_TRUE(Started().empty()) << "the delay has not passed";
  Step(0.25);
  EXPECT_EQ(Started(), std::vector<std::string>{"Sound/Short"});
  EXPECT_EQ(sound().list_Sound.size(), 1u);
  EXPECT_EQ(SourcesOnManager(), 2u) << "the music source and the effect's own";
  Step(0.45);
  EXPECT_EQ(sound().list_Sound.size(), 1u) << "still within the clip's half second";
  Step(0.1);
  EXPECT_TRUE(sound().list_Sound.empty());
  EXPECT_EQ(SourcesOnManager(), 1u) << "the effect's source is removed";
}

TEST_F(MuiscSoundTest, AnEffectNeverOverlapsItself) {
  Open(false);
  Started();
  // Two requests in one frame both pass the check in Play; the second finds the first's source
  // when its wait is over and ends without playing.
  sound().Play("Short", 0);
  sound().Play("Short", 0);
  Frames(2);
  EXPECT_EQ(Started().size(), 1u);
  // A request while it plays is dropped; after its length it plays again.
  sound().Play("Short", 0);
  // PlayFX takes the clip itself instead of a name, yet is held to the same rule against overlap.
  sound().PlayFX(Clip("Short"), 0);
  Frames(2);
  EXPECT_TRUE(Started().empty());
  // Longer than the clip's 0.5 s, so its source is gone and the same clip is accepted again.
  Step(0.6);
  sound().Play("Short", 0);
  Frames(2);
  EXPECT_EQ(Started(), std::vector<std::string>{"Sound/Short"});
}

TEST_F(MuiscSoundTest, TwentyEffectsAtOnceThroughPlayButPlayFxGoesBeyond) {
  Open(false);
  Started();
  for (int i = 0; i < 20; ++i) sound().Play("Long" + std::to_string(i), 0);
  Frames(2);
  EXPECT_EQ(Started().size(), 20u);
  sound().Play("Long20", 0);
  Frames(2);
  EXPECT_TRUE(Started().empty()) << "the 21st request is dropped, not queued";
  EXPECT_EQ(sound().list_Sound.size(), 20u);
  // Only Play counts what is sounding; PlayFX adds a 21st effect to a full list.
  sound().PlayFX(Clip("Long20"), 0);
  Frames(2);
  EXPECT_EQ(Started(), std::vector<std::string>{"Sound/Long20"});
  EXPECT_EQ(sound().list_Sound.size(), 21u);
  // Once they have played out there is room again.
  Step(5.1);
  EXPECT_TRUE(sound().list_Sound.empty());
  sound().Play("Long21", 0);
  Frames(2);
  EXPECT_EQ(Started(), std::vector<std::string>{"Sound/Long21"});
}

TEST_F(MuiscSoundTest, AMissingClipIsLoggedAndSkipped) {
  Open(false);
  Started();
  sound().Play("Nothing", 0);
  Frames(2);
  // The whole entry is compared, wide dashes included, so a change to the manager's message has to
  // be made here as well.
  EXPECT_TRUE(Logged("无法载入－－－－声音:Nothing"));
  EXPECT_TRUE(Started().empty());
  sound().PlayFX(nullptr, 0);  // an absent clip: nothing, silently
  Frames(2);
  EXPECT_TRUE(Started().empty());
}

TEST_F(MuiscSoundTest, WithSoundOffNothingIsLoadedPlayedOrLogged) {
  Open(false, false);
  Started();
  // This clip does not exist and would be logged if looked up, so the missing log line shows that
  // Play returns before loading.
  sound().Play("Nothing", 0);
  sound().Play("Short", 0);
  sound().PlayFX(Clip("Long0"), 0);
  Step(0.2);
  EXPECT_TRUE(Started().empty());
  EXPECT_FALSE(Logged("无法载入－－－－声音:Nothing"));
  EXPECT_TRUE(sound().list_Sound.empty());
}

TEST_F(MuiscSoundTest, SwitchingSoundOffDoesNotStopAnEffectAlreadyWaiting) {
  Open(false);
  Started();
  sound().Play("Short", 0.3f);
  Frames(1);
  // The switch is read when a sound is asked for, not when its delay ends: the effect asked for
  // before this call still starts after 0.3 s, and the later Long0 does not.
  sound().Sound_OFF();
  Step(0.35);
  EXPECT_EQ(Started(), std::vector<std::string>{"Sound/Short"});
  sound().Play("Long0", 0);
  Frames(2);
  EXPECT_TRUE(Started().empty());
}

TEST_F(MuiscSoundTest, MusicFollowsTheRecordAtStartAndTheSwitches) {
  Open(true);
  // startedSounds only looks at the list, unlike Started, so the music's start is still there for
  // the next checks.
  ASSERT_EQ(platform_.startedSounds().size(), 1u);
  EXPECT_EQ(platform_.startedSounds()[0].path, "Sound/Music");
  EXPECT_TRUE(platform_.startedSounds()[0].loop);
  vt::AudioSource* music = sound().MuiseFile.get();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isPlaying());
  sound().Muise_OFF();
  EXPECT_FALSE(music->isPlaying());
  // Switching the music also changes the record in memory, not just the source.
  EXPECT_FALSE(SystemSaveMain::mySave->Music_Key);
  Started();
  sound().Muise_ON();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(Started(), std::vector<std::string>{"Sound/Music"});
}

TEST_F(MuiscSoundTest, MusicOffAtStartStopsASourceThatPlaysOnAwake) {
  // Replaces the scene from SetUp before Open loads it. Without the playOnAwake field the source
  // starts by itself, and the manager has to stop it.
  std::ofstream(root_ / "Scenes/Sound.json") << R"({"nodes": [
      {"name": "SystemData", "components": [{"type": "SystemSaveMain"}]},
      {"name": "Sound", "components": [
        {"type": "AudioSource", "fields": {"clip": "Sound/Music", "loop": true}},
        {"type": "Muisc_Sound"}]}]})";
  Open(false);
  EXPECT_FALSE(sound().MuiseFile->isPlaying());
  EXPECT_EQ(platform_.stoppedSounds().size(), 1u);
}

TEST_F(MuiscSoundTest, AlreadyPlayingMusicIsNotRestartedAtStart) {
  std::ofstream(root_ / "Scenes/Sound.json") << R"({"nodes": [
      {"name": "SystemData", "components": [{"type": "SystemSaveMain"}]},
      {"name": "Sound", "components": [
        {"type": "AudioSource", "fields": {"clip": "Sound/Music", "loop": true}},
        {"type": "Muisc_Sound"}]}]})";
  Open(true);
  EXPECT_TRUE(sound().MuiseFile->isPlaying());
  // The source started on awake, so a second entry would mean the manager had played the music
  // again from the beginning.
  EXPECT_EQ(platform_.startedSounds().size(), 1u);
  EXPECT_TRUE(platform_.stoppedSounds().empty());
}

TEST_F(MuiscSoundTest, SwitchesAreSavedAndOutliveASceneLoad) {
  Open(true, true);
  // Nothing here saves by hand: the switches have to write the file themselves, or the reload
  // below would bring back the true values from Open.
  sound().Sound_OFF();
  sound().Muise_OFF();
  // The next scene's save holder reloads the record from the file.
  ASSERT_TRUE(engine_->scenes().LoadSceneNow("Sound"));
  Frames(1);
  EXPECT_FALSE(SystemSaveMain::mySave->Sound_Key);
  EXPECT_FALSE(SystemSaveMain::mySave->Music_Key);
  EXPECT_FALSE(sound().MuiseFile->isPlaying());
  sound().Sound_ON();
  ASSERT_TRUE(engine_->scenes().LoadSceneNow("Sound"));
  Frames(1);
  EXPECT_TRUE(SystemSaveMain::mySave->Sound_Key);
}

TEST_F(MuiscSoundTest, SelfReadsEmptyOnceTheManagerIsGone) {
  Open();
  // The check waits for a frame to pass. Self must then give null, not a pointer to the destroyed
  // manager.
  vt::Destroy(&sound().node());
  Frames(1);
  EXPECT_EQ(Muisc_Sound::Self(), nullptr);
}

}  // namespace
