/*
 * Keeps the hero prices and the campaign (volumes, chapters, sections, enemies) in two static
 * optionals shared by the whole process. Awake fills each one if it is still empty, so later
 * holders reuse the same tables. The Build functions return a fresh table without storing it,
 * which lets SystemSaveMain::CheckInvariants test a save before the campaign is loaded. The
 * lookups work on a given campaign or on the stored one, and report zero or null when there is
 * none.
 */
#include "Script/SystemGameData.h"

#include <initializer_list>
#include <utility>

#include "Engine/ClassState.h"
#include "Engine/TypeRegistry.h"

// An empty optional means not built yet, which is what the Load functions test.
std::optional<std::vector<RenPrice>> SystemGameData::RenData;
SystemGameData::Campaign SystemGameData::Volume;

namespace {

// The growth factors are the single-precision values nearest to the roots named beside them;
// the tests check every one against its bit pattern.
constexpr float kTenFifth = 1.5848932f;       // 10^(1/5), bits 3FCADDC8
constexpr float kFiftyTenth = 1.4787576f;     // 50^(1/10), bits 3FBD47EE
// Fifty multiplications by this factor give 50, where kFiftyTenth needs ten.
constexpr float kFiftyFiftieth = 1.0813826f;  // 50^(1/50), bits 3F8A6ABF
// Three multiplications by this factor give 5^2 = 25.
constexpr float kFiveTwoThirds = 2.9240177f;  // 5^(2/3), bits 403B231B
constexpr float kTwentyFifth = 1.8205642f;    // 20^(1/5), bits 3FE9083F
constexpr float kFiveHalf = 2.236068f;        // 5^(1/2), bits 400F1BBD

// All four arguments are floats, so the compiler does not notice a swapped pair; the power pair
// comes before the skill pair.
RenPrice Price(float powerBase, float powerFactor, float skillBase, float skillFactor) {
  RenPrice p{};
  p.power_BasePrice = powerBase;
  p.power_UpPriceOffset = powerFactor;
  p.skill_BasePrice = skillBase;
  p.skill_UpPriceOffset = skillFactor;
  return p;
}

// Seven integers in a row, so a misplaced value still compiles. The order has to match the list at
// the top of BuildCampaign.
EnemyData Enemy(int32_t id, int32_t blood, int32_t power, int32_t shell, int32_t poisonTime,
                int32_t round, int32_t startRound) {
  EnemyData e{};
  e.id = id;
  e.blood = blood;
  e.power = power;
  e.shell = shell;
  e.poisonTime = poisonTime;
  e.round = round;
  e.startRound = startRound;
  return e;
}

// Every section of the campaign uses stage model 1.
SectionData Section(bool boss, std::initializer_list<EnemyData> enemies) {
  SectionData s{};
  s.StageID = 1;
  s.boosUseKey = boss;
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
  // Maps a hero number to its separate flag: {1, 2, 3} sets renUseKey0, renUseKey1 and renUseKey2.
  // Numbers must stay within 1..5, since hero - 1 indexes this five-entry array.
  bool* keys[5] = {&c.renUseKey0, &c.renUseKey1, &c.renUseKey2, &c.renUseKey3, &c.renUseKey4};
  for (int hero : heroes) *keys[hero - 1] = true;
  c.section = std::vector<SectionData>(sections);
  return c;
}

}  // namespace

// The first two rows grow power and skill by different factors; in the other three both use the
// same base and factor.
std::vector<RenPrice> SystemGameData::BuildPriceTable() {
  return {
      Price(1, kTenFifth, 4, kFiveTwoThirds),  Price(2, kFiftyTenth, 2, kFiftyFiftieth),
      Price(5, kTwentyFifth, 5, kTwentyFifth), Price(10, kTenFifth, 10, kTenFifth),
      Price(20, kFiveHalf, 20, kFiveHalf),
  };
}

// Positions matter here: a save names its chapter by volume and chapter index, so inserting or
// reordering chapters changes what existing saves point to. The total matters too, because the
// nine chapters are what make SystemSaveMain accept goLevel and nowLevel from 0 to 9.
std::vector<VolumeData> SystemGameData::BuildCampaign() {
  // Chapter(name, coin, heroes, sections); Section(boss, enemies);
  // Enemy(id, blood, power, shell, poisonTime, round, startRound).
  std::vector<ChapterData> chapters = {
      Chapter("第一章、恶人初现", 1, {1}, {Section(false, {Enemy(1, 2, 1, 0, 0, 5, 5)})}),
      Chapter("第二章、恶人偷袭", 1, {1}, {Section(false, {Enemy(1, 3, 2, 0, 0, 5, 0)})}),
      Chapter("第三章、恶人壮汉", 1, {1}, {Section(true, {Enemy(1, 7, 2, 0, 0, 2, 0)})}),
      Chapter("第四章、恶人双刹", 2, {1, 2},
              {Section(false,
                       {
                           Enemy(1, 5, 2, 0, 0, 5, 0),
                           Enemy(1, 5, 2, 0, 0, 5, 3),
                       })}),
      Chapter("第五章、恶人聚集", 3, {1, 2, 3},
              {Section(false,
                       {
                           Enemy(1, 3, 1, 0, 0, 7, 0),
                           Enemy(1, 2, 1, 0, 0, 7, 1),
                           Enemy(1, 2, 1, 0, 0, 7, 2),
                           Enemy(1, 2, 1, 0, 0, 7, 3),
                           Enemy(1, 2, 1, 0, 0, 7, 4),
                           Enemy(1, 2, 1, 0, 0, 7, 5),
                           Enemy(1, 2, 1, 0, 0, 7, 6),
                       })}),
      Chapter("第六章、队长出现", 5, {1, 2, 3},
              {
                  Section(false,
                          {
                              Enemy(1, 2, 1, 0, 0, 5, 0),
                              Enemy(1, 2, 1, 0, 0, 5, 1),
                              Enemy(1, 2, 1, 0, 0, 5, 2),
                              Enemy(1, 2, 1, 0, 0, 5, 3),
                              Enemy(1, 2, 1, 0, 0, 5, 4),
                          }),
                  Section(true, {Enemy(3, 3, 5, 15, 0, 5, 5)}),
              }),
      Chapter("第七章、队长围攻", 6, {1, 2, 3, 4},
              {
                  Section(true, {Enemy(3, 3, 5, 50, 0, 10, 10)}),
                  Section(true,
                          {
                              Enemy(3, 3, 5, 50, 0, 10, 10),
                              Enemy(3, 3, 5, 50, 0, 10, 5),
                          }),
              }),
      Chapter("第八章、毒药刺客", 6, {1, 2, 3, 4},
              {Section(false,
                       {
                           Enemy(2, 3, 1, 0, 3, 3, 0),
                           Enemy(1, 5, 1, 0, 0, 5, 5),
                           Enemy(1, 5, 1, 0, 0, 5, 5),
                       })}),
      Chapter("第九章、毒攻小队", 8, {1, 2, 3, 4, 5},
              {Section(true,
                       {
                           Enemy(3, 7, 5, 20, 0, 7, 0),
                           Enemy(2, 6, 1, 0, 3, 6, 6),
                           Enemy(2, 5, 1, 0, 3, 6, 5),
                           Enemy(2, 4, 1, 0, 3, 6, 4),
                           Enemy(2, 3, 1, 0, 3, 6, 3),
                           Enemy(2, 2, 1, 0, 3, 6, 2),
                           Enemy(2, 1, 1, 0, 3, 6, 1),
                       })}),
  };

  std::vector<VolumeData> volumes(2);
  volumes[0].volumeName = "第一卷、村庄危机";
  // Moves the nested lists instead of copying them; chapters must not be read after this.
  volumes[0].chapter = std::move(chapters);
  // Without a chapter list this volume adds nothing to ChapterCount, and FindChapter(1, 0) returns
  // null.
  volumes[1].volumeName = "敬请期待";  // coming soon: no chapters
  return volumes;
}

void SystemGameData::LoadPriceDate() {
  if (!RenData) RenData = BuildPriceTable();
}

void SystemGameData::LoadLevelDate() {
  // An existing campaign is kept, since replacing it would leave the pointers that FindChapter
  // returned from Volume dangling.
  if (!Volume) Volume = BuildCampaign();
}

int SystemGameData::ChapterCount() {
  // Gives 0 until LoadLevelDate has run, and 9 with the campaign built above.
  return ChapterCount(Volume);
}

int SystemGameData::ChapterCount(const Campaign& campaign) {
  if (!campaign) return 0;
  int count = 0;
  // Sums over all volumes, so the result is a campaign-wide total and not a valid range for a
  // chapter index inside one volume.
  for (const VolumeData& v : *campaign)
    if (v.chapter) count += static_cast<int>(v.chapter->size());
  return count;
}

const ChapterData* SystemGameData::FindChapter(int volume, int chapter) {
  return FindChapter(Volume, volume, chapter);
}

// Both indices count from zero: in the built campaign (0, 8) is the ninth chapter and (0, 9) is
// null.
const ChapterData* SystemGameData::FindChapter(const Campaign& campaign, int volume, int chapter) {
  if (!campaign || volume < 0 || chapter < 0) return nullptr;
  if (static_cast<size_t>(volume) >= campaign->size()) return nullptr;
  const auto& chapters = (*campaign)[static_cast<size_t>(volume)].chapter;
  if (!chapters || static_cast<size_t>(chapter) >= chapters->size()) return nullptr;
  // Points into the campaign passed in, so it is valid only while that campaign lives unchanged.
  // CheckInvariants can pass a local one because it tests the result for null and does not keep
  // it.
  return &(*chapters)[static_cast<size_t>(chapter)];
}

void SystemGameData::Awake() {
  LoadPriceDate();
  LoadLevelDate();
}

void SystemGameData::Register(vt::TypeRegistry& registry) {
  // No fields are registered, as the tables come from code and not from scene data.
  registry.Add<SystemGameData>("SystemGameData");
  // Back to no tables, as when the program starts (tests and a fresh game in the same process).
  vt::ClassState::OnReset("SystemGameData", [] {
    RenData.reset();
    // This ends the life of the stored chapters, so a pointer from FindChapter must not be used
    // across a reset. The next Awake builds both tables again.
    Volume.reset();
  });
}
