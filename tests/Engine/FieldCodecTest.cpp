// Field values to and from JSON: strict reads (wrong type or out of range is a FieldError),
// exact round trips, and records read all or nothing.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/FieldCodec.h"
#include "Engine/Node.h"
#include "Engine/Random.h"

namespace vt {
namespace {
// Runs FieldCodec and RecordCodec over small JSON values and compares the outcome with a known
// value, a FieldError or a piece of the error's message. Single values go through ExpectReads and
// ExpectRejects, which parse the JSON text before handing it to the codec. Record and its nested
// Inner stand for game data, and Sample gives the filled record that a failed read must leave
// untouched. The tests share only constants and these helpers, so they can run in any order.
enum class Colour : int { Red = 1, Green, Blue };
}  // namespace

// A template is specialised in the namespace that holds it, so the unnamed namespace is closed
// before this and opened again after it.
template <>
struct EnumRange<Colour> {
  // These two ends are the range quoted in the enum test's message, "from 1 to 3". An enumerator
  // added after Blue is refused until `last` moves with it.
  static constexpr Colour first = Colour::Red, last = Colour::Blue;
};

namespace {

// A FieldError becomes a test failure carrying the codec's own message. Other exceptions, such as
// one from text that is not JSON, pass through and fail the test by themselves.
template <class T>
void ExpectReads(const char* text, const T& expected) {
  // Failures are reported at the line inside this helper, so the trace is what tells which text
  // was being read.
  SCOPED_TRACE(text);
  try {
    EXPECT_EQ(FieldCodec<T>::Read(Json::parse(text)), expected);
  } catch (const FieldError& e) {
    ADD_FAILURE() << "rejected: " << e.what();
  }
}

// Takes a built value, for cases that parsing would not produce. Only a FieldError counts as a
// rejection; another exception type fails the expectation.
template <class T>
void ExpectRejects(const Json& j) {
  SCOPED_TRACE(j.dump());
  EXPECT_THROW(FieldCodec<T>::Read(j), FieldError);
}
// Parsing happens before the expectation is entered, so mistyped JSON in a test fails loudly
// instead of passing as a rejection.
template <class T>
void ExpectRejects(const char* text) {
  ExpectRejects<T>(Json::parse(text));
}

// One text for each JSON kind that is not a number. "[1]" makes sure a list of one is not
// unwrapped into its element.
const char* const kNotNumbers[] = {"\"1\"", "true", "null", "[1]", "{}"};

TEST(FieldCodec, Int32KeepsToItsRange) {
  ExpectReads<int32_t>("0", 0);
  ExpectReads<int32_t>("-17", -17);
  ExpectReads<int32_t>("2147483647", std::numeric_limits<int32_t>::max());
  ExpectReads<int32_t>("-2147483648", std::numeric_limits<int32_t>::min());
  // The first two are one step past each limit. 1.0 and 1e3 have whole values but are not written
  // as whole numbers, so they are refused too. The last is 2^64 - 1, which would turn into -1 if
  // it were cut to 32 bits.
  for (const char* bad : {"2147483648", "-2147483649", "1.5", "1.0", "1e3", "18446744073709551615"})
    ExpectRejects<int32_t>(bad);
  for (const char* bad : kNotNumbers) ExpectRejects<int32_t>(bad);
}

TEST(FieldCodec, UnsignedWholeNumbersKeepToTheirRange) {
  ExpectReads<uint64_t>("18446744073709551615", std::numeric_limits<uint64_t>::max());
  ExpectReads<uint64_t>("0", 0);
  ExpectReads<uint8_t>("255", 255);
  // 18446744073709551616 is 2^64, one past the largest value, and must not wrap to 0.
  for (const char* bad : {"-1", "18446744073709551616", "0.5"}) ExpectRejects<uint64_t>(bad);
  // Narrowed before the check, 256 would become 0 and -1 would become 255, both of which look
  // valid.
  for (const char* bad : {"256", "-1"}) ExpectRejects<uint8_t>(bad);
  // Built in code rather than parsed, a positive number can be held as signed: same limits.
  ExpectRejects<uint16_t>(Json(int64_t{70000}));
  ExpectRejects<uint8_t>(Json(int64_t{256}));
  // Being held as signed is no reason to refuse a value: 200 fits and is read.
  EXPECT_EQ(FieldCodec<uint8_t>::Read(Json(int64_t{200})), 200);
  ExpectReads<int64_t>("-9223372036854775808", std::numeric_limits<int64_t>::min());
  // This is 2^63, one past the largest int64_t; reinterpreted as signed it would be the smallest
  // one.
  ExpectRejects<int64_t>("9223372036854775808");
}

TEST(FieldCodec, BoolStringAndEnumAcceptOnlyTheirOwnKind) {
  ExpectReads<bool>("true", true);
  ExpectReads<bool>("false", false);
  for (const char* bad : {"1", "0", "\"true\"", "null"}) ExpectRejects<bool>(bad);

  ExpectReads<std::string>("\"\"", std::string());
  // The JSON text holds escaped quotes and the expected string holds plain ones, so this checks
  // that escapes are decoded and that text outside ASCII is kept.
  ExpectReads<std::string>(R"("第一章 \"quoted\"")", std::string("第一章 \"quoted\""));
  for (const char* bad : {"1", "null", "[\"a\"]", "false"}) ExpectRejects<std::string>(bad);

  // An enumeration takes the numbers it has and no other, with a message giving its range.
  ExpectReads<Colour>("1", Colour::Red);
  ExpectReads<Colour>("3", Colour::Blue);
  EXPECT_EQ(FieldCodec<Colour>::Write(Colour::Green), Json(2));
  // 4294967297 is 2^32 + 1, which cut to 32 bits would be 1 and pass for Red, so the range has to
  // be checked before narrowing.
  for (const char* bad : {"0", "4", "-1", "\"Blue\"", "2.5", "4294967297", "18446744073709551615"})
    ExpectRejects<Colour>(Json::parse(bad));
  try {
    FieldCodec<Colour>::Read(Json(99));
    ADD_FAILURE() << "99 was read";
  } catch (const FieldError& e) {
    // The whole message is compared, so a change of wording in the codec has to be made here as
    // well.
    EXPECT_STREQ(e.what(), "expected a whole number from 1 to 3, got 99");
  }
}

TEST(FieldCodec, FloatsSurviveAWriteAndReadBitForBit) {
  // 16777217 is 2^24 + 1, which a float cannot hold, so the literal is already rounded to
  // 16777216. The rest cover both zeros, the ends of the normal and subnormal ranges, and the
  // float just above 1.
  std::vector<float> values = {0.0f,
                               -0.0f,
                               0.1f,
                               1.0f / 3.0f,
                               -2.5f,
                               16777217.0f,
                               std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::lowest(),
                               std::nextafter(1.0f, 2.0f)};
  // The fixed seed keeps the bit patterns the same from run to run, so a failure can be repeated.
  Random random(5);
  for (int i = 0; i < 20000; ++i) {
    const uint32_t bits = random.NextBits();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    // JSON has no number for NaN or infinity, so those patterns are left out.
    if (std::isfinite(f)) values.push_back(f);
  }
  for (float f : values) {
    const std::string text = FieldCodec<float>::Write(f).dump();
    const float back = FieldCodec<float>::Read(Json::parse(text));
    // Compared as bytes because == takes -0.0f and 0.0f as equal and would miss a lost sign.
    EXPECT_EQ(std::memcmp(&back, &f, sizeof f), 0)
        << f << " came back as " << back << " via " << text;
  }
  const Vector3 v(0.1f, -1e-30f, 3.4e38f);
  const Vector3 w = FieldCodec<Vector3>::Read(Json::parse(FieldCodec<Vector3>::Write(v).dump()));
  EXPECT_EQ(std::memcmp(&v, &w, sizeof v), 0);
  const Color c(0.1f, 0.2f, 0.3f, 0.7f);
  EXPECT_EQ(FieldCodec<Color>::Read(Json::parse(FieldCodec<Color>::Write(c).dump())), c);
}

TEST(FieldCodec, FloatsTakeWholeNumbersButNothingBeyondTheirRange) {
  ExpectReads<float>("3", 3.0f);
  ExpectReads<float>("-0.25", -0.25f);
  ExpectReads<double>("1e300", 1e300);
  // 1e39 is an ordinary double but lies beyond the largest float, about 3.4e38, so it has to be
  // refused rather than become infinity.
  for (const char* bad : {"1e39", "-1e39"}) ExpectRejects<float>(bad);
  for (const char* bad : kNotNumbers) ExpectRejects<float>(bad);
  // The range check reaches the components: one bad number rejects the whole vector.
  ExpectRejects<Vector3>("[1, 2, 1e39]");
}

TEST(FieldCodec, VectorsQuaternionsAndColoursNeedExactlyTheirComponents) {
  ExpectReads<Vector2>("[1, 2]", Vector2(1, 2));
  ExpectReads<Vector3>("[1, 2.5, -3]", Vector3(1, 2.5f, -3));
  const Quaternion q =
      FieldCodec<Quaternion>::Read(Json::parse("[0, 0, 0.6, 0.8]"));  // stored x, y, z, w
  // Uneven components show the order. Read as w, x, y, z, the same list would put 0.8 in z and 0
  // in w.
  EXPECT_FLOAT_EQ(q.z, 0.6f);
  EXPECT_FLOAT_EQ(q.w, 0.8f);
  const Json written = FieldCodec<Quaternion>::Write(q);
  // Stops the test here if the size is wrong, since the next line indexes the fourth element.
  ASSERT_EQ(written.size(), 4u);
  EXPECT_EQ(written[3].get<float>(), 0.8f);
  EXPECT_EQ(FieldCodec<Quaternion>::Read(written), q);
  ExpectReads<Color>("[1, 0.5, 0, 1]", Color(1, 0.5f, 0, 1));
  for (const char* bad : {"[1, 2]", "[1, 2, 3, 4]", "[1, \"2\", 3]", "{\"x\": 1}", "1", "null"})
    ExpectRejects<Vector3>(bad);
  for (const char* bad : {"[0, 0, 1]", "[0, 0, 0, true]"}) ExpectRejects<Quaternion>(bad);
}

TEST(FieldCodec, ListsAndOptionalValues) {
  ExpectReads<std::vector<int>>("[]", {});
  ExpectReads<std::vector<int>>("[1, -2, 3]", {1, -2, 3});
  ExpectReads<std::vector<std::vector<int>>>("[[1], [], [2, 3]]", {{1}, {}, {2, 3}});
  // Null is not taken as an empty list; only [] is.
  for (const char* bad : {"null", "1", "{}"}) ExpectRejects<std::vector<int>>(bad);
  try {
    FieldCodec<std::vector<int>>::Read(Json::parse("[1, 2, \"three\"]"));
    ADD_FAILURE() << "a list with a text in it was read";
  } catch (const FieldError& e) {
    // The message has to give the position of the bad element, counted from 0: "three" is at [2].
    EXPECT_NE(std::string(e.what()).find("[2]"), std::string::npos) << e.what();
  }

  ExpectReads<std::optional<int>>("null", std::nullopt);
  ExpectReads<std::optional<int>>("4", 4);
  // A wrong type is still an error for an optional and does not quietly become nullopt.
  ExpectRejects<std::optional<int>>("\"4\"");
  EXPECT_TRUE(FieldCodec<std::optional<int>>::Write(std::nullopt).is_null());
  EXPECT_EQ(FieldCodec<std::optional<std::string>>::Write(std::string("x")), Json("x"));
}

// A record as the game writes them: one VisitFields lists every field once.
struct Inner {
  int level = 0;
  // The visitor receives each key with a reference to its field, so one listing serves both for
  // writing the field out and for filling it in.
  template <class V>
  void VisitFields(V&& v) {
    v("level", level);
  }
  // Compares the members themselves, without VisitFields, so a field that the listing leaves out
  // can still show up as a difference.
  friend bool operator==(const Inner&, const Inner&) = default;
};

struct Record {
  int coin = 0;
  std::string name;
  std::vector<float> power;
  Inner inner;
  std::optional<int> best;
  bool seen = false;
  std::vector<Inner> heroes;
  template <class V>
  void VisitFields(V&& v) {
    // The order of these calls is the order of the keys in the written JSON, which a test below
    // compares as exact text.
    v("coin", coin);
    v("name", name);
    v("power", power);
    v("inner", inner);
    v("best", best);
    v("seen", seen);
    v("heroes", heroes);
  }
  friend bool operator==(const Record&, const Record&) = default;
};

// Everything but `heroes` differs from its default, so a read that wrongly resets a field shows in
// a comparison with a fresh Sample().
Record Sample() {
  Record r;
  r.coin = 120;
  r.name = "Ren";
  r.power = {0.5f, 1.5f};
  r.inner.level = 3;
  r.best = 7;
  r.seen = true;
  return r;
}

// Fixed arrays hold exactly their length; what is filled while playing is never read from data.
TEST(FieldCodec, FixedArraysReferencesAndSharedRecords) {
  ExpectReads<std::array<int, 3>>("[1, -2, 3]", {1, -2, 3});
  for (const char* bad : {"[1, 2]", "[1, 2, 3, 4]", "null", "{}"})
    ExpectRejects<std::array<int, 3>>(bad);
  try {
    FieldCodec<std::array<std::array<int, 2>, 2>>::Read(Json::parse("[[1, 2], [3, true]]"));
    ADD_FAILURE() << "a grid with a flag in it was read";
  } catch (const FieldError& e) {
    // Positions are chained from the outside in: row 1, then element 1 of that row, which is the
    // `true`.
    EXPECT_NE(std::string(e.what()).find("[1]: [1]"), std::string::npos) << e.what();
  }
  // The extra parentheses keep the comma in the template arguments from splitting the macro's
  // arguments.
  EXPECT_EQ((FieldCodec<std::array<int, 2>>::Write({4, 5})), Json::parse("[4, 5]"));

  // Null is the one value read here for a reference; the name on the next line is refused.
  EXPECT_EQ(FieldCodec<Ref<Component>>::Read(Json(nullptr)).get(), nullptr);
  ExpectRejects<Ref<Component>>("\"Hero\"");
  EXPECT_TRUE(FieldCodec<Ref<Component>>::Write(Ref<Component>()).is_null());

  const Inner shared{4};
  EXPECT_EQ(FieldCodec<const Inner*>::Write(&shared), Json::parse(R"({"level": 4})"));
  EXPECT_TRUE(FieldCodec<const Inner*>::Write(nullptr).is_null());
  // Reading is refused even for null, which Write itself produces for a null pointer: this codec
  // works one way only.
  ExpectRejects<const Inner*>("null");
  ExpectRejects<const Inner*>(R"({"level": 4})");
}

TEST(RecordCodec, WritesEveryFieldInOrderAndReadsItBack) {
  const Record r = Sample();
  const Json j = RecordToJson(r);
  EXPECT_EQ(
      j.dump(),
      R"({"coin":120,"name":"Ren","power":[0.5,1.5],"inner":{"level":3},"best":7,"seen":true,"heroes":[]})");
  // Goes through the text rather than reading `j` directly, so the printed form is tested as well.
  EXPECT_EQ(RecordCodec<Record>::Read(Json::parse(j.dump())), r);
  Record none;
  EXPECT_TRUE(RecordToJson(none)["best"].is_null());
}

TEST(RecordCodec, AbsentKeysLeaveFieldsAsTheyWere) {
  Record r = Sample();
  RecordCodec<Record>::ReadInto(Json::parse(R"({"coin": 5})"), r);
  Record expected = Sample();
  expected.coin = 5;
  // Comparing the whole record shows that the other fields, including the nested one, were not
  // reset to their defaults.
  EXPECT_EQ(r, expected);
  EXPECT_EQ(RecordCodec<Record>::Read(Json::parse("{}")), Record{});
}

TEST(RecordCodec, ABadFieldAnywhereLeavesTheWholeRecordUnchanged) {
  struct Case {
    const char* json;
    const char* named;  // the error names the field
  };
  // The first three put valid fields or elements ahead of the bad one, so a reader that stored
  // values as it went would be caught. In the last, 4294967296 is 2^32 and would become 0 if cut
  // to 32 bits.
  const Case cases[] = {
      {R"({"coin": 1, "name": "x", "seen": "yes"})", "seen"},
      {R"({"coin": 1, "power": [1, "two"]})", "power"},
      {R"({"name": "y", "inner": {"level": 1.5}})", "level"},
      {R"({"coin": 4294967296})", "coin"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.json);
    Record r = Sample();
    try {
      RecordCodec<Record>::ReadInto(Json::parse(k.json), r);
      ADD_FAILURE() << "read without an error";
    } catch (const FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(k.named), std::string::npos) << e.what();
    }
    EXPECT_EQ(r, Sample());
  }
  for (const char* bad : {"[]", "null", "3"})
    EXPECT_THROW(RecordCodec<Record>::Read(Json::parse(bad)), FieldError);
}

TEST(RecordCodec, UnknownKeysAreIgnoredOrRejectedByOption) {
  // Each expected text includes the path to the unknown key, so a misspelling inside the second
  // hero is reported under heroes[1].
  const struct {
    const char* json;
    const char* named;
  } cases[] = {
      {R"({"coin": 9, "extra": 1})", "unknown field \"extra\""},
      {R"({"coin": 9, "inner": {"level": 2, "lvl": 1}})", "inner: unknown field \"lvl\""},
      {R"({"coin": 9, "heroes": [{"level": 1}, {"levle": 1}]})",
       "heroes[1]: unknown field \"levle\""},
  };
  ReadOptions strict;
  strict.ignoreUnknownKeys = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const Json j = Json::parse(c.json);
    EXPECT_EQ(RecordCodec<Record>::Read(j).coin, 9);  // by default unknown keys are ignored
    Record r = Sample();
    try {
      RecordCodec<Record>::ReadInto(j, r, strict);
      ADD_FAILURE() << "an unknown key was accepted";
    } catch (const FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
    // The valid coin of 9 must not have been stored, although it comes before the unknown key.
    EXPECT_EQ(r, Sample());
  }
  // Strict reading concerns extra keys only; leaving fields out is still allowed.
  Record r = Sample();
  RecordCodec<Record>::ReadInto(Json::parse(R"({"coin": 9})"), r, strict);
  EXPECT_EQ(r.coin, 9);
}

}  // namespace
}  // namespace vt
