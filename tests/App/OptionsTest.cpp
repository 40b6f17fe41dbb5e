#include "app/Options.h"

#include <gtest/gtest.h>

namespace vespertop {
namespace {

TEST(OptionsTest, ReadsEveryOption) {
  const ParseResult r = ParseOptions({"--automation", "--data-dir", "/tmp/d", "--seed", "4294967295", "--scene",
                                      "Play", "--content", "/c", "--verbose"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.automation);
  EXPECT_TRUE(r.options.verbose);
  EXPECT_EQ(r.options.dataDir, "/tmp/d");
  EXPECT_EQ(r.options.seed, 4294967295u);
  EXPECT_EQ(r.options.scene, "Play");
  EXPECT_EQ(r.options.contentDir, "/c");
}

TEST(OptionsTest, DefaultsWithNoArguments) {
  const ParseResult r = ParseOptions({});
  ASSERT_EQ(r.error, "");
  EXPECT_FALSE(r.options.automation);
  EXPECT_FALSE(r.options.seed.has_value());
  EXPECT_FALSE(r.options.dataDir.has_value());
  EXPECT_EQ(r.options.scene, "Menu");
}

TEST(OptionsTest, BadCommandLinesSayWhatIsWrong) {
  const struct {
    std::vector<std::string> args;
    const char* mentions;
  } cases[] = {
      {{"--seed"}, "--seed needs a value"},
      {{"--seed", "-3"}, "--seed needs a whole number"},
      {{"--seed", "12x"}, "--seed needs a whole number"},
      {{"--seed", "4294967296"}, "--seed needs a whole number"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"--fullscreen"}, "unknown option \"--fullscreen\""},
  };
  for (const auto& c : cases) {
    const ParseResult r = ParseOptions(c.args);
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << "got: " << r.error;
  }
}

}  // namespace
}  // namespace vespertop
