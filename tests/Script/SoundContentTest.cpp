// The game's sounds as they are made: every clip leaves headroom, the music under the loudest
// four effects never reaches full scale in the game's mix, effects carry their body where a
// phone's speaker plays, and every effect and panel that carries a sound has a clip of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Muisc_Sound.h"
#include "tools/synth/SoundMeasure.h"

namespace {

const std::filesystem::path kSounds =
    std::filesystem::path(VESPERTOP_GENERATED_CONTENT_DIR) / "Resources/Sound";
const std::filesystem::path kContent = VESPERTOP_CONTENT_DIR;

nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

// Every FX_Sound in a prefab, as (node path, clip paths).
void FxSounds(const nlohmann::json& node, const std::string& path,
              std::vector<std::pair<std::string, std::vector<std::string>>>& out) {
  const std::string here = path + "/" + node.value("name", "");
  for (const auto& c : node.value("components", nlohmann::json::array()))
    if (c.value("type", "") == "FX_Sound")
      out.push_back({here, c["fields"]["SoundFX"].get<std::vector<std::string>>()});
  for (const auto& child : node.value("children", nlohmann::json::array()))
    FxSounds(child, here, out);
}

class SoundContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    clips_ = soundcheck::ReadFolder(kSounds, &error);
    ASSERT_FALSE(clips_.empty()) << error;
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
  for (const auto& c : clips_)
    EXPECT_LE(soundcheck::Db(soundcheck::TruePeak(c.samples)), -3.0) << c.name;

  std::vector<soundcheck::MixPart> effects;
  for (const auto& c : clips_)
    if (!IsMusic(c.name)) effects.push_back({&c, 1.0});
  ASSERT_GE(effects.size(), 4u);
  for (const auto& m : music_) {
    ASSERT_TRUE(byName_.count(m.clip)) << m.prefab << " plays " << m.clip << ", which was not made";
    const soundcheck::WorstMix w = soundcheck::Worst({byName_[m.clip], m.volume}, effects, 4);
    ASSERT_EQ(w.effects.size(), 4u);
    EXPECT_LT(w.truePeak, 1.0) << m.clip << " under " << w.effects[0] << ", " << w.effects[1]
                               << ", " << w.effects[2] << ", " << w.effects[3];
    EXPECT_LE(w.peak, w.truePeak + 1e-9);
  }
}

TEST_F(SoundContentTest, EffectsCarryMostOfTheirEnergyAbove300Hz) {
  for (const auto& c : clips_)
    if (!IsMusic(c.name)) {
      EXPECT_GE(soundcheck::ShareAbove(c, 300), 0.6) << c.name;
    }
}

TEST_F(SoundContentTest, EveryEffectAndPanelSoundHasAClipOfItsOwn) {
  // The names the game plays in code.
  std::set<std::string> named;
  for (const std::string& name : SoundType::All()) {
    EXPECT_TRUE(byName_.count(name)) << name;
    named.insert("Sound/" + name);
  }
  std::vector<std::pair<std::string, std::vector<std::string>>> carried;
  for (const auto& entry : std::filesystem::directory_iterator(kContent / "Resources/FX"))
    FxSounds(ReadJson(entry.path()), entry.path().stem().string(), carried);
  FxSounds(ReadJson(kContent / "Resources/Play/HUD.json"), "HUD", carried);
  ASSERT_GE(carried.size(), 10u);

  std::map<std::string, std::string> owner;  // clip -> the effect that carries it
  for (const auto& [where, paths] : carried) {
    ASSERT_FALSE(paths.empty()) << where;
    for (const std::string& path : paths) {
      ASSERT_EQ(path.rfind("Sound/", 0), 0u) << where << ": " << path;
      EXPECT_TRUE(byName_.count(path.substr(6))) << where << " carries " << path << ", not made";
      EXPECT_FALSE(named.count(path)) << where << " borrows " << path << " of the menu or board";
      // The effect prefabs each have their own; the victory, defeat and end panels may share the
      // panel sounds (two ends of a play sound alike).
      if (where.rfind("HUD", 0) == 0) continue;
      const auto [it, fresh] = owner.emplace(path, where);
      EXPECT_TRUE(fresh) << where << " and " << it->second << " share " << path;
    }
  }
  // The menu and the plays have different music.
  std::set<std::string> musicClips;
  for (const auto& m : music_) musicClips.insert(m.clip);
  EXPECT_GE(musicClips.size(), 2u);
}

}  // namespace
