/*
 * Checks the command line parser by handing it lists of arguments and reading back the result,
 * which holds an options record and an error text. Accepted lists must leave the error empty
 * before their options are compared. Refused lists must give an error containing a given phrase.
 * The cases cover value ranges as well as which options need or exclude one another.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

namespace vespertop {
namespace {

TEST(OptionsTest, ReadsEveryOption) {
  const ParseResult r =
      ParseOptions({"--automation", "--data-dir", "/tmp/d", "--seed", "4294967295", "--scene",
                    "Play", "--content", "/c", "--verbose"});
  // The assertion ends the test here on a refusal, so the options below are compared only after a
  // successful parse.
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.automation);
  EXPECT_TRUE(r.options.verbose);
  EXPECT_EQ(r.options.dataDir, "/tmp/d");
  // This is 2^32 - 1, the largest seed accepted; the refused cases below include 4294967296, one
  // more, so together they fix the upper limit.
  EXPECT_EQ(r.options.seed, 4294967295u);
  EXPECT_EQ(r.options.scene, "Play");
  EXPECT_EQ(r.options.contentDir, "/c");
}

TEST(OptionsTest, ReadsTheDesktopOptions) {
  const ParseResult shot = ParseOptions(
      {"--screenshot", "out.png", "--seconds", "2.5", "--size", "1080x1920", "--scene", "Play"});
  ASSERT_EQ(shot.error, "");
  EXPECT_EQ(shot.options.screenshot, "out.png");
  // 2.5 has an exact binary form, so plain equality is enough here.
  EXPECT_EQ(shot.options.seconds, 2.5);
  EXPECT_EQ(shot.options.width, 1080);
  EXPECT_EQ(shot.options.height, 1920);
  // The separator may be a capital X as well as a small one: 600X800 gives width 600 and height
  // 800.
  const ParseResult window = ParseOptions({"--fullscreen", "--size", "600X800"});
  ASSERT_EQ(window.error, "");
  EXPECT_TRUE(window.options.fullscreen);
  EXPECT_EQ(window.options.width, 600);
  EXPECT_EQ(window.options.height, 800);
  // The two are passed together because --render without --automation is an error.
  const ParseResult render = ParseOptions({"--automation", "--render"});
  ASSERT_EQ(render.error, "");
  EXPECT_TRUE(render.options.render);
  const ParseResult replay = ParseOptions({"--replay", "run.json", "--speed", "4"});
  ASSERT_EQ(replay.error, "");
  EXPECT_EQ(replay.options.replay, "run.json");
  EXPECT_EQ(replay.options.speed, 4.0);
  // A replay may be combined with automation or a screenshot, though --speed is refused once
  // --automation joins it.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--replay", "r.json", "--automation"},
        {"--replay", "r.json", "--screenshot", "a.png", "--seconds", "3"}})
    EXPECT_EQ(ParseOptions(args).error, "");
}

TEST(OptionsTest, DefaultsWithNoArguments) {
  const ParseResult r = ParseOptions({});
  ASSERT_EQ(r.error, "");
  EXPECT_FALSE(r.options.automation);
  // An absent seed stays distinguishable from a seed of 0, which is a value a player could pass.
  EXPECT_FALSE(r.options.seed.has_value());
  EXPECT_FALSE(r.options.dataDir.has_value());
  EXPECT_EQ(r.options.scene, "Menu");
}

TEST(OptionsTest, BadCommandLinesSayWhatIsWrong) {
  // Rows testing a bad --seconds or --speed value also pass --screenshot or --replay, since a
  // missing partner is an error of its own.
  const struct {
    std::vector<std::string> args;
    const char* mentions;
  } cases[] = {
      {{"--seed"}, "--seed needs a value"},
      {{"--seed", "-3"}, "--seed needs a whole number"},
      {{"--seed", "12x"}, "--seed needs a whole number"},
      {{"--seed", "4294967296"}, "--seed needs a whole number"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"--data-dir", ""}, "--data-dir needs a folder name"},
      {{"--content", ""}, "--content needs a folder name"},
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"--size", "540"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "540x"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "x960"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "540x960x2"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "0x960"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "540x99999"}, "--size needs WIDTHxHEIGHT"},
      {{"--screenshot", "a.png", "--seconds", "-1"}, "--seconds needs a number"},
      {{"--screenshot", "a.png", "--seconds", "inf"}, "--seconds needs a number"},
      {{"--screenshot", "a.png", "--seconds", "2s"}, "--seconds needs a number"},
      {{"--screenshot", ""}, "--screenshot needs a file name"},
      {{"--render"}, "--render goes with --automation"},
      {{"--seconds", "2"}, "--seconds goes with --screenshot"},
      {{"--automation", "--screenshot", "a.png"}, "do not go together"},
      {{"--replay", ""}, "--replay needs a file name"},
      {{"--replay"}, "--replay needs a value"},
      {{"--speed", "2"}, "--speed goes with --replay"},
      {{"--replay", "r.json", "--speed", "0"}, "--speed needs a number from 0.25 to 64"},
      {{"--replay", "r.json", "--speed", "1e9"}, "--speed needs a number"},
      {{"--replay", "r.json", "--speed", "nan"}, "--speed needs a number"},
      {{"--replay", "r.json", "--automation", "--speed", "2"}, "--speed is for a replay in"},
      {{"--replay", "r.json", "--scene", "Play"}, "--replay and --scene do not go together"},
  };
  for (const auto& c : cases) {
    const ParseResult r = ParseOptions(c.args);
    // The phrase may sit anywhere in the message, so wording around it can change; an empty error
    // fails, because no phrase is empty.
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << "got: " << r.error;
  }
}

}  // namespace
}  // namespace vespertop
