// Class-level state across tests: whatever one test leaves in the classes' static members (a
// loaded save record, another save file name, the built-in tables, a running time-scale tween),
// the next test's fixture starts from the state the program starts with.

#include <gtest/gtest.h>

#include "Engine/AnimationCurve.h"
#include "Engine/ClassState.h"
#include "Script/Data/SystemGameData.h"
#include "Script/Data/SystemSaveMain.h"
#include "Script/Tween/MiniItween.h"
#include "tests/Script/GameDataFixture.h"
#include "tests/Script/TweenFixture.h"

namespace {

// The fixture as two tests in a row would use it.
class DataTest : public GameDataFixture {
 public:
  using GameDataFixture::SavePath;
  using GameDataFixture::SetUp;
  using GameDataFixture::TearDown;
  void TestBody() override {}
  // Ends the test without its tear-down, as a test that stopped half-way leaves things, but
  // without leaving its temporary folder behind.
  void Abandon() {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
};
class TweenTest : public tween_test::TweenTest {
 public:
  void TestBody() override {}
  using tween_test::TweenTest::ResetClassState;
  vt::World& World() { return world(); }
};

// Nothing of an earlier test is left.
void ExpectProgramStartState() {
  EXPECT_EQ(SystemSaveMain::mySave, nullptr);
  EXPECT_EQ(SystemSaveMain::Save_Name, "/VespertopSave.txt");
  EXPECT_FALSE(SystemGameData::Volume.has_value());
  EXPECT_FALSE(SystemGameData::RenData.has_value());
  EXPECT_FALSE(MiniItween::miniItween_TimeScaleItem);
}

TEST(ClassState, AFreshFixtureSeesNoStateLeftByAnEarlierTest) {
  {
    DataTest earlier;
    earlier.SetUp();
    SystemGameData::LoadPriceDate();
    SystemGameData::LoadLevelDate();
    SystemSaveMain::LoadGameDate();
    ASSERT_NE(SystemSaveMain::mySave, nullptr);
    SystemSaveMain::mySave->coin = 77;
    SystemSaveMain::Save_Name = "/Elsewhere.txt";
    earlier.Abandon();
  }
  DataTest fresh;
  fresh.SetUp();
  ExpectProgramStartState();
  // The fresh test's save is its own: a new player, not the 77 coins of the earlier one.
  SystemSaveMain::LoadGameDate();
  ASSERT_NE(SystemSaveMain::mySave, nullptr);
  EXPECT_EQ(SystemSaveMain::mySave->coin, SystemSaveMain::NewPlayer()->coin);
  EXPECT_EQ(fresh.SavePath().filename(), "VespertopSave.txt");
  fresh.TearDown();
  ExpectProgramStartState();  // torn down, it leaves nothing either
}

// The reset forgets the time-scale tween even while its node is still there (a new game in the
// same engine must not find the old one's).
TEST(ClassState, TheTimeScaleItemIsForgottenByTheReset) {
  TweenTest t;
  MiniItween::TimeScale(vt::AnimationCurve::Linear(0, 1, 1, 0), 5);
  ASSERT_TRUE(MiniItween::miniItween_TimeScaleItem);
  TweenTest::ResetClassState();
  EXPECT_FALSE(MiniItween::miniItween_TimeScaleItem);
  EXPECT_NE(t.World().Find("MiniItween_TimeScaleItem"), nullptr);
}

}  // namespace
