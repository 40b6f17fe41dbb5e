/*
 * Checks the static campaign and price tables and the plain records they are made of. Records are
 * compared as JSON text, so one string comparison covers values, field names and nesting. The
 * tables are filled either by calling a load method directly or by adding the component to a node,
 * and they are then read through the static members and the chapter lookup. Because other objects
 * keep raw pointers into these tables, the last tests check addresses as well as contents.
 */
#include "Script/Data/SystemGameData.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/FieldCodec.h"
#include "Engine/TypeRegistry.h"
#include "Script/Data/SystemSaveMain.h"
#include "Script/GameTypes.h"
#include "tests/Script/GameDataFixture.h"

namespace {

using GameData = GameDataFixture;

std::string Dump(const auto& record) {
  return vt::RecordToJson(record).dump();
}

// A campaign is an optional list of volumes, not a record, so it goes through the field codec. An
// absent list is written out too, which lets two campaigns be compared whole.
std::string DumpCampaign(const SystemGameData::Campaign& campaign) {
  return vt::FieldCodec<SystemGameData::Campaign>::Write(campaign).dump();
}

// --- Records ------------------------------------------------------------------------

// A new record of every kind: numbers 0, flags false, texts empty, arrays absent; the dump also
// fixes the field names and their order.
TEST_F(GameData, NewRecordsAreAllZero) {
  EXPECT_EQ(Dump(EnemyData{}),
            R"({"id":0,"blood":0,"power":0,"shell":0,"poisonTime":0,"round":0,"startRound":0})");
  // An absent array must be written as null; an empty one would give [] and fail here.
  EXPECT_EQ(Dump(SectionData{}), R"({"StageID":0,"boosUseKey":false,"enemy":null})");
  EXPECT_EQ(Dump(ChapterData{}),
            R"({"chapterName":"","coin":0,"ScenesID":0,"renUseKey0":false,"renUseKey1":false,)"
            R"("renUseKey2":false,"renUseKey3":false,"renUseKey4":false,"section":null})");
  EXPECT_EQ(Dump(VolumeData{}), R"({"volumeName":"","chapter":null})");
  // These fields are floats, so the dump shows 0.0 where the integer fields of the other records
  // show 0. Changing a field's type would therefore break the expected text.
  EXPECT_EQ(
      Dump(RenPrice{}),
      R"({"power_BasePrice":0.0,"power_UpPriceOffset":0.0,"skill_BasePrice":0.0,"skill_UpPriceOffset":0.0})");
  EXPECT_EQ(Dump(RenData{}), R"({"useKey":false,"basePower":0,"baseSkill":0})");
  // A bare SaveData is not a playable new player: blood 0 is out of range and the loader repairs
  // it to 3. Starting values come from SystemSaveMain::NewPlayer.
  EXPECT_EQ(Dump(SaveData{}),
            R"({"goLevel":0,"nowLevel":0,"goVolume":0,"goChapter":0,"coin":0,"Music_Key":false,)"
            R"("Sound_Key":false,"Vibrate_Key":false,"blood":0,"InfiniteMaxLevel":0,"Ren":null})");

  const ChapterData c{};
  EXPECT_TRUE(c.chapterName.empty());
  EXPECT_FALSE(c.section.has_value());
  const SaveData s{};
  EXPECT_EQ(s.coin, 0u);
  EXPECT_FALSE(s.Ren.has_value());
}

// Records read back from their JSON unchanged (the path the save file takes).
TEST_F(GameData, RecordsRoundTripThroughJson) {
  SystemGameData::LoadLevelDate();
  // The last chapter makes a good sample: a non-ASCII name, flags, a section list and seven
  // enemies nested inside it, so the codec has to recurse through each level.
  const auto& chapter = (*SystemGameData::Volume)[0].chapter->at(8);
  const auto back = vt::RecordCodec<ChapterData>::Read(vt::RecordToJson(chapter));
  EXPECT_EQ(Dump(back), Dump(chapter));
}

TEST_F(GameData, CoinHoldsValuesBeyond32Bits) {
  SaveData s{};
  // 2^32 is 4294967296, plus 5 gives 4294967301; cut to 32 bits it would read 5. The constant has
  // to be 64 bits wide before the shift, since shifting a 32-bit int by 32 is undefined.
  s.coin = (uint64_t{1} << 32) + 5;
  EXPECT_EQ(s.coin, 4294967301u);
  EXPECT_EQ(vt::RecordCodec<SaveData>::Read(vt::RecordToJson(s)).coin, 4294967301u);
}

// --- Tables -------------------------------------------------------------------------

TEST_F(GameData, TablesAbsentUntilComponentCreated) {
  // The tables are static members, shared by the whole process, so this holds only if nothing a
  // previous test loaded is still there.
  EXPECT_FALSE(SystemGameData::RenData.has_value());
  EXPECT_FALSE(SystemGameData::Volume.has_value());
  // With no table loaded, the count and the lookup answer 0 and null instead of dereferencing the
  // empty optional.
  EXPECT_EQ(SystemGameData::ChapterCount(), 0);
  EXPECT_EQ(SystemGameData::FindChapter(0, 0), nullptr);

  // No frame is stepped after this: the tables must be ready as soon as AddComponent returns.
  engine().world().CreateNode("Data")->AddComponent<SystemGameData>();
  ASSERT_TRUE(SystemGameData::RenData.has_value());
  ASSERT_TRUE(SystemGameData::Volume.has_value());
  EXPECT_EQ(SystemGameData::RenData->size(), 5u);
  EXPECT_EQ(SystemGameData::Volume->size(), 2u);
}

TEST_F(GameData, RegisteredByTypeName) {
  // A local registry keeps the lookup below from succeeding through types that another test put
  // into the global one.
  vt::TypeRegistry registry;
  SystemGameData::Register(registry);
  const vt::TypeInfo* type = registry.Find("SystemGameData");
  ASSERT_NE(type, nullptr);
  vt::Node* node = engine().world().CreateNode("Data");
  vt::Component* c = node->AddComponent(*type);
  ASSERT_NE(c, nullptr);
  // Adding by type info returns a base pointer, so the cast is what proves that the registered
  // factory built this class.
  EXPECT_NE(dynamic_cast<SystemGameData*>(c), nullptr);
  EXPECT_TRUE(SystemGameData::Volume.has_value());  // Awake ran
  EXPECT_TRUE(SystemGameData::RenData.has_value());
}

TEST_F(GameData, PriceTableBitForBit) {
  SystemGameData::LoadPriceDate();
  ASSERT_TRUE(SystemGameData::RenData.has_value());
  const auto& t = *SystemGameData::RenData;
  ASSERT_EQ(t.size(), 5u);
  // The factors are given as raw float bits so that no rounding of a decimal literal can hide a
  // difference in the last bit.
  struct Row {
    float powerBase;
    uint32_t powerFactor;
    float skillBase;
    uint32_t skillFactor;
  };
  // Row k belongs to hero index k. The base columns are also what the upgrade panel shows a new
  // player: 1, 2, 5, 10, 20 for power and 4, 2, 5, 10, 20 for skill.
  const Row rows[5] = {
      {1, 0x3FCADDC8u, 4, 0x403B231Bu},   {2, 0x3FBD47EEu, 2, 0x3F8A6ABFu},
      {5, 0x3FE9083Fu, 5, 0x3FE9083Fu},   {10, 0x3FCADDC8u, 10, 0x3FCADDC8u},
      {20, 0x400F1BBDu, 20, 0x400F1BBDu},
  };
  for (size_t k = 0; k < 5; ++k) {
    SCOPED_TRACE("hero " + std::to_string(k + 1));
    EXPECT_EQ(std::bit_cast<uint32_t>(t[k].power_BasePrice),
              std::bit_cast<uint32_t>(rows[k].powerBase));
    EXPECT_EQ(std::bit_cast<uint32_t>(t[k].power_UpPriceOffset), rows[k].powerFactor);
    EXPECT_EQ(std::bit_cast<uint32_t>(t[k].skill_BasePrice),
              std::bit_cast<uint32_t>(rows[k].skillBase));
    EXPECT_EQ(std::bit_cast<uint32_t>(t[k].skill_UpPriceOffset), rows[k].skillFactor);
  }
  // The decimal forms of the factors name the same floats.
  EXPECT_EQ(t[0].power_UpPriceOffset, 1.5848932f);
  EXPECT_EQ(t[0].skill_UpPriceOffset, 2.9240177f);
  EXPECT_EQ(t[1].power_UpPriceOffset, 1.4787576f);
  EXPECT_EQ(t[1].skill_UpPriceOffset, 1.0813826f);
  EXPECT_EQ(t[2].power_UpPriceOffset, 1.8205642f);
  EXPECT_EQ(t[4].power_UpPriceOffset, 2.236068f);
}

TEST_F(GameData, VolumeOneHasNameAndNoChapters) {
  SystemGameData::LoadLevelDate();
  const auto& v = *SystemGameData::Volume;
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].volumeName, "第一卷、村庄危机");
  ASSERT_TRUE(v[0].chapter.has_value());
  EXPECT_EQ(v[0].chapter->size(), 9u);
  EXPECT_EQ(v[1].volumeName, "敬请期待");
  // This volume's chapter list is absent, not empty, so code that walks the volumes must test it
  // before dereferencing.
  EXPECT_FALSE(v[1].chapter.has_value());
  // A walk over the campaign sees zero chapters there.
  EXPECT_EQ(SystemGameData::ChapterCount(), 9);
  EXPECT_EQ(SystemGameData::FindChapter(1, 0), nullptr);
  EXPECT_NE(SystemGameData::FindChapter(0, 8), nullptr);
  // The edges of the lookup: one past the last chapter, one past the last volume, and negative
  // indices. Each must give null, because the arguments are signed and nothing else stops them.
  EXPECT_EQ(SystemGameData::FindChapter(0, 9), nullptr);
  EXPECT_EQ(SystemGameData::FindChapter(2, 0), nullptr);
  EXPECT_EQ(SystemGameData::FindChapter(-1, 0), nullptr);
  EXPECT_EQ(SystemGameData::FindChapter(0, -1), nullptr);
  EXPECT_EQ(SystemGameData::FindChapter(0, 3), &(*v[0].chapter)[3]);  // a reference, not a copy
  // These overloads take the campaign as an argument. The static table holds nine chapters at this
  // point, so 0 and null show that they use what they are given.
  EXPECT_EQ(SystemGameData::ChapterCount(std::nullopt), 0);
  EXPECT_EQ(SystemGameData::FindChapter(std::nullopt, 0, 0), nullptr);
}

TEST_F(GameData, LastEnemyOfTheCampaign) {
  SystemGameData::LoadLevelDate();
  const ChapterData* c = SystemGameData::FindChapter(0, 8);
  ASSERT_NE(c, nullptr);
  // Position 6 is the last of seven, as the size check at the end confirms. The same enemy is the
  // final row of the table in CampaignMatchesTheTables.
  const EnemyData& e = c->section->at(0).enemy->at(6);
  EXPECT_EQ(e.id, 2);
  EXPECT_EQ(e.blood, 1);
  EXPECT_EQ(e.power, 1);
  EXPECT_EQ(e.shell, 0);
  EXPECT_EQ(e.poisonTime, 3);
  EXPECT_EQ(e.round, 6);
  EXPECT_EQ(e.startRound, 1);
  EXPECT_EQ(c->section->at(0).enemy->size(), 7u);
}

TEST_F(GameData, CountsAndFirstAppearances) {
  SystemGameData::LoadLevelDate();
  int chapters = 0, sections = 0, enemies = 0;
  // For each hero, the index of the first chapter that uses them, -1 until one is found. The
  // chapter at index 3 is the first with hero 2's flag set, so first[1] becomes 3.
  int first[5] = {-1, -1, -1, -1, -1};
  for (const VolumeData& v : *SystemGameData::Volume) {
    if (!v.chapter) continue;
    for (const ChapterData& c : *v.chapter) {
      const bool keys[5] = {c.renUseKey0, c.renUseKey1, c.renUseKey2, c.renUseKey3, c.renUseKey4};
      for (int k = 0; k < 5; ++k)
        if (keys[k] && first[k] < 0) first[k] = chapters;
      EXPECT_TRUE(c.renUseKey0) << c.chapterName;  // hero 1 takes part everywhere
      EXPECT_EQ(c.ScenesID, 1);
      // This must be an ASSERT: the loop below dereferences the optional, which is undefined when
      // it is empty.
      ASSERT_TRUE(c.section.has_value());
      EXPECT_GE(c.section->size(), 1u);
      for (const SectionData& s : *c.section) {
        EXPECT_EQ(s.StageID, 1);
        ASSERT_TRUE(s.enemy.has_value());
        EXPECT_GE(s.enemy->size(), 1u);
        // Seven matches enemy slots 0 to 6, the ones the combat tests strike to end a stage.
        EXPECT_LE(s.enemy->size(), 7u);
        enemies += static_cast<int>(s.enemy->size());
        ++sections;
      }
      // Counted only at the end of the body, so that until here the counter is still the index of
      // the current chapter.
      ++chapters;
    }
  }
  EXPECT_EQ(chapters, 9);
  // Seven chapters have one section and two have two: 7 + 4 = 11. Enemies per chapter are 1, 1, 1,
  // 2, 7, 6, 3, 3 and 7, which makes 31.
  EXPECT_EQ(sections, 11);
  EXPECT_EQ(enemies, 31);
  EXPECT_EQ(first[0], 0);
  EXPECT_EQ(first[1], 3);
  EXPECT_EQ(first[2], 4);
  EXPECT_EQ(first[3], 6);
  EXPECT_EQ(first[4], 8);
}

// Every value of the chapter and enemy tables, written out.
TEST_F(GameData, CampaignMatchesTheTables) {
  SystemGameData::LoadLevelDate();
  // The boss list has one flag per section, so its length also states how many sections the
  // chapter must have.
  struct ChapterRow {
    const char* name;
    int coin;
    bool heroes[5];
    std::vector<bool> boss;
  };
  const ChapterRow chapterRows[9] = {
      {"第一章、恶人初现", 1, {1, 0, 0, 0, 0}, {false}},
      {"第二章、恶人偷袭", 1, {1, 0, 0, 0, 0}, {false}},
      {"第三章、恶人壮汉", 1, {1, 0, 0, 0, 0}, {true}},
      {"第四章、恶人双刹", 2, {1, 1, 0, 0, 0}, {false}},
      {"第五章、恶人聚集", 3, {1, 1, 1, 0, 0}, {false}},
      {"第六章、队长出现", 5, {1, 1, 1, 0, 0}, {false, true}},
      {"第七章、队长围攻", 6, {1, 1, 1, 1, 0}, {true, true}},
      {"第八章、毒药刺客", 6, {1, 1, 1, 1, 0}, {false}},
      {"第九章、毒攻小队", 8, {1, 1, 1, 1, 1}, {true}},
  };
  // chapter, section, position, id, blood, power, shell, poisonTime, round, startRound
  const int enemyRows[31][10] = {
      {0, 0, 0, 1, 2, 1, 0, 0, 5, 5},    {1, 0, 0, 1, 3, 2, 0, 0, 5, 0},
      {2, 0, 0, 1, 7, 2, 0, 0, 2, 0},    {3, 0, 0, 1, 5, 2, 0, 0, 5, 0},
      {3, 0, 1, 1, 5, 2, 0, 0, 5, 3},    {4, 0, 0, 1, 3, 1, 0, 0, 7, 0},
      {4, 0, 1, 1, 2, 1, 0, 0, 7, 1},    {4, 0, 2, 1, 2, 1, 0, 0, 7, 2},
      {4, 0, 3, 1, 2, 1, 0, 0, 7, 3},    {4, 0, 4, 1, 2, 1, 0, 0, 7, 4},
      {4, 0, 5, 1, 2, 1, 0, 0, 7, 5},    {4, 0, 6, 1, 2, 1, 0, 0, 7, 6},
      {5, 0, 0, 1, 2, 1, 0, 0, 5, 0},    {5, 0, 1, 1, 2, 1, 0, 0, 5, 1},
      {5, 0, 2, 1, 2, 1, 0, 0, 5, 2},    {5, 0, 3, 1, 2, 1, 0, 0, 5, 3},
      {5, 0, 4, 1, 2, 1, 0, 0, 5, 4},    {5, 1, 0, 3, 3, 5, 15, 0, 5, 5},
      {6, 0, 0, 3, 3, 5, 50, 0, 10, 10}, {6, 1, 0, 3, 3, 5, 50, 0, 10, 10},
      {6, 1, 1, 3, 3, 5, 50, 0, 10, 5},  {7, 0, 0, 2, 3, 1, 0, 3, 3, 0},
      {7, 0, 1, 1, 5, 1, 0, 0, 5, 5},    {7, 0, 2, 1, 5, 1, 0, 0, 5, 5},
      {8, 0, 0, 3, 7, 5, 20, 0, 7, 0},   {8, 0, 1, 2, 6, 1, 0, 3, 6, 6},
      {8, 0, 2, 2, 5, 1, 0, 3, 6, 5},    {8, 0, 3, 2, 4, 1, 0, 3, 6, 4},
      {8, 0, 4, 2, 3, 1, 0, 3, 6, 3},    {8, 0, 5, 2, 2, 1, 0, 3, 6, 2},
      {8, 0, 6, 2, 1, 1, 0, 3, 6, 1},
  };

  const auto& chapters = *(*SystemGameData::Volume)[0].chapter;
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE("chapter " + std::to_string(i));
    const ChapterData& c = chapters[static_cast<size_t>(i)];
    const ChapterRow& row = chapterRows[i];
    EXPECT_EQ(c.chapterName, row.name);
    EXPECT_EQ(c.coin, row.coin);
    EXPECT_EQ(c.renUseKey0, row.heroes[0]);
    EXPECT_EQ(c.renUseKey1, row.heroes[1]);
    EXPECT_EQ(c.renUseKey2, row.heroes[2]);
    EXPECT_EQ(c.renUseKey3, row.heroes[3]);
    EXPECT_EQ(c.renUseKey4, row.heroes[4]);
    // Stops before the flags are compared, since a differing section count would make the loop
    // index past the end of the shorter list.
    ASSERT_EQ(c.section->size(), row.boss.size());
    for (size_t s = 0; s < row.boss.size(); ++s) EXPECT_EQ((*c.section)[s].boosUseKey, row.boss[s]);
  }

  // The rows below only check enemies they name. Matching the total to the 31 rows shows that the
  // campaign has no further enemy without a row.
  size_t listed = 0;
  for (int i = 0; i < 9; ++i)
    for (const SectionData& s : *chapters[static_cast<size_t>(i)].section)
      listed += s.enemy->size();
  EXPECT_EQ(listed, 31u);
  // The first three numbers locate the enemy, the other seven are its values. For {5, 1, 0, 3, 3,
  // 5, 15, 0, 5, 5}, chapter 5, section 1, position 0 holds id 3, blood 3, power 5, shell 15,
  // poisonTime 0, round 5 and startRound 5.
  for (const auto& r : enemyRows) {
    SCOPED_TRACE("chapter " + std::to_string(r[0]) + " section " + std::to_string(r[1]) +
                 " position " + std::to_string(r[2]));
    const EnemyData& e = chapters.at(static_cast<size_t>(r[0]))
                             .section->at(static_cast<size_t>(r[1]))
                             .enemy->at(static_cast<size_t>(r[2]));
    EXPECT_EQ(e.id, r[3]);
    EXPECT_EQ(e.blood, r[4]);
    EXPECT_EQ(e.power, r[5]);
    EXPECT_EQ(e.shell, r[6]);
    EXPECT_EQ(e.poisonTime, r[7]);
    EXPECT_EQ(e.round, r[8]);
    EXPECT_EQ(e.startRound, r[9]);
  }
}

// A second component keeps the tables the first one built (the very records), and building
// them again gives equal tables, field by field.
TEST_F(GameData, TablesBuiltTwiceAreEqual) {
  engine().world().CreateNode("A")->AddComponent<SystemGameData>();
  const std::string campaign1 = DumpCampaign(SystemGameData::Volume);
  const std::string prices1 =
      vt::FieldCodec<std::optional<std::vector<RenPrice>>>::Write(SystemGameData::RenData).dump();
  // Guards the comparisons that follow: two absent tables would also dump to equal text.
  EXPECT_GT(campaign1.size(), 1000u);
  // Addresses are taken before the second component exists, because a rebuilt table would give the
  // same text and only its place in memory could tell it apart.
  const ChapterData* first = SystemGameData::FindChapter(0, 0);
  const RenPrice* firstPrice = &SystemGameData::RenData->at(0);

  engine().world().CreateNode("B")->AddComponent<SystemGameData>();
  EXPECT_EQ(SystemGameData::FindChapter(0, 0), first);
  EXPECT_EQ(&SystemGameData::RenData->at(0), firstPrice);
  EXPECT_EQ(DumpCampaign(SystemGameData::Volume), campaign1);
  EXPECT_EQ(
      vt::FieldCodec<std::optional<std::vector<RenPrice>>>::Write(SystemGameData::RenData).dump(),
      prices1);

  // Built again from the constants, the campaign is the same every time.
  auto a = SystemGameData::BuildCampaign();
  auto b = SystemGameData::BuildCampaign();
  EXPECT_EQ(DumpCampaign(a), DumpCampaign(b));
  EXPECT_EQ(DumpCampaign(a), campaign1);
}

// A controller keeps a pointer to its chapter for a whole play; loading the menu again (which
// creates another SystemGameData) must not free the records under it. Under AddressSanitizer a
// freed record is a heap-use-after-free here.
TEST_F(GameData, ChapterRecordOutlivesMenuReloads) {
  // The types have to be registered before the scene loads, as its components are created from
  // them.
  RegisterGameTypes(vt::TypeRegistry::Global());
  ASSERT_TRUE(engine().scenes().LoadSceneNow("Menu"));
  const ChapterData* chapter = SystemGameData::FindChapter(0, 8);
  ASSERT_NE(chapter, nullptr);
  // Both pointers lead into the storage of a vector, so replacing or growing that vector would
  // leave them dangling.
  const RenPrice* price = &SystemGameData::RenData->at(4);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(engine().scenes().LoadSceneNow("Menu"));
  // Read through the old pointers on purpose; a fresh lookup would find valid records even if the
  // earlier ones had been freed.
  EXPECT_EQ(chapter->chapterName, "第九章、毒攻小队");
  ASSERT_TRUE(chapter->section.has_value());
  EXPECT_EQ(chapter->section->at(0).enemy->at(6).startRound, 1);
  EXPECT_EQ(price->power_BasePrice, 20.0f);
  EXPECT_EQ(SystemGameData::FindChapter(0, 8), chapter);
}

}  // namespace
