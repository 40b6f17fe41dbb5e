#pragma once

// The game's built-in data: the story campaign (two volumes; a volume holds chapters, a chapter
// holds its stages, called sections, and a section the enemies of each position), the upgrade
// prices of the five heroes, and the component that builds both tables from constants into
// class-level fields when it is created.
//
// Records are plain structs. `VisitFields` lists every field once, in declaration order, under
// its exact name; it drives JSON writing and reading (Engine/FieldCodec.h) and the automation
// dump. It takes the visitor by forwarding reference because the codec passes temporaries. A
// value-initialised record (`T{}`) has every number 0, every flag false, every text empty and every
// array absent (std::nullopt, written as JSON null).
//
// Records are shared by reference: readers take `const ChapterData&` (or a pointer from
// FindChapter) and never copy them. Such a reference stays valid for the whole process: the
// tables are built once, by the first SystemGameData component, and every later one (each load
// of the menu makes one) keeps them, since a rebuild would give equal content.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Component.h"

namespace vt {
class TypeRegistry;
}

// One enemy of a stage.
struct EnemyData {
  int32_t id = 0;          // enemy kind; the model is the resource "Enemy/Enemy" + id
  int32_t blood = 0;       // hit points at spawn
  int32_t power = 0;       // damage of one attack, or poison added by a poisoning enemy
  int32_t shell = 0;       // armour at spawn (0 = none)
  int32_t poisonTime = 0;  // 0: plain attack; above 0: the attack adds this many poison turns
  int32_t round = 0;       // countdown value after each attack
  int32_t startRound = 0;  // countdown value at spawn

  template <class V>
  void VisitFields(V&& v) {
    v("id", id);
    v("blood", blood);
    v("power", power);
    v("shell", shell);
    v("poisonTime", poisonTime);
    v("round", round);
    v("startRound", startRound);
  }
};

// One stage of a chapter.
struct SectionData {
  int32_t StageID = 0;                          // stage model within the chapter's scenery set
  bool boosUseKey = false;                      // the stage uses the boss layout
  std::optional<std::vector<EnemyData>> enemy;  // index = position number; 1..7 entries

  template <class V>
  void VisitFields(V&& v) {
    v("StageID", StageID);
    v("boosUseKey", boosUseKey);
    v("enemy", enemy);
  }
};

// One chapter: one playable level of the campaign.
struct ChapterData {
  std::string chapterName;
  int32_t coin = 0;         // paid on the first win
  int32_t ScenesID = 0;     // scenery set of the play scene
  bool renUseKey0 = false;  // heroes 1..5 take part
  bool renUseKey1 = false;
  bool renUseKey2 = false;
  bool renUseKey3 = false;
  bool renUseKey4 = false;
  std::optional<std::vector<SectionData>> section;  // stages in play order; at least one

  template <class V>
  void VisitFields(V&& v) {
    v("chapterName", chapterName);
    v("coin", coin);
    v("ScenesID", ScenesID);
    v("renUseKey0", renUseKey0);
    v("renUseKey1", renUseKey1);
    v("renUseKey2", renUseKey2);
    v("renUseKey3", renUseKey3);
    v("renUseKey4", renUseKey4);
    v("section", section);
  }
};

// One volume of the campaign. Absent chapters: the volume is only announced ("coming soon") and
// counts as a volume with zero chapters.
struct VolumeData {
  std::string volumeName;
  std::optional<std::vector<ChapterData>> chapter;

  template <class V>
  void VisitFields(V&& v) {
    v("volumeName", volumeName);
    v("chapter", chapter);
  }
};

// The upgrade prices of one hero: price = base x factor^(level - 1) (rounded to a whole number by
// the upgrade panel).
struct RenPrice {
  float power_BasePrice = 0;
  float power_UpPriceOffset = 0;
  float skill_BasePrice = 0;
  float skill_UpPriceOffset = 0;

  template <class V>
  void VisitFields(V&& v) {
    v("power_BasePrice", power_BasePrice);
    v("power_UpPriceOffset", power_UpPriceOffset);
    v("skill_BasePrice", skill_BasePrice);
    v("skill_UpPriceOffset", skill_UpPriceOffset);
  }
};

// Owner of the built-in tables. Creating the component (Awake) builds the price table and then
// the campaign; both are absent until then and are kept for the whole process.
class SystemGameData : public vt::Component {
 public:
  using Campaign = std::optional<std::vector<VolumeData>>;

  // The price table, one row per hero, heroes 1 to 5 in order. (Named RenData, holds RenPrice.)
  static std::optional<std::vector<RenPrice>> RenData;
  // The campaign: volume 0 with nine chapters, volume 1 announced only.
  static Campaign Volume;

  // Build the table and store it, unless it is built already: the first one is kept, so that
  // pointers into it never dangle.
  static void LoadPriceDate();
  static void LoadLevelDate();

  // New tables built from the constants, not stored anywhere.
  static std::vector<RenPrice> BuildPriceTable();
  static std::vector<VolumeData> BuildCampaign();

  // The number of chapters of all volumes (a volume with absent chapters counts 0; an absent
  // campaign has 0 chapters). Global chapter indices run from 0 to this number - 1.
  static int ChapterCount();
  static int ChapterCount(const Campaign& campaign);
  // Chapter `chapter` of volume `volume`, or nullptr when there is no such chapter (negative or
  // too large indices, absent chapter array, absent campaign).
  static const ChapterData* FindChapter(int volume, int chapter);
  static const ChapterData* FindChapter(const Campaign& campaign, int volume, int chapter);

  void Awake() override;

  static void Register(vt::TypeRegistry& registry);
};
