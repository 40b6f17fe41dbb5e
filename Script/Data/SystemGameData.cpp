/*
 * Builds the upgrade prices and the story campaign from constants and keeps each in a static
 * optional shared by the whole process. Awake fills both through the Load methods, which build
 * only when the optional is empty. The Build methods return fresh tables and store nothing, so a
 * caller can get one without touching the shared state. Lookups work on Volume or on a campaign
 * passed in, and treat an empty one as having no chapters. The reset hook set up in Register
 * empties both optionals again.
 */
#include "Script/Data/SystemGameData.h"

#include <initializer_list>
#include <utility>

#include "Engine/ClassState.h"
#include "Engine/TypeRegistry.h"

std::optional<std::vector<RenPrice>> SystemGameData::RenData;
SystemGameData::Campaign SystemGameData::Volume;

namespace {

// The growth factors are the single-precision values nearest to the roots named beside them;
// the tests check every one against its bit pattern.
constexpr float kTenFifth = 1.5848932f;       // 10^(1/5), bits 3FCADDC8
// A root as the factor fixes the growth over a whole number of levels: ten steps of this one
// multiply a price by 50, five steps of kTwentyFifth by 20, and two steps of kFiveHalf by 5.
constexpr float kFiftyTenth = 1.4787576f;     // 50^(1/10), bits 3FBD47EE
constexpr float kFiftyFiftieth = 1.0813826f;  // 50^(1/50), bits 3F8A6ABF
constexpr float kFiveTwoThirds = 2.9240177f;  // 5^(2/3), bits 403B231B
constexpr float kTwentyFifth = 1.8205642f;    // 20^(1/5), bits 3FE9083F
constexpr float kFiveHalf = 2.236068f;        // 5^(1/2), bits 400F1BBD

// Every section of the campaign uses stage model 1.
SectionData Section(bool boss, std::initializer_list<EnemyData> enemies) {
  SectionData s{};
  s.StageID = 1;
  s.boosUseKey = boss;
  // The list is set even when it is empty, so a section built here never has an absent enemy
  // array. The order of the entries is the order of the positions, so moving an entry moves that
  // enemy to another marker.
  s.enemy = std::vector<EnemyData>(enemies);
  return s;
}

// Every chapter of the campaign uses scenery set 1. `heroes` lists the heroes (1..5) taking part.
ChapterData Chapter(std::string name, int32_t coin, std::initializer_list<int> heroes,
                    std::initializer_list<SectionData> sections) {
  ChapterData c{};
  c.chapterName = std::move(name);
  c.coin = coin;
  c.ScenesID = 1;
  // The five flags are separate fields, so this array of pointers lets a hero number select one:
  // hero 4 goes to keys[3], which is renUseKey3. Numbers must stay within 1 to 5, because the
  // index is not checked.
  bool* keys[5] = {&c.renUseKey0, &c.renUseKey1, &c.renUseKey2, &c.renUseKey3, &c.renUseKey4};
  for (int hero : heroes) *keys[hero - 1] = true;
  c.section = std::vector<SectionData>(sections);
  return c;
}

}  // namespace

// Row order is hero order. Base and factor are matched so that every price comes to 100, apart
// from rounding, after a whole number of steps: hero 2's power costs 2 x 50^(10/10) = 100 at level
// 11 and hero 5's costs 20 x 5^(2/2) = 100 at level 3. Changing one number of a pair without the
// other moves that point.
std::vector<RenPrice> SystemGameData::BuildPriceTable() {
  return {
      RenPrice{.power_BasePrice = 1,
               .power_UpPriceOffset = kTenFifth,
               .skill_BasePrice = 4,
               .skill_UpPriceOffset = kFiveTwoThirds},
      RenPrice{.power_BasePrice = 2,
               .power_UpPriceOffset = kFiftyTenth,
               .skill_BasePrice = 2,
               .skill_UpPriceOffset = kFiftyFiftieth},
      RenPrice{.power_BasePrice = 5,
               .power_UpPriceOffset = kTwentyFifth,
               .skill_BasePrice = 5,
               .skill_UpPriceOffset = kTwentyFifth},
      RenPrice{.power_BasePrice = 10,
               .power_UpPriceOffset = kTenFifth,
               .skill_BasePrice = 10,
               .skill_UpPriceOffset = kTenFifth},
      RenPrice{.power_BasePrice = 20,
               .power_UpPriceOffset = kFiveHalf,
               .skill_BasePrice = 20,
               .skill_UpPriceOffset = kFiveHalf},
  };
}

// Designated initialisers must follow the declaration order of EnemyData, so shell and poisonTime
// go between power and round. Where a section gives its enemies different startRound values, as
// the seven of chapter five with 0 to 6, their countdowns begin apart and the first attacks do not
// all fall together.
std::vector<VolumeData> SystemGameData::BuildCampaign() {
  // Chapter(name, coin, heroes, sections); Section(boss, enemies). An enemy leaves out what it
  // shares with a plain one: no armour (shell 0) and a plain attack (poisonTime 0).
  std::vector<ChapterData> chapters = {
      Chapter("第一章、恶人初现", 1, {1},
              {Section(false, {{.id = 1, .blood = 2, .power = 1, .round = 5, .startRound = 5}})}),
      Chapter("第二章、恶人偷袭", 1, {1},
              {Section(false, {{.id = 1, .blood = 3, .power = 2, .round = 5, .startRound = 0}})}),
      Chapter("第三章、恶人壮汉", 1, {1},
              {Section(true, {{.id = 1, .blood = 7, .power = 2, .round = 2, .startRound = 0}})}),
      Chapter("第四章、恶人双刹", 2, {1, 2},
              {Section(false,
                       {
                           {.id = 1, .blood = 5, .power = 2, .round = 5, .startRound = 0},
                           {.id = 1, .blood = 5, .power = 2, .round = 5, .startRound = 3},
                       })}),
      Chapter("第五章、恶人聚集", 3, {1, 2, 3},
              {Section(false,
                       {
                           {.id = 1, .blood = 3, .power = 1, .round = 7, .startRound = 0},
                           {.id = 1, .blood = 2, .power = 1, .round = 7, .startRound = 1},
                           {.id = 1, .blood = 2, .power = 1, .round = 7, .startRound = 2},
                           {.id = 1, .blood = 2, .power = 1, .round = 7, .startRound = 3},
                           {.id = 1, .blood = 2, .power = 1, .round = 7, .startRound = 4},
                           {.id = 1, .blood = 2, .power = 1, .round = 7, .startRound = 5},
                           {.id = 1, .blood = 2, .power = 1, .round = 7, .startRound = 6},
                       })}),
      Chapter(
          "第六章、队长出现", 5, {1, 2, 3},
          {
              Section(false,
                      {
                          {.id = 1, .blood = 2, .power = 1, .round = 5, .startRound = 0},
                          {.id = 1, .blood = 2, .power = 1, .round = 5, .startRound = 1},
                          {.id = 1, .blood = 2, .power = 1, .round = 5, .startRound = 2},
                          {.id = 1, .blood = 2, .power = 1, .round = 5, .startRound = 3},
                          {.id = 1, .blood = 2, .power = 1, .round = 5, .startRound = 4},
                      }),
              Section(
                  true,
                  {{.id = 3, .blood = 3, .power = 5, .shell = 15, .round = 5, .startRound = 5}}),
          }),
      Chapter(
          "第七章、队长围攻", 6, {1, 2, 3, 4},
          {
              Section(
                  true,
                  {{.id = 3, .blood = 3, .power = 5, .shell = 50, .round = 10, .startRound = 10}}),
              Section(
                  true,
                  {
                      {.id = 3, .blood = 3, .power = 5, .shell = 50, .round = 10, .startRound = 10},
                      {.id = 3, .blood = 3, .power = 5, .shell = 50, .round = 10, .startRound = 5},
                  }),
          }),
      Chapter(
          "第八章、毒药刺客", 6, {1, 2, 3, 4},
          {Section(
              false,
              {
                  {.id = 2, .blood = 3, .power = 1, .poisonTime = 3, .round = 3, .startRound = 0},
                  {.id = 1, .blood = 5, .power = 1, .round = 5, .startRound = 5},
                  {.id = 1, .blood = 5, .power = 1, .round = 5, .startRound = 5},
              })}),
      Chapter(
          "第九章、毒攻小队", 8, {1, 2, 3, 4, 5},
          {Section(
              true,
              {
                  {.id = 3, .blood = 7, .power = 5, .shell = 20, .round = 7, .startRound = 0},
                  {.id = 2, .blood = 6, .power = 1, .poisonTime = 3, .round = 6, .startRound = 6},
                  {.id = 2, .blood = 5, .power = 1, .poisonTime = 3, .round = 6, .startRound = 5},
                  {.id = 2, .blood = 4, .power = 1, .poisonTime = 3, .round = 6, .startRound = 4},
                  {.id = 2, .blood = 3, .power = 1, .poisonTime = 3, .round = 6, .startRound = 3},
                  {.id = 2, .blood = 2, .power = 1, .poisonTime = 3, .round = 6, .startRound = 2},
                  {.id = 2, .blood = 1, .power = 1, .poisonTime = 3, .round = 6, .startRound = 1},
              })}),
  };

  std::vector<VolumeData> volumes(2);
  volumes[0].volumeName = "第一卷、村庄危机";
  // The chapters are moved, not copied, so the local vector must not be used after this line.
  volumes[0].chapter = std::move(chapters);
  volumes[1].volumeName = "敬请期待";  // coming soon: no chapters
  return volumes;
}

void SystemGameData::LoadPriceDate() {
  if (!RenData) RenData = BuildPriceTable();
}

void SystemGameData::LoadLevelDate() {
  if (!Volume) Volume = BuildCampaign();
}

int SystemGameData::ChapterCount() {
  return ChapterCount(Volume);
}

// Takes the campaign as an argument so that one that is not stored can be counted too, as
// SystemSaveMain::Repair does when no table is built yet. The built campaign gives 9 + 0 = 9.
int SystemGameData::ChapterCount(const Campaign& campaign) {
  if (!campaign) return 0;
  int count = 0;
  for (const VolumeData& v : *campaign)
    if (v.chapter) count += static_cast<int>(v.chapter->size());
  return count;
}

const ChapterData* SystemGameData::FindChapter(int volume, int chapter) {
  return FindChapter(Volume, volume, chapter);
}

// The result points into the given campaign and is valid only as long as that object lives and its
// vectors are unchanged. Repair may pass a local campaign, and it only tests the result for null.
const ChapterData* SystemGameData::FindChapter(const Campaign& campaign, int volume, int chapter) {
  // Negative indices are turned away before the casts to size_t below, which would make huge
  // numbers of them.
  if (!campaign || volume < 0 || chapter < 0) return nullptr;
  if (static_cast<size_t>(volume) >= campaign->size()) return nullptr;
  const auto& chapters = (*campaign)[static_cast<size_t>(volume)].chapter;
  // In the built campaign (0, 8) is the last chapter; (0, 9) fails on the size and (1, 0) on the
  // absent array.
  if (!chapters || static_cast<size_t>(chapter) >= chapters->size()) return nullptr;
  return &(*chapters)[static_cast<size_t>(chapter)];
}

void SystemGameData::Awake() {
  // The two tables do not depend on each other. When both exist already, this costs two presence
  // checks.
  LoadPriceDate();
  LoadLevelDate();
}

void SystemGameData::Register(vt::TypeRegistry& registry) {
  registry.Add<SystemGameData>("SystemGameData");
  // Back to no tables, as when the program starts (tests and a fresh game in the same process).
  vt::ClassState::OnReset("SystemGameData", [] {
    // Resetting destroys the tables, so no pointer from FindChapter may be kept across it. The
    // next Awake builds them again.
    RenData.reset();
    Volume.reset();
  });
}
