// The engine object itself: which engine game code reaches through Engine::Get.

#include <memory>
#include <stdexcept>

#include "tests/Engine/EngineFixture.h"

namespace vt::test {
namespace {

TEST(EngineInstance, GetGivesTheNewestEngineStillAliveWhateverOrderTheyGoIn) {
  TempFolder temp;
  NullPlatform platform;
  const EngineConfig config{temp.path(), temp.path() / "data", 1};
  ASSERT_EQ(Engine::TryGet(), nullptr);
  auto first = std::make_unique<Engine>(platform, config);
  EXPECT_EQ(&Engine::Get(), first.get());

  // Replacing an engine builds the new one before the old one goes.
  Engine* old = first.get();
  first = std::make_unique<Engine>(platform, config);
  EXPECT_NE(first.get(), old);
  EXPECT_EQ(&Engine::Get(), first.get());

  auto second = std::make_unique<Engine>(platform, config);
  EXPECT_EQ(&Engine::Get(), second.get());
  first.reset();  // not the newest
  EXPECT_EQ(&Engine::Get(), second.get());
  second.reset();
  EXPECT_EQ(Engine::TryGet(), nullptr);
  EXPECT_THROW(Engine::Get(), std::logic_error);
}

}  // namespace
}  // namespace vt::test
