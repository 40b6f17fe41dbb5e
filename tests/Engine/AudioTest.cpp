// Sound: clip lengths from WAV headers, clips loaded by path from any content folder, and
// sources that play for their clip's length on the real-time clock.

#include <cstdint>
#include <string>

#include "Engine/AudioClip.h"
#include "Engine/AudioSource.h"
#include "tests/Engine/SeamFixture.h"

namespace vt::test {
namespace {

// Builds small WAV files in memory and checks three things with them: the length read from the
// bytes, the clip the resource loader returns for a path, and when sources start and stop sounds
// on the test platform. The byte helpers nest: Le32 feeds Chunk, Chunk feeds Format, and Riff
// wraps the result, with Wav on top for whole files. AudioTest writes such files below a root's
// Resources folder, and a clip's path is the file's path there without ".wav". A test writes its
// sound file before it first loads or plays the clip.
std::string Le32(uint32_t v) {
  return {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
          static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
}
std::string Chunk(const std::string& id, const std::string& body) {
  // The size field leaves out the pad byte: "abc" is declared as 3 bytes but takes 4, so a reader
  // has to skip the pad itself to find the next chunk.
  std::string c = id + Le32(static_cast<uint32_t>(body.size())) + body;
  if (body.size() % 2) c += '\0';  // chunks are padded to an even size
  return c;
}
// The strings are built with an explicit length of 4 because they hold zero bytes, at which a
// plain C string would end.
std::string Format(uint32_t byteRate) {
  // PCM, 1 channel, 22050 Hz, the byte rate, block align 2, 16 bits.
  return Chunk("fmt ", std::string("\x01\x00\x01\x00", 4) + Le32(22050) + Le32(byteRate) +
                           std::string("\x02\x00\x10\x00", 4));
}
std::string Riff(const std::string& chunks) {
  // The RIFF size counts what follows it: the 4 bytes of "WAVE" and the chunks.
  return "RIFF" + Le32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}
// A whole WAV file of `seconds` of silence at 44100 bytes a second.
std::string Wav(double seconds) {
  // The cast drops any fraction of a byte. Wav(0.25) holds 11025 data bytes, an odd number, so
  // Chunk pads it.
  return Riff(Format(44100) +
              Chunk("data", std::string(static_cast<size_t>(seconds * 44100), '\0')));
}

TEST(WavLengthTest, TheLengthIsTheDataSizeOverTheByteRate) {
  // 66150 bytes last 1.5 seconds at 44100 bytes a second and 3 seconds at 22050. The header-only
  // case declares 441000 bytes and holds none of them, yet expects 441000 / 44100 = 10.
  const std::string data(66150, '\0');
  struct Case {
    const char* what;
    std::string bytes;
    double length;  // < 0: refused
  } cases[] = {
      {"plain", Riff(Format(44100) + Chunk("data", data)), 1.5},
      {"other chunks first, one of odd size",
       Riff(Chunk("LIST", "abc") + Format(22050) + Chunk("data", data)), 3.0},
      {"only the header read: the declared size counts",
       Riff(Format(44100)) + "data" + Le32(441000), 10.0},
      {"empty", "", -1},
      {"not RIFF", "RIFX" + Riff(Format(44100)).substr(4), -1},
      {"not WAVE", "RIFF" + Le32(4) + "AVI ", -1},
      {"no data chunk", Riff(Format(44100)), -1},
      {"no format chunk", Riff(Chunk("data", data)), -1},
      {"byte rate 0", Riff(Format(0) + Chunk("data", data)), -1},
      {"format cut short", Riff("fmt " + Le32(16) + "abc"), -1},
  };
  for (const Case& c : cases) {
    std::string why;
    const std::optional<double> length = WavLength(c.bytes, &why);
    if (c.length < 0) {
      EXPECT_FALSE(length) << c.what;
      EXPECT_FALSE(why.empty()) << c.what;
    } else {
      // Stops the test here on a refusal, since the next line reads the optional.
      ASSERT_TRUE(length) << c.what << ": " << why;
      EXPECT_DOUBLE_EQ(*length, c.length) << c.what;
    }
  }
}

class AudioTest : public SeamTest {
 protected:
  void WriteSound(const std::filesystem::path& root, const std::string& path,
                  const std::string& bytes) {
    WriteFile(root / "Resources" / (path + ".wav"), bytes);
  }
  // The clip is set after the component is already on its node, so the tests start the source with
  // Play themselves.
  AudioSource* Source(const std::string& clip, bool loop = false) {
    auto* s = world().CreateNode("Speaker")->AddComponent<AudioSource>();
    s->clip = clip;
    s->loop = loop;
    return s;
  }
};

TEST_F(AudioTest, ClipsLoadOnceFromAnyContentFolderAndBadOnesAreNamed) {
  TempFolder generated;
  // The two Click files differ in length, so the length read below tells which folder served the
  // clip.
  WriteSound(contentRoot(), "Sound/Click", Wav(0.5));
  WriteSound(generated.path(), "Sound/Click", Wav(2));  // the first folder wins
  WriteSound(generated.path(), "Sound/Boom", Wav(1));
  WriteSound(contentRoot(), "Sound/Broken", "RIFF....WAVEjunk");
  EngineConfig config;
  config.contentRoot = contentRoot();
  config.dataFolder = dataFolder();
  config.extraContentRoots = {generated.path()};
  // A separate engine, because the extra root is handed over in the config. The log checked below
  // is this engine's, not the fixture's.
  Engine engine(platform_, config);
  Resources& r = engine.resources();

  const auto click = r.LoadClip("Sound/Click");
  ASSERT_TRUE(click);
  EXPECT_FLOAT_EQ(click->length, 0.5f);
  EXPECT_EQ(click->path, "Sound/Click");
  EXPECT_EQ(r.LoadClip("Sound/Click"), click);  // kept
  ASSERT_TRUE(r.LoadClip("Sound/Boom"));
  EXPECT_EQ(r.LoadClip("Sound/Boom")->file, generated.path() / "Resources" / "Sound" / "Boom.wav");

  EXPECT_EQ(r.LoadClip("Sound/Missing"), nullptr);
  EXPECT_EQ(r.LoadClip("../Sound/Click"), nullptr);
  // A clip that is not found leaves no entry, so the single entry counted below belongs to the
  // broken file.
  EXPECT_TRUE(engine.log().entries().empty());
  EXPECT_EQ(r.LoadClip("Sound/Broken"), nullptr);
  EXPECT_EQ(r.LoadClip("Sound/Broken"), nullptr);
  ASSERT_EQ(engine.log().entries().size(), 1u);  // said once
  EXPECT_NE(engine.log().entries()[0].text.find("Sound/Broken"), std::string::npos);
}

TEST_F(AudioTest, ASourcePlaysForItsClipsLengthOnTheRealTimeClock) {
  WriteSound(contentRoot(), "Sound/Hit", Wav(0.5));
  AudioSource* s = Source("Sound/Hit");
  EXPECT_FALSE(s->isPlaying());
  engine().time().SetTimeScale(0);  // a paused game does not hold sounds
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  ASSERT_EQ(platform_.startedSounds().size(), 1u);
  EXPECT_EQ(platform_.startedSounds()[0].path, "Sound/Hit");
  // Half a second is 30 frames of 1/60 second: the sound still runs after 29 and ends with the
  // 30th.
  Frames(29);
  EXPECT_TRUE(s->isPlaying());
  Frames(1);
  EXPECT_FALSE(s->isPlaying());
  // Ended by itself: stopping or destroying it now has nothing to stop.
  Destroy(&s->node());
  Frames(1);
  EXPECT_TRUE(platform_.stoppedSounds().empty());
  // Taking the list also empties it, so the second call finds nothing.
  EXPECT_EQ(platform_.TakeStartedSounds(), (std::vector<std::string>{"Sound/Hit"}));
  EXPECT_TRUE(platform_.TakeStartedSounds().empty());
}

TEST_F(AudioTest, StopAndDestructionStopTheSoundAndALoopPlaysOn) {
  WriteSound(contentRoot(), "Sound/Music", Wav(0.25));
  AudioSource* music = Source("Sound/Music", true);
  music->Play();
  // Twelve times the clip's length, so only the loop flag can keep it playing.
  Seconds(3);
  EXPECT_TRUE(music->isPlaying());
  const uint64_t id = platform_.startedSounds().at(0).id;
  EXPECT_TRUE(platform_.startedSounds().at(0).loop);
  music->Stop();
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(platform_.stoppedSounds(), (std::vector<uint64_t>{id}));

  music->Play();
  const uint64_t second = platform_.startedSounds().at(1).id;
  EXPECT_NE(second, id);
  music->Play();  // playing again restarts: the running one stops first
  EXPECT_EQ(platform_.stoppedSounds().back(), second);
  const uint64_t third = platform_.startedSounds().at(2).id;
  Destroy(&music->node());
  Frames(1);
  EXPECT_EQ(platform_.stoppedSounds().back(), third);
}

TEST_F(AudioTest, PlayOnAwakeStartsAPlacedSourceAndAMissingClipIsLogged) {
  WriteSound(contentRoot(), "Sound/Open", Wav(1));
  Make(
      R"({"name": "Door", "components": [{"type": "AudioSource", "fields": {"clip": "Sound/Open", "volume": 0.5}}]})");
  Make(
      R"({"name": "Quiet", "components": [{"type": "AudioSource", "fields": {"clip": "Sound/Open", "playOnAwake": false}}]})");
  // Door leaves playOnAwake out and still starts, so it is on by default; Quiet turns it off and
  // adds no sound.
  ASSERT_EQ(platform_.startedSounds().size(), 1u);
  EXPECT_FLOAT_EQ(platform_.startedSounds()[0].volume, 0.5f);
  AudioSource* none = Source("Sound/Nothing");
  none->Play();
  EXPECT_FALSE(none->isPlaying());
  EXPECT_TRUE(LogMentions("Sound/Nothing"));
  // The count is unchanged: the missing clip never reached the platform.
  EXPECT_EQ(platform_.startedSounds().size(), 1u);
}

}  // namespace
}  // namespace vt::test
