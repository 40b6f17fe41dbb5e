// Releasing the loaded sounds nothing uses any more.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "Engine/AudioClip.h"
#include "Engine/Resources.h"
#include "tests/Engine/EngineFixture.h"

namespace vt::test {
namespace {

class UnloadUnusedTest : public EngineTest {
 protected:
  void WriteWav(const std::string& name, uint32_t dataBytes) {
    std::string out = "RIFF";
    auto put = [&out](uint32_t v, int n) {
      for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    put(36 + dataBytes, 4);
    out += "WAVEfmt ";
    put(16, 4), put(1, 2), put(1, 2), put(22050, 4), put(44100, 4), put(2, 2), put(16, 2);
    out += "data";
    put(dataBytes, 4);
    out.append(dataBytes, '\0');
    files_.CreateFolders(contentRoot() / "Resources" / "Sound");
    std::ofstream(contentRoot() / "Resources" / "Sound" / (name + ".wav"), std::ios::binary) << out;
  }
};

TEST_F(UnloadUnusedTest, OnlySoundsNothingHoldsAreLetGo) {
  WriteWav("Held", 4410);
  WriteWav("Loose", 4410);
  Resources& resources = engine().resources();
  std::shared_ptr<const AudioClip> held = resources.LoadClip("Sound/Held");
  const AudioClip* loose = resources.LoadClip("Sound/Loose").get();
  ASSERT_NE(held, nullptr);
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(resources.UnloadUnusedAssets(), 1u);
  // The held one is still the same clip, so anything comparing clips still sees one sound.
  EXPECT_EQ(resources.LoadClip("Sound/Held"), held);
  // The loose one is read again, with its length, when asked for.
  std::shared_ptr<const AudioClip> again = resources.LoadClip("Sound/Loose");
  ASSERT_NE(again, nullptr);
  EXPECT_FLOAT_EQ(again->length, 0.1f);
  EXPECT_EQ(resources.UnloadUnusedAssets(), 0u) << "both are held now";
}

}  // namespace
}  // namespace vt::test
