// The game's sounds as they are made: every clip leaves headroom, the music under the loudest
// four effects never reaches full scale in the game's mix, effects carry their body where a
// phone's speaker plays, and every effect and panel that carries a sound has a clip of its own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "Script/Audio/Muisc_Sound.h"
#include "tools/synth/SoundMeasure.h"

namespace {

// The clips come from the build's output, while kContent is the content they and the prefabs are
// described in; the build supplies both paths.
const std::filesystem::path kSounds =
    std::filesystem::path(VESPERTOP_GENERATED_CONTENT_DIR) / "Resources/Sound";
const std::filesystem::path kContent = VESPERTOP_CONTENT_DIR;

// A file that cannot be opened gives empty text, which the parser rejects by throwing, so a
// missing prefab fails the test instead of passing as one without sounds.
nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

// Every FX_Sound in a prefab, as (node path, clip paths).
void FxSounds(const nlohmann::json& node, const std::string& path,
              std::vector<std::pair<std::string, std::vector<std::string>>>& out) {
  // Each level adds its name to the path, so a failure message tells which node of which prefab is
  // meant. The node's own components are taken before its children.
  const std::string here = path + "/" + node.value("name", "");
  for (const auto& c : node.value("components", nlohmann::json::array()))
    if (c.value("type", "") == "FX_Sound")
      out.push_back({here, c["fields"]["SoundFX"].get<std::vector<std::string>>()});
  for (const auto& child : node.value("children", nlohmann::json::array()))
    FxSounds(child, here, out);
}

// Loads the made clips and the prefabs' music sources for each test. A clip counts as music if
// some source in the Common prefabs plays it, and as an effect otherwise.
class SoundContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    clips_ = soundcheck::ReadFolder(kSounds, &error);
    ASSERT_FALSE(clips_.empty()) << error;
    // These point into clips_, so it must not be changed or copied over once the map is filled.
    for (const auto& c : clips_) byName_[c.name] = &c;
    music_ = soundcheck::MusicSources(kContent / "Resources/Common", &error);
    ASSERT_FALSE(music_.empty()) << error;
    for (const auto& m : music_) musicNames_.insert(m.clip);
  }
  bool IsMusic(const std::string& name) const { return musicNames_.count(name) > 0; }

  std::vector<soundcheck::Clip> clips_;
  std::map<std::string, const soundcheck::Clip*> byName_;
  std::vector<soundcheck::MusicSource> music_;
  std::set<std::string> musicNames_;
};

TEST_F(SoundContentTest, NoClipPeaksAboveMinus3AndTheMusicUnderFourEffectsNeverClips) {
  // True peak also looks between the samples, where the played wave can rise higher than any
  // sample does. A limit of -3 dB is about 0.71 of full scale.
  for (const auto& c : clips_)
    EXPECT_LE(soundcheck::Db(soundcheck::TruePeak(c.samples)), -3.0) << c.name;

  // Effects are mixed at full volume, whereas each music clip below is taken at the volume its
  // prefab sets.
  std::vector<soundcheck::MixPart> effects;
  for (const auto& c : clips_)
    if (!IsMusic(c.name)) effects.push_back({&c, 1.0});
  // With fewer effects the four-effect mix below could not be formed.
  ASSERT_GE(effects.size(), 4u);
  for (const auto& m : music_) {
    // Stops the test before the lookup below, where a name the map lacks would be inserted with a
    // null clip.
    ASSERT_TRUE(byName_.count(m.clip)) << m.prefab << " plays " << m.clip << ", which was not made";
    const soundcheck::WorstMix w = soundcheck::Worst({byName_[m.clip], m.volume}, effects, 4);
    ASSERT_EQ(w.effects.size(), 4u);
    EXPECT_LT(w.truePeak, 1.0) << m.clip << " under " << w.effects[0] << ", " << w.effects[1]
                               << ", " << w.effects[2] << ", " << w.effects[3];
    // Checks the measuring itself: no sample can lie above the true peak, apart from a little
    // rounding.
    EXPECT_LE(w.peak, w.truePeak + 1e-9);
  }
}

TEST_F(SoundContentTest, EffectsCarryMostOfTheirEnergyAbove300Hz) {
  for (const auto& c : clips_)
    if (!IsMusic(c.name)) {
      // A share of 0.6 means at least 60 percent of the energy lies above 300 Hz. Music is exempt,
      // as it may carry bass.
      EXPECT_GE(soundcheck::ShareAbove(c, 300), 0.6) << c.name;
    }
}

TEST_F(SoundContentTest, EveryEffectAndPanelSoundHasAClipOfItsOwn) {
  // The names the game plays in code.
  std::set<std::string> named;
  // Stored with the Sound/ prefix, since that is how the prefabs write their paths, and the two
  // are compared below.
  for (const std::string& name : SoundType::All()) {
    EXPECT_TRUE(byName_.count(name)) << name;
    named.insert("Sound/" + name);
  }
  std::vector<std::pair<std::string, std::vector<std::string>>> carried;
  for (const auto& entry : std::filesystem::directory_iterator(kContent / "Resources/FX"))
    FxSounds(ReadJson(entry.path()), entry.path().stem().string(), carried);
  // The path given here makes every HUD entry begin with "HUD", which is what the sharing rule
  // below goes by.
  FxSounds(ReadJson(kContent / "Resources/Play/HUD.json"), "HUD", carried);
  // Guards against an empty pass: if no FX_Sound were found, the loop below would check nothing
  // and still succeed.
  ASSERT_GE(carried.size(), 10u);

  std::map<std::string, std::string> owner;  // clip -> the effect that carries it
  for (const auto& [where, paths] : carried) {
    ASSERT_FALSE(paths.empty()) << where;
    for (const std::string& path : paths) {
      // rfind with position 0 asks whether the path starts with the prefix. The test stops if it
      // does not, because the next line cuts off those six characters: Sound/FX_BombAll becomes
      // FX_BombAll.
      ASSERT_EQ(path.rfind("Sound/", 0), 0u) << where << ": " << path;
      EXPECT_TRUE(byName_.count(path.substr(6))) << where << " carries " << path << ", not made";
      EXPECT_FALSE(named.count(path)) << where << " borrows " << path << " of the menu or board";
      // The effect prefabs each have their own; the victory, defeat and end panels may share the
      // panel sounds (two ends of a play sound alike).
      if (where.rfind("HUD", 0) == 0) continue;
      // emplace leaves an existing entry alone, so for a clip seen before, fresh is false and
      // it->second still names the first carrier. A node that lists one clip twice fails here too.
      const auto [it, fresh] = owner.emplace(path, where);
      EXPECT_TRUE(fresh) << where << " and " << it->second << " share " << path;
    }
  }
  // The menu and the plays have different music.
  std::set<std::string> musicClips;
  for (const auto& m : music_) musicClips.insert(m.clip);
  // The set counts a clip once however many prefabs play it, so at least two different pieces are
  // required.
  EXPECT_GE(musicClips.size(), 2u);
}

// A file that cannot be opened reads as an empty string, so callers comparing two files must also
// check that there is something in them.
std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Runs the generator; its status, with what it said on standard error in `said`.
int Synth(const std::filesystem::path& params, const std::filesystem::path& out,
          std::string& said) {
  // Lies beside the output folder, not in it, and is written anew by each run, so `said` holds the
  // messages of the latest run only.
  const std::filesystem::path err = out.parent_path() / "synth-errors.txt";
  // The single quotes keep a path with spaces together as one argument for the shell.
  const std::string command = std::string("'") + VESPERTOP_SYNTH + "' '" + params.string() + "' '" +
                              out.string() + "' 2>'" + err.string() + "'";
  const int status = std::system(command.c_str());
  said = ReadBytes(err);
  // system returns a wait status, not the exit code, so the code is taken out of it. A run ended
  // by a signal gives -1, and a program the shell cannot find gives 127, so neither passes for the
  // 0 or 1 the test expects.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SoundGeneratorTest, SameFilesSameBytesAndABadFileIsNamedAndStopsTheBuild) {
  // The process id keeps runs side by side out of each other's folders, and the removal clears
  // anything an earlier run with the same name left.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() /
      ("vespertop-synth-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
       "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "params");
  // Two clips of the game's own, made again beside the build's.
  for (const char* name : {"ENEMY_Injured", "FX_BombAll"})
    std::filesystem::copy_file(kContent / "tools/synth/sounds" / (std::string(name) + ".json"),
                               root / "params" / (std::string(name) + ".json"));
  std::string said;
  ASSERT_EQ(Synth(root / "params", root / "out", said), 0) << said;
  for (const char* name : {"ENEMY_Injured", "FX_BombAll"}) {
    const std::string made = ReadBytes(root / "out" / (std::string(name) + ".wav"));
    // A WAV header takes 44 bytes, so more than that means there are samples. It also keeps the
    // comparison below from passing on two files that could not be read.
    EXPECT_GT(made.size(), 44u) << name;
    EXPECT_EQ(made, ReadBytes(kSounds / (std::string(name) + ".wav"))) << name;
  }

  // `why` labels the case in a failure, `text` is the whole parameter file, and `says` is a piece
  // of the message it must bring. Where `says` is just Broken.json, no wording beyond the file's
  // name is asked for.
  const struct {
    const char* why;
    const char* text;
    const char* says;
  } bad[] = {
      {"not JSON", "{", "Broken.json"},
      {"a layer of no known kind", R"({"length": 0.1, "peak": -20, "layers": [{"kind": "drum"}]})",
       "\"tone\" or \"noise\""},
      {"no peak", R"({"length": 0.1, "layers": []})", "Broken.json"},
      {"a wave and partials",
       R"({"length": 0.1, "peak": -20, "layers": [{"wave": "saw", "partials": [[1]]}]})",
       "not both"},
      {"a track with no instrument",
       R"({"tempo": 90, "bars": 1, "peak": -12, "instruments": {}, "tracks": [{"instrument": "lute", "notes": []}]})",
       "no instrument \"lute\""},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.why);
    // Emptied for each case, so that Broken.json is the only input and no good file from before
    // has a part in the result.
    std::filesystem::remove_all(root / "params");
    std::filesystem::create_directories(root / "params");
    std::ofstream(root / "params" / "Broken.json") << c.text;
    // Exactly 1 is wanted, so a crash does not count as a refusal.
    EXPECT_EQ(Synth(root / "params", root / "out", said), 1);
    EXPECT_NE(said.find("Broken.json"), std::string::npos) << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
  }
  std::filesystem::remove_all(root);
}

}  // namespace
