#include "Script/Data/SystemSaveMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Files.h"
#include "Engine/TypeRegistry.h"
#include "Script/Data/SystemGameData.h"
#include "tests/Script/GameDataFixture.h"

namespace fs = std::filesystem;

namespace {

using SaveFile = GameDataFixture;

const std::string kBom = "\xEF\xBB\xBF";

// The whole new-player file, byte for byte: the mark, then 39 lines, no final line feed.
const std::string kNewPlayerFile = kBom + R"({
  "goLevel": 0,
  "nowLevel": 0,
  "goVolume": 0,
  "goChapter": 0,
  "coin": 0,
  "Music_Key": true,
  "Sound_Key": true,
  "Vibrate_Key": true,
  "blood": 3,
  "InfiniteMaxLevel": 0,
  "Ren": [
    {
      "useKey": false,
      "basePower": 1,
      "baseSkill": 1
    },
    {
      "useKey": false,
      "basePower": 1,
      "baseSkill": 1
    },
    {
      "useKey": false,
      "basePower": 1,
      "baseSkill": 1
    },
    {
      "useKey": false,
      "basePower": 1,
      "baseSkill": 1
    },
    {
      "useKey": false,
      "basePower": 1,
      "baseSkill": 1
    }
  ]
})";

// A good save that differs from the new player (compact, no mark: the reader takes any layout).
std::string GoodSave(uint64_t coin, int goLevel = 4) {
  return R"({"goLevel":)" + std::to_string(goLevel) +
         R"(,"nowLevel":3,"goVolume":0,"goChapter":3,"coin":)" + std::to_string(coin) +
         R"(,"Music_Key":false,"Sound_Key":true,"Vibrate_Key":true,"blood":5,"InfiniteMaxLevel":12,)"
         R"("Ren":[{"useKey":true,"basePower":3,"baseSkill":2},{"useKey":true,"basePower":1,"baseSkill":3},)"
         R"({"useKey":false,"basePower":1,"baseSkill":1},{"useKey":false,"basePower":1,"baseSkill":1},)"
         R"({"useKey":false,"basePower":1,"baseSkill":1}]})";
}

void ExpectNewPlayer(const SaveData& s) {
  EXPECT_EQ(s.goLevel, 0);
  EXPECT_EQ(s.nowLevel, 0);
  EXPECT_EQ(s.goVolume, 0);
  EXPECT_EQ(s.goChapter, 0);
  EXPECT_EQ(s.coin, 0u);
  EXPECT_TRUE(s.Music_Key);
  EXPECT_TRUE(s.Sound_Key);
  EXPECT_TRUE(s.Vibrate_Key);
  EXPECT_EQ(s.blood, 3);
  EXPECT_EQ(s.InfiniteMaxLevel, 0);
  ASSERT_TRUE(s.Ren.has_value());
  ASSERT_EQ(s.Ren->size(), 5u);
  for (const RenData& r : *s.Ren) {
    EXPECT_FALSE(r.useKey);
    EXPECT_EQ(r.basePower, 1);
    EXPECT_EQ(r.baseSkill, 1);
  }
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// --- Path and format ---------------------------------------------------------------------------

TEST_F(SaveFile, PathIsDataFolderFollowedBySaveName) {
  EXPECT_EQ(SystemSaveMain::Save_Name, "/VespertopSave.txt");
  EXPECT_EQ(SystemSaveMain::SavePath().string(), data_.string() + "/VespertopSave.txt");
  EXPECT_EQ(SystemSaveMain::BackupPath().string(), data_.string() + "/VespertopSave.txt.bak");
}

TEST_F(SaveFile, FirstStartWritesTheExactNewPlayerFile) {
  EXPECT_EQ(SystemSaveMain::mySave, nullptr);
  ASSERT_FALSE(fs::exists(SavePath()));
  engine().world().CreateNode("Save")->AddComponent<SystemSaveMain>();  // Awake loads

  ASSERT_NE(SystemSaveMain::mySave, nullptr);
  ExpectNewPlayer(*SystemSaveMain::mySave);
  ASSERT_TRUE(fs::exists(SavePath()));
  const std::string bytes = ReadBytes(SavePath());
  EXPECT_EQ(bytes, kNewPlayerFile);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n') + 1, 39);
  EXPECT_EQ(bytes.substr(0, 5), kBom + "{\n");
  EXPECT_NE(bytes.back(), '\n');
  EXPECT_EQ(SystemSaveMain::ToFileText(*SystemSaveMain::NewPlayer()), kNewPlayerFile);
  EXPECT_TRUE(ErrorLines().empty());
  EXPECT_FALSE(fs::exists(SystemSaveMain::BackupPath()));  // there was nothing to keep
}

TEST_F(SaveFile, SavingTwiceGivesIdenticalFiles) {
  SystemSaveMain::LoadGameDate();
  SystemSaveMain::mySave->coin = 1234;
  SystemSaveMain::mySave->Ren->at(2).baseSkill = 7;
  SystemSaveMain::SaveGameDate();
  const std::string first = ReadBytes(SavePath());
  SystemSaveMain::SaveGameDate();
  EXPECT_EQ(ReadBytes(SavePath()), first);
  EXPECT_TRUE(Contains(first, "\"coin\": 1234,\n"));
  EXPECT_FALSE(fs::exists(SavePath().string() + ".tmp"));
}

TEST_F(SaveFile, MissingKeyLeavesZeroAndExtraKeyIsIgnored) {
  std::string text = GoodSave(10);
  const std::string vibrate = R"("Vibrate_Key":true,)";
  text.replace(text.find(vibrate), vibrate.size(), R"("extraKey":{"a":[1,2]},)");
  WriteBytes(SavePath(), kBom + text);
  SystemSaveMain::LoadGameDate();
  const SaveData& s = *SystemSaveMain::mySave;
  EXPECT_FALSE(s.Vibrate_Key);
  EXPECT_TRUE(s.Sound_Key);
  EXPECT_FALSE(s.Music_Key);
  EXPECT_EQ(s.coin, 10u);
  EXPECT_EQ(s.goLevel, 4);
  EXPECT_EQ(s.Ren->at(0).basePower, 3);
  EXPECT_EQ(ReadBytes(SavePath()), kBom + text);  // loading writes nothing
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(SaveFile, ByteOrderMarkIsOptional) {
  WriteBytes(SavePath(), GoodSave(21));
  SystemSaveMain::LoadGameDate();
  EXPECT_EQ(SystemSaveMain::mySave->coin, 21u);
  WriteBytes(SavePath(), kBom + GoodSave(22));
  SystemSaveMain::LoadGameDate();
  EXPECT_EQ(SystemSaveMain::mySave->coin, 22u);
  EXPECT_TRUE(ErrorLines().empty());
  // The writer always puts the mark.
  SystemSaveMain::SaveGameDate();
  EXPECT_EQ(ReadBytes(SavePath()).substr(0, 4), kBom + "{");
}

TEST_F(SaveFile, MaximumCoinSurvivesSaveAndLoad) {
  const uint64_t max = std::numeric_limits<uint64_t>::max();
  ASSERT_TRUE(vt::Json::parse("18446744073709551615").is_number_unsigned());
  SystemSaveMain::LoadGameDate();
  SystemSaveMain::mySave->coin = max;
  SystemSaveMain::SaveGameDate();
  EXPECT_TRUE(Contains(ReadBytes(SavePath()), "\"coin\": 18446744073709551615,"));
  SystemSaveMain::mySave.reset();
  SystemSaveMain::LoadGameDate();
  EXPECT_EQ(SystemSaveMain::mySave->coin, max);
  SystemSaveMain::SaveGameDate();
  SystemSaveMain::LoadGameDate();
  EXPECT_EQ(SystemSaveMain::mySave->coin, max);

  // Also from a file written by hand, and a value just past 2^32.
  WriteBytes(SavePath(), GoodSave(4294967296u));
  SystemSaveMain::LoadGameDate();
  EXPECT_EQ(SystemSaveMain::mySave->coin, 4294967296u);
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(SaveFile, EachLoadReplacesTheRecordObject) {
  SystemSaveMain::LoadGameDate();
  std::shared_ptr<SaveData> held = SystemSaveMain::mySave;
  held->coin = 5;  // not saved
  SystemSaveMain::LoadGameDate();
  ASSERT_NE(SystemSaveMain::mySave, nullptr);
  EXPECT_NE(SystemSaveMain::mySave.get(), held.get());
  EXPECT_EQ(SystemSaveMain::mySave->coin, 0u);  // the unsaved change is lost on reload
  EXPECT_EQ(held->coin, 5u);                    // the old holder still has a valid record
}

TEST_F(SaveFile, DeleteLeavesAFreshNewPlayerFile) {
  WriteBytes(SavePath(), GoodSave(99));
  SystemSaveMain::LoadGameDate();
  SystemSaveMain::SaveGameDate();  // the good previous file becomes the backup
  ASSERT_TRUE(fs::exists(SystemSaveMain::BackupPath()));
  SystemSaveMain::DeleteGameDate();
  ExpectNewPlayer(*SystemSaveMain::mySave);
  EXPECT_EQ(ReadBytes(SavePath()), kNewPlayerFile);
  EXPECT_FALSE(fs::exists(SystemSaveMain::BackupPath()));  // the deleted game does not come back
}

TEST_F(SaveFile, OperationsAreRegisteredByName) {
  vt::TypeRegistry registry;
  SystemSaveMain::Register(registry);
  const vt::TypeInfo* type = registry.Find("SystemSaveMain");
  ASSERT_NE(type, nullptr);
  vt::Component* c = engine().world().CreateNode("Save")->AddComponent(*type);
  ASSERT_NE(c, nullptr);
  ASSERT_NE(SystemSaveMain::mySave, nullptr);  // Awake loaded
  for (const char* name : {"LoadGameDate", "SaveGameDate", "DeleteGameDate"})
    EXPECT_NE(type->FindOperation(name), nullptr) << name;

  SystemSaveMain::mySave->coin = 77;
  type->FindOperation("SaveGameDate")->call(*c);
  EXPECT_TRUE(Contains(ReadBytes(SavePath()), "\"coin\": 77,"));
  SystemSaveMain::mySave->coin = 1;
  type->FindOperation("LoadGameDate")->call(*c);
  EXPECT_EQ(SystemSaveMain::mySave->coin, 77u);
  type->FindOperation("DeleteGameDate")->call(*c);
  EXPECT_EQ(SystemSaveMain::mySave->coin, 0u);
  EXPECT_EQ(ReadBytes(SavePath()), kNewPlayerFile);
}

TEST_F(SaveFile, MissingDataFolderIsCreated) {
  const fs::path folder = root_ / "deeper" / "data";
  StartEngine(folder);
  SystemSaveMain::LoadGameDate();
  EXPECT_EQ(ReadBytes(folder.string() + "/VespertopSave.txt"), kNewPlayerFile);
}

// --- Backups -----------------------------------------------------------------------------------

TEST_F(SaveFile, SaveKeepsTheGoodPreviousFileAsBackup) {
  SystemSaveMain::LoadGameDate();
  SystemSaveMain::mySave->coin = 50;
  SystemSaveMain::SaveGameDate();
  EXPECT_EQ(ReadBytes(SystemSaveMain::BackupPath()), kNewPlayerFile);
  const std::string fifty = ReadBytes(SavePath());
  SystemSaveMain::mySave->coin = 60;
  SystemSaveMain::SaveGameDate();
  EXPECT_EQ(ReadBytes(SystemSaveMain::BackupPath()), fifty);
  EXPECT_FALSE(fs::exists(SystemSaveMain::BackupPath().string() + ".tmp"));
}

// A previous file that is not a good save never becomes the backup and is not overwritten: it is
// moved aside first.
TEST_F(SaveFile, SaveMovesABadPreviousFileAsideInsteadOfBackingItUp) {
  SystemSaveMain::LoadGameDate();
  SystemSaveMain::mySave->coin = 50;
  SystemSaveMain::SaveGameDate();
  const std::string goodBackup = ReadBytes(SystemSaveMain::BackupPath());
  WriteBytes(SavePath(), "{\"goLevel\": 1, \"coin\": ");  // spoiled behind the game's back
  SystemSaveMain::SaveGameDate();
  EXPECT_EQ(ReadBytes(SystemSaveMain::BackupPath()), goodBackup);
  EXPECT_EQ(ReadBytes(SavePath().string() + ".bad-1"), "{\"goLevel\": 1, \"coin\": ");
  EXPECT_TRUE(Contains(ReadBytes(SavePath()), "\"coin\": 50,"));
}

TEST_F(SaveFile, BackupIsUsedWhenTheMainFileIsBad) {
  WriteBytes(SystemSaveMain::BackupPath(), kBom + GoodSave(321));
  WriteBytes(SavePath(), "garbage");
  SystemSaveMain::LoadGameDate();
  ASSERT_NE(SystemSaveMain::mySave, nullptr);
  EXPECT_EQ(SystemSaveMain::mySave->coin, 321u);
  EXPECT_EQ(SystemSaveMain::mySave->goLevel, 4);
  EXPECT_EQ(ReadBytes(SavePath().string() + ".bad-1"), "garbage");
  // The backup is written back as the main file, in the writer's layout.
  EXPECT_EQ(ReadBytes(SavePath()), SystemSaveMain::ToFileText(*SystemSaveMain::mySave));
  EXPECT_EQ(ReadBytes(SystemSaveMain::BackupPath()), kBom + GoodSave(321));
  const auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(Contains(errors[0], SavePath().string() + ".bad-1")) << errors[0];
  EXPECT_TRUE(Contains(errors[0], "loaded the backup " + SystemSaveMain::BackupPath().string()))
      << errors[0];
  EXPECT_TRUE(Contains(errors[0], "wrote it back as the save file")) << errors[0];
}

TEST_F(SaveFile, BadBackupFallsBackToNewPlayer) {
  WriteBytes(SystemSaveMain::BackupPath(), "{\"Ren\": 5}");
  WriteBytes(SavePath(), "");
  SystemSaveMain::LoadGameDate();
  ExpectNewPlayer(*SystemSaveMain::mySave);
  EXPECT_EQ(ReadBytes(SavePath()), kNewPlayerFile);
  EXPECT_EQ(ReadBytes(SystemSaveMain::BackupPath()), "{\"Ren\": 5}");  // left as it was
  const auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(Contains(errors[0], "new-player record")) << errors[0];
  EXPECT_TRUE(Contains(errors[0], "wrong kind: Ren")) << errors[0];  // why the backup failed
}

// --- Recovery from a bad main file -------------------------------------------------------------

struct BadCase {
  const char* name;
  std::string bytes;
  const char* reason;  // a part of the log line that says why
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.name;
}

std::string Truncated() {
  return kNewPlayerFile.substr(0, kNewPlayerFile.size() / 2);
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

std::string Repeat(const std::string& part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

std::vector<BadCase> BadCases() {
  const std::string good = GoodSave(10);
  return {
      {"Empty", "", "empty"},
      {"OnlyByteOrderMark", kBom, "empty"},
      {"Whitespace", "  \n\t ", "empty"},
      {"Truncated", Truncated(), "not valid JSON"},
      {"BinaryGarbage", std::string("\xFF\xFE\x01garbage\x80\x9F\x7F", 13), "not valid JSON"},
      {"BinaryWithNul", std::string("\x00\xFF\x10\x80", 4), "NUL bytes"},
      {"TrailingGarbage", good + "}", "not valid JSON"},
      {"TrailingNulBytes", kBom + good + std::string(3, '\0') + "junk", "NUL bytes"},
      {"NotAnObject", "[1, 2, 3]", "not a JSON object"},
      {"CoinIsText", Replace(good, R"("coin":10)", R"("coin":"many")"), "coin"},
      {"NegativeCoin", Replace(good, R"("coin":10)", R"("coin":-1)"), "coin"},
      {"CoinBeyond64Bits", Replace(good, R"("coin":10)", R"("coin":18446744073709551616)"), "coin"},
      {"FractionalCoin", Replace(good, R"("coin":10)", R"("coin":1.5)"), "coin"},
      {"Int32OutOfRange", Replace(good, R"("blood":5)", R"("blood":2147483648)"), "blood"},
      {"FlagIsNumber", Replace(good, R"("Music_Key":false)", R"("Music_Key":0)"), "Music_Key"},
      {"RenElementNotObject", Replace(good, R"({"useKey":true,"basePower":3,"baseSkill":2})", "7"),
       "Ren"},
      {"RenIsNumber", Replace(good, R"("Ren":[)", R"("Ren":5,"x":[)"), "Ren"},
      {"LevelIsText", Replace(good, R"("basePower":3)", R"("basePower":"3")"), "basePower"},
      {"DeeplyNested", std::string(100000, '[') + std::string(100000, ']'), "nested deeper"},
      {"DeeplyNestedField", Replace(good, R"("coin":10)", "\"coin\":" + std::string(100000, '[')),
       "nested deeper"},
      {"HugeArrayInAField",
       Replace(good, R"("coin":10)", "\"coin\":[" + Repeat("\"long text\",", 4999) + "1]"),
       "got an array of 5000 elements"},
  };
}

class Recovery : public GameDataFixture, public ::testing::WithParamInterface<BadCase> {};

TEST_P(Recovery, BadFileIsMovedAsideAndPlayGoesOn) {
  const BadCase& bad = GetParam();
  WriteBytes(SavePath(), bad.bytes);
  ASSERT_NO_THROW(engine().world().CreateNode("Save")->AddComponent<SystemSaveMain>());

  ASSERT_NE(SystemSaveMain::mySave, nullptr);
  ExpectNewPlayer(*SystemSaveMain::mySave);
  const fs::path moved = SavePath().string() + ".bad-1";
  ASSERT_TRUE(fs::exists(moved));
  EXPECT_EQ(ReadBytes(moved), bad.bytes);            // the original bytes are kept
  EXPECT_EQ(ReadBytes(SavePath()), kNewPlayerFile);  // and play goes on from a good file
  const auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u);
  const std::string& line = errors[0];
  EXPECT_TRUE(Contains(line, "Save file " + SavePath().string() + " could not be loaded")) << line;
  EXPECT_TRUE(Contains(line, bad.reason)) << line;
  EXPECT_TRUE(Contains(line, "moved it to " + moved.string())) << line;
  EXPECT_TRUE(Contains(line, "loaded the new-player record instead")) << line;
  EXPECT_TRUE(Contains(line, "wrote it as the save file")) << line;
  for (unsigned char ch : line) EXPECT_TRUE(ch >= 0x20) << "control byte in the log line";
  EXPECT_LT(line.size(), 2000u) << "the log line quotes the file at length";

  // The recovered game saves normally afterwards.
  SystemSaveMain::mySave->coin = 3;
  EXPECT_NO_THROW(SystemSaveMain::SaveGameDate());
  SystemSaveMain::LoadGameDate();
  EXPECT_EQ(SystemSaveMain::mySave->coin, 3u);
}

INSTANTIATE_TEST_SUITE_P(BadFiles, Recovery, ::testing::ValuesIn(BadCases()),
                         [](const ::testing::TestParamInfo<BadCase>& info) {
                           return std::string(info.param.name);
                         });

// --- Repair of a record with values out of range ----------------------------------------------

struct RepairCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> problems;            // the log's repair lines, in order
  std::function<void(const SaveData&)> expect;  // the repaired record
};

void PrintTo(const RepairCase& c, std::ostream* os) {
  *os << c.name;
}

vt::Json HeroesJson(const SaveData& s) {
  return vt::RecordToJson(s)["Ren"];
}

const char* kHero = R"({"useKey":false,"basePower":1,"baseSkill":1})";

std::vector<RepairCase> RepairCases() {
  // GoodSave: goLevel 4, nowLevel 3, chapter (0, 3), coin 10, blood 5, InfiniteMaxLevel 12,
  // heroes 1 and 2 unlocked with power 3 / skill 2 and power 1 / skill 3.
  const std::string good = GoodSave(10);
  const std::string heroes345 = std::string(",") + kHero + "," + kHero + "," + kHero;
  const std::string twoHeroes = R"([{"useKey":true,"basePower":3,"baseSkill":2},)"
                                R"({"useKey":true,"basePower":1,"baseSkill":3}])";
  return {
      {"GoLevelPastTheCampaign",
       GoodSave(10, 12),
       {"goLevel 12 is outside 0..9"},
       [](const SaveData& s) { EXPECT_EQ(s.goLevel, 9); }},
      {"GoLevelFarPast",
       GoodSave(10, 2147483647),
       {"goLevel 2147483647 is outside 0..9"},
       [](const SaveData& s) { EXPECT_EQ(s.goLevel, 9); }},
      {"GoLevelNegative",
       GoodSave(10, -3),
       {"goLevel -3 is outside 0..9"},
       [](const SaveData& s) { EXPECT_EQ(s.goLevel, 0); }},
      {"NowLevelPastTheLastChapter",
       Replace(good, R"("nowLevel":3)", R"("nowLevel":9)"),
       {"nowLevel 9 is outside 0..8"},
       [](const SaveData& s) { EXPECT_EQ(s.nowLevel, 8); }},
      {"NowLevelNegative",
       Replace(good, R"("nowLevel":3)", R"("nowLevel":-1)"),
       {"nowLevel -1 is outside 0..8"},
       [](const SaveData& s) { EXPECT_EQ(s.nowLevel, 0); }},
      {"HeroPowerZero",
       Replace(good, R"("basePower":3)", R"("basePower":0)"),
       {"Ren[0].basePower is 0, below 1"},
       [](const SaveData& s) {
         EXPECT_EQ(s.Ren->at(0).basePower, 1);
         EXPECT_EQ(s.Ren->at(0).baseSkill, 2);
         EXPECT_TRUE(s.Ren->at(0).useKey);
       }},
      {"HeroSkillNegative",
       Replace(good, R"("basePower":1,"baseSkill":3)", R"("basePower":1,"baseSkill":-2147483648)"),
       {"Ren[1].baseSkill is -2147483648, below 1"},
       [](const SaveData& s) { EXPECT_EQ(s.Ren->at(1).baseSkill, 1); }},
      {"ChapterDoesNotExist",
       Replace(good, R"("goChapter":3)", R"("goChapter":9)"),
       {"goVolume 0 and goChapter 9 name no chapter"},
       [](const SaveData& s) {
         EXPECT_EQ(s.goVolume, 0);
         EXPECT_EQ(s.goChapter, 0);
         EXPECT_EQ(s.nowLevel, 3);
       }},
      {"VolumeWithoutChapters",
       Replace(good, R"("goVolume":0)", R"("goVolume":1)"),
       {"goVolume 1 and goChapter 3 name no chapter"},
       [](const SaveData& s) {
         EXPECT_EQ(s.goVolume, 0);
         EXPECT_EQ(s.goChapter, 0);
       }},
      {"NegativeVolume",
       Replace(good, R"("goVolume":0)", R"("goVolume":-1)"),
       {"goVolume -1 and goChapter 3 name no chapter"},
       [](const SaveData& s) { EXPECT_EQ(s.goVolume, 0); }},
      {"RenNull",
       Replace(good, R"("Ren":[)", R"("Ren":null,"x":[)"),
       {"Ren is absent"},
       [](const SaveData& s) {
         EXPECT_EQ(HeroesJson(s), HeroesJson(*SystemSaveMain::NewPlayer()));
       }},
      {"RenMissing",
       good.substr(0, good.find(R"(,"Ren")")) + "}",
       {"Ren is absent"},
       [](const SaveData& s) {
         ASSERT_EQ(s.Ren->size(), 5u);
         for (const RenData& r : *s.Ren) EXPECT_EQ(r.basePower, 1);
       }},
      {"RenShort",
       Replace(good, twoHeroes.substr(0, twoHeroes.size() - 1) + heroes345 + "]", twoHeroes),
       {"Ren has 2 hero records, not 5"},
       [](const SaveData& s) {
         ASSERT_EQ(s.Ren->size(), 5u);
         EXPECT_EQ(s.Ren->at(0).basePower, 3);  // the heroes that were there are kept
         EXPECT_EQ(s.Ren->at(1).baseSkill, 3);
         EXPECT_TRUE(s.Ren->at(1).useKey);
         EXPECT_FALSE(s.Ren->at(2).useKey);  // the others are a new player's
         EXPECT_EQ(s.Ren->at(4).baseSkill, 1);
       }},
      {"RenEmpty",
       Replace(good, twoHeroes.substr(0, twoHeroes.size() - 1) + heroes345 + "]", "[]"),
       {"Ren has 0 hero records, not 5"},
       [](const SaveData& s) {
         EXPECT_EQ(HeroesJson(s), HeroesJson(*SystemSaveMain::NewPlayer()));
       }},
      {"RenLong",
       Replace(good, heroes345 + "]", heroes345 + "," + kHero + "," + kHero + "]"),
       {"Ren has 7 hero records, not 5"},
       [](const SaveData& s) {
         ASSERT_EQ(s.Ren->size(), 5u);
         EXPECT_EQ(s.Ren->at(0).basePower, 3);
       }},
      {"BloodMostNegative",
       Replace(good, R"("blood":5)", R"("blood":-2147483648)"),
       {"blood -2147483648 is below 1"},
       [](const SaveData& s) { EXPECT_EQ(s.blood, 5); }},  // hero 2's skill 3 + 2
      {"BloodZero",
       Replace(good, R"("blood":5)", R"("blood":0)"),
       {"blood 0 is below 1"},
       [](const SaveData& s) { EXPECT_EQ(s.blood, 5); }},
      {"InfiniteMaxLevelNegative",
       Replace(good, R"("InfiniteMaxLevel":12)", R"("InfiniteMaxLevel":-2147483648)"),
       {"InfiniteMaxLevel -2147483648 is below 0"},
       [](const SaveData& s) { EXPECT_EQ(s.InfiniteMaxLevel, 0); }},
      // Several at once: each is repaired and logged; blood follows hero 2's repaired skill.
      {"SeveralAtOnce",
       Replace(Replace(GoodSave(10, 50), R"("basePower":1,"baseSkill":3)",
                       R"("basePower":0,"baseSkill":0)"),
               R"("blood":5)", R"("blood":-7)"),
       {"Ren[1].basePower is 0", "Ren[1].baseSkill is 0", "goLevel 50 is outside 0..9",
        "blood -7 is below 1"},
       [](const SaveData& s) {
         EXPECT_EQ(s.goLevel, 9);
         EXPECT_EQ(s.Ren->at(1).basePower, 1);
         EXPECT_EQ(s.blood, 3);
       }},
  };
}

class Repairs : public GameDataFixture, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(Repairs, ValueOutOfRangeIsRepairedAndTheProgressKept) {
  const RepairCase& c = GetParam();
  WriteBytes(SavePath(), c.bytes);
  ASSERT_NO_THROW(engine().world().CreateNode("Save")->AddComponent<SystemSaveMain>());
  ASSERT_NE(SystemSaveMain::mySave, nullptr);
  const SaveData& s = *SystemSaveMain::mySave;
  EXPECT_EQ(s.coin, 10u);  // the progress stays
  EXPECT_FALSE(s.Music_Key);
  EXPECT_EQ(s.Ren->size(), 5u);
  c.expect(s);
  EXPECT_EQ(SystemSaveMain::CheckInvariants(s), "");

  // One warning per repair, then where the original went; no error: nothing was lost.
  const fs::path moved = SavePath().string() + ".bad-1";
  std::vector<std::string> warnings;
  for (const auto& e : engine().log().entries())
    if (e.level == vt::LogLevel::Warning) warnings.push_back(e.text);
  EXPECT_TRUE(ErrorLines().empty());
  ASSERT_EQ(warnings.size(), c.problems.size() + 1);
  for (size_t i = 0; i < c.problems.size(); ++i) {
    EXPECT_TRUE(Contains(warnings[i], "Save file " + SavePath().string() + ": " + c.problems[i]))
        << warnings[i];
    EXPECT_TRUE(Contains(warnings[i], "; set to") || Contains(warnings[i], "; rebuilt") ||
                Contains(warnings[i], "; added") || Contains(warnings[i], "; dropped"))
        << "the line says what was done: " << warnings[i];
  }
  EXPECT_TRUE(Contains(warnings.back(), "kept the original as " + moved.string()))
      << warnings.back();

  // The original bytes are kept aside; the save file is the repaired record and loads as it is.
  EXPECT_EQ(ReadBytes(moved), c.bytes);
  EXPECT_EQ(ReadBytes(SavePath()), SystemSaveMain::ToFileText(s));
  const SaveData repaired = s;
  SystemSaveMain::LoadGameDate();
  EXPECT_EQ(vt::RecordToJson(*SystemSaveMain::mySave), vt::RecordToJson(repaired));
  EXPECT_FALSE(fs::exists(SavePath().string() + ".bad-2"));
}

INSTANTIATE_TEST_SUITE_P(OutOfRange, Repairs, ::testing::ValuesIn(RepairCases()),
                         [](const ::testing::TestParamInfo<RepairCase>& info) {
                           return std::string(info.param.name);
                         });

// The edges of every range are sound values: nothing is repaired and nothing moved.
TEST_F(SaveFile, ValuesAtTheEdgesOfTheirRangesAreKept) {
  std::string text = GoodSave(10, 9);  // all nine chapters won: the menu lists them all
  text = Replace(text, R"("nowLevel":3)", R"("nowLevel":8)");
  text = Replace(text, R"("goChapter":3)", R"("goChapter":8)");
  text = Replace(text, R"("blood":5)", R"("blood":1)");
  text = Replace(text, R"("InfiniteMaxLevel":12)", R"("InfiniteMaxLevel":2147483647)");
  text = Replace(text, R"("basePower":3,"baseSkill":2)", R"("basePower":2147483647,"baseSkill":1)");
  WriteBytes(SavePath(), text);
  SystemSaveMain::LoadGameDate();
  const SaveData& s = *SystemSaveMain::mySave;
  EXPECT_EQ(s.goLevel, 9);
  EXPECT_EQ(s.nowLevel, 8);
  EXPECT_EQ(s.goChapter, 8);
  EXPECT_EQ(s.blood, 1);
  EXPECT_EQ(s.InfiniteMaxLevel, 2147483647);
  EXPECT_EQ(s.Ren->at(0).basePower, 2147483647);
  EXPECT_TRUE(engine().log().entries().empty());
  EXPECT_EQ(ReadBytes(SavePath()), text);
  EXPECT_FALSE(fs::exists(SavePath().string() + ".bad-1"));
}

// A backup with values out of range is repaired too when it is the one that loads.
TEST_F(SaveFile, BackupIsRepairedWhenItLoads) {
  WriteBytes(SystemSaveMain::BackupPath(), GoodSave(654, 40));
  WriteBytes(SavePath(), "garbage");
  SystemSaveMain::LoadGameDate();
  EXPECT_EQ(SystemSaveMain::mySave->coin, 654u);
  EXPECT_EQ(SystemSaveMain::mySave->goLevel, 9);
  EXPECT_EQ(ReadBytes(SystemSaveMain::BackupPath()), GoodSave(654, 40));  // left as it was
  EXPECT_EQ(ReadBytes(SavePath()), SystemSaveMain::ToFileText(*SystemSaveMain::mySave));
}

// The save file gone beside a good backup (a crash between moving a bad file aside and writing
// its replacement, a full disk): the backup loads, and the next save does not overwrite it with
// a new player.
TEST_F(SaveFile, MissingMainFileLoadsTheBackup) {
  WriteBytes(SystemSaveMain::BackupPath(), kBom + GoodSave(777));
  SystemSaveMain::LoadGameDate();
  EXPECT_EQ(SystemSaveMain::mySave->coin, 777u);
  EXPECT_EQ(SystemSaveMain::mySave->goLevel, 4);
  EXPECT_EQ(ReadBytes(SavePath()), SystemSaveMain::ToFileText(*SystemSaveMain::mySave));
  EXPECT_EQ(ReadBytes(SystemSaveMain::BackupPath()), kBom + GoodSave(777));
  const auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(Contains(errors[0], "is missing; loaded the backup")) << errors[0];

  // A backup that does not load is left alone, and a new player starts beside it.
  fs::remove(SavePath());
  WriteBytes(SystemSaveMain::BackupPath(), "torn");
  SystemSaveMain::LoadGameDate();
  ExpectNewPlayer(*SystemSaveMain::mySave);
  EXPECT_EQ(ReadBytes(SystemSaveMain::BackupPath()), "torn");
  // Once there is a good save to keep, the bad backup is moved aside, not overwritten.
  SystemSaveMain::SaveGameDate();
  EXPECT_EQ(ReadBytes(SystemSaveMain::BackupPath()), kNewPlayerFile);
  EXPECT_EQ(ReadBytes(SystemSaveMain::BackupPath().string() + ".bad-1"), "torn");
}

// A save file the system will not let the game read (an I/O error here: a link to a file whose
// reading fails) is not a bad file: it stays where it is, play goes on, and no save writes over
// it while it is there.
TEST_F(SaveFile, UnreadableFileIsLeftAloneAndNeverOverwritten) {
  WriteBytes(SystemSaveMain::BackupPath(), GoodSave(111));
  fs::create_symlink("/proc/self/mem", SavePath());
  ASSERT_NO_THROW(SystemSaveMain::LoadGameDate());
  ExpectNewPlayer(*SystemSaveMain::mySave);  // not rolled back to the older backup
  EXPECT_TRUE(fs::is_symlink(SavePath()));
  EXPECT_FALSE(fs::exists(SavePath().string() + ".bad-1"));
  auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(Contains(errors[0], "cannot be read")) << errors[0];
  EXPECT_TRUE(Contains(errors[0], "will not be overwritten")) << errors[0];

  SystemSaveMain::mySave->coin = 5;
  EXPECT_THROW(SystemSaveMain::SaveGameDate(), vt::IoError);
  EXPECT_TRUE(fs::is_symlink(SavePath()));
  EXPECT_EQ(ReadBytes(SystemSaveMain::BackupPath()), GoodSave(111));

  // A reload while it is still unreadable keeps the record in memory.
  SystemSaveMain::LoadGameDate();
  EXPECT_EQ(SystemSaveMain::mySave->coin, 5u);
  EXPECT_THROW(SystemSaveMain::SaveGameDate(), vt::IoError);

  // Once the file is gone (the player removed it), saving works again.
  fs::remove(SavePath());
  EXPECT_NO_THROW(SystemSaveMain::SaveGameDate());
  EXPECT_TRUE(Contains(ReadBytes(SavePath()), "\"coin\": 5,"));
}

// The invariants use the built campaign when there is one.
TEST_F(SaveFile, ValidationUsesTheBuiltCampaignOrAFreshOne) {
  const auto save = SystemSaveMain::NewPlayer();
  EXPECT_EQ(SystemSaveMain::CheckInvariants(*save), "");
  EXPECT_FALSE(SystemGameData::Volume.has_value());  // a fresh table was consulted, not stored
  save->goChapter = 8;
  save->goLevel = 9;
  save->nowLevel = 8;
  EXPECT_EQ(SystemSaveMain::CheckInvariants(*save), "");
  SystemGameData::LoadLevelDate();
  EXPECT_EQ(SystemSaveMain::CheckInvariants(*save), "");
  SystemGameData::Volume->at(0).chapter->pop_back();  // a shorter campaign
  EXPECT_NE(SystemSaveMain::CheckInvariants(*save), "");
}

TEST_F(SaveFile, LaterBadFilesDoNotClobberEarlierOnes) {
  WriteBytes(SavePath(), "first");
  SystemSaveMain::LoadGameDate();
  WriteBytes(SavePath(), "second");
  SystemSaveMain::LoadGameDate();
  WriteBytes(SavePath().string() + ".bad-3", "someone else's");
  WriteBytes(SavePath(), "third");
  SystemSaveMain::LoadGameDate();
  EXPECT_EQ(ReadBytes(SavePath().string() + ".bad-1"), "first");
  EXPECT_EQ(ReadBytes(SavePath().string() + ".bad-2"), "second");
  EXPECT_EQ(ReadBytes(SavePath().string() + ".bad-3"), "someone else's");
  EXPECT_EQ(ReadBytes(SavePath().string() + ".bad-4"), "third");
  EXPECT_EQ(ErrorLines().size(), 3u);
  ExpectNewPlayer(*SystemSaveMain::mySave);
}

TEST_F(SaveFile, FolderAtTheSavePathIsMovedAside) {
  fs::create_directories(SavePath() / "inside");
  SystemSaveMain::LoadGameDate();
  ExpectNewPlayer(*SystemSaveMain::mySave);
  EXPECT_TRUE(fs::is_directory(SavePath().string() + ".bad-1/inside"));
  EXPECT_EQ(ReadBytes(SavePath()), kNewPlayerFile);
  const auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(Contains(errors[0], "not a regular file")) << errors[0];
}

TEST_F(SaveFile, HugeFileIsNotReadAndMovedAside) {
  WriteBytes(SavePath(), std::string(2 << 20, ' '));
  SystemSaveMain::LoadGameDate();
  ExpectNewPlayer(*SystemSaveMain::mySave);
  EXPECT_EQ(fs::file_size(SavePath().string() + ".bad-1"), 2u << 20);
  ASSERT_EQ(ErrorLines().size(), 1u);
  EXPECT_TRUE(Contains(ErrorLines()[0], "too large")) << ErrorLines()[0];
}

// When the bad file cannot be moved aside it is left untouched: the recovered record lives in
// memory only, and a later save refuses to overwrite the file. (A file name of 250 bytes leaves
// no room for ".bad-1" within the 255-byte limit, while ".tmp" and ".bak" still fit.)
TEST_F(SaveFile, UnmovableBadFileIsNeverOverwritten) {
  SystemSaveMain::Save_Name = "/" + std::string(250, 's');
  WriteBytes(SystemSaveMain::BackupPath(), GoodSave(444));
  WriteBytes(SavePath(), "not json");
  ASSERT_NO_THROW(SystemSaveMain::LoadGameDate());
  ASSERT_NE(SystemSaveMain::mySave, nullptr);
  EXPECT_EQ(SystemSaveMain::mySave->coin, 444u);
  EXPECT_EQ(ReadBytes(SavePath()), "not json");
  const auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(Contains(errors[0], "could not move it aside")) << errors[0];
  EXPECT_TRUE(Contains(errors[0], "kept in memory only")) << errors[0];

  EXPECT_THROW(SystemSaveMain::SaveGameDate(), vt::IoError);
  EXPECT_EQ(ReadBytes(SavePath()), "not json");
  EXPECT_EQ(ReadBytes(SystemSaveMain::BackupPath()), GoodSave(444));
}

// --- Interrupted and failed writes --------------------------------------------------------------

// A kill during a save leaves the temporary file beside an intact main file.
TEST_F(SaveFile, StaleTemporaryFileIsIgnored) {
  WriteBytes(SavePath(), kBom + GoodSave(55));
  const fs::path tmp = SavePath().string() + ".tmp";
  for (const std::string& partial : {Truncated(), std::string()}) {
    WriteBytes(tmp, partial);
    SystemSaveMain::LoadGameDate();
    ASSERT_NE(SystemSaveMain::mySave, nullptr);
    EXPECT_EQ(SystemSaveMain::mySave->coin, 55u);
    EXPECT_EQ(ReadBytes(SavePath()), kBom + GoodSave(55));
  }
  EXPECT_TRUE(ErrorLines().empty());
  SystemSaveMain::SaveGameDate();
  EXPECT_FALSE(fs::exists(tmp));
  SystemSaveMain::LoadGameDate();
  EXPECT_EQ(SystemSaveMain::mySave->coin, 55u);
}

TEST_F(SaveFile, FailedWriteThrowsAndLeavesTheOldFile) {
  // A file name of 252 bytes fits, one with ".tmp" after it does not: every write must fail.
  SystemSaveMain::Save_Name = "/" + std::string(252, 's');
  SystemSaveMain::mySave = SystemSaveMain::NewPlayer();
  SystemSaveMain::mySave->coin = 8;
  const std::string before = SystemSaveMain::ToFileText(*SystemSaveMain::mySave);
  WriteBytes(SavePath(), before);
  SystemSaveMain::mySave->coin = 9;
  EXPECT_THROW(SystemSaveMain::SaveGameDate(), vt::IoError);
  EXPECT_EQ(ReadBytes(SavePath()), before);
  EXPECT_TRUE(SystemSaveMain::unwritten());
  // The next load keeps the record that could not be written rather than the older file (and
  // tries to write it, which fails again here).
  SystemSaveMain::LoadGameDate();
  EXPECT_EQ(SystemSaveMain::mySave->coin, 9u);
  EXPECT_EQ(ReadBytes(SavePath()), before);
  EXPECT_FALSE(SystemSaveMain::TrySave());
  EXPECT_TRUE(SystemSaveMain::unwritten());
}

// A leftover temporary file is never written through: a link there is replaced, not followed,
// and a folder there makes the save use another name instead of failing every time.
TEST_F(SaveFile, LeftoverTemporaryLinkOrFolderDoesNotCatchTheSave) {
  const fs::path tmp = SavePath().string() + ".tmp";
  const fs::path victim = root_ / "victim.txt";
  WriteBytes(victim, "not the game's");
  SystemSaveMain::LoadGameDate();
  fs::create_symlink(victim, tmp);
  SystemSaveMain::mySave->coin = 41;
  SystemSaveMain::SaveGameDate();
  EXPECT_EQ(ReadBytes(victim), "not the game's");
  EXPECT_FALSE(fs::is_symlink(SavePath()));
  EXPECT_TRUE(Contains(ReadBytes(SavePath()), "\"coin\": 41,"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(tmp)));

  // A dangling link: nothing is created where it points.
  fs::create_symlink(root_ / "made-by-the-game", tmp);
  SystemSaveMain::SaveGameDate();
  EXPECT_FALSE(fs::exists(root_ / "made-by-the-game"));

  fs::create_directories(tmp / "inside");
  for (uint64_t coin : {42u, 43u}) {
    SystemSaveMain::mySave->coin = coin;
    ASSERT_NO_THROW(SystemSaveMain::SaveGameDate());
    SystemSaveMain::LoadGameDate();
    EXPECT_EQ(SystemSaveMain::mySave->coin, coin);
  }
  EXPECT_TRUE(fs::is_directory(tmp / "inside"));
  for (const auto& entry : fs::directory_iterator(data_))
    EXPECT_FALSE(entry.path().filename().string().starts_with("VespertopSave.txt.tmp-"))
        << entry.path() << " left behind";
}

TEST_F(SaveFile, FolderAtTheSavePathMakesSaveThrowAndStaysUntouched) {
  SystemSaveMain::mySave = SystemSaveMain::NewPlayer();
  fs::create_directories(SavePath() / "inside");
  EXPECT_THROW(SystemSaveMain::SaveGameDate(), vt::IoError);
  EXPECT_TRUE(fs::is_directory(SavePath() / "inside"));
  EXPECT_FALSE(fs::exists(SavePath().string() + ".tmp"));
}

// A file where the data folder should be: the folder cannot be made, the error reaches the
// caller, and mySave still holds the new-player record.
TEST_F(SaveFile, FileInPlaceOfTheDataFolder) {
  WriteBytes(root_ / "blocker", "x");
  StartEngine(root_ / "blocker" / "data");
  // A first start that cannot write the new player's file still plays, with the record kept.
  EXPECT_NO_THROW(SystemSaveMain::LoadGameDate());
  ASSERT_NE(SystemSaveMain::mySave, nullptr);
  ExpectNewPlayer(*SystemSaveMain::mySave);
  EXPECT_TRUE(SystemSaveMain::unwritten());
  EXPECT_FALSE(ErrorLines().empty());
  EXPECT_THROW(SystemSaveMain::SaveGameDate(), vt::IoError);
  EXPECT_EQ(ReadBytes(root_ / "blocker"), "x");

  // Created in a scene, the component's error goes to the log and the frame goes on.
  SystemSaveMain::mySave.reset();
  EXPECT_NO_THROW(engine().world().CreateNode("Save")->AddComponent<SystemSaveMain>());
  EXPECT_NE(SystemSaveMain::mySave, nullptr);
}

TEST_F(SaveFile, SaveWithoutARecordWritesNothing) {
  SystemSaveMain::SaveGameDate();
  EXPECT_FALSE(fs::exists(SavePath()));
  EXPECT_EQ(ErrorLines().size(), 1u);
}

}  // namespace
