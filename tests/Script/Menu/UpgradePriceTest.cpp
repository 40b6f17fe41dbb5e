// The price of the next hero level: base x factor^(level - 1) in single precision, rounded to
// the nearest whole number with halves to even, checked against prices worked out by hand
// from the price table (independently of the panel's code).

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "Script/Data/SystemGameData.h"
#include "Script/Menu/UI_RenUpPower.h"

namespace {

struct HeroPrices {
  int hero;                        // 1..5
  std::array<uint64_t, 10> power;  // levels 1..10
  std::array<uint64_t, 10> skill;
};

const HeroPrices kPrices[] = {
    {1, {1, 2, 3, 4, 6, 10, 16, 25, 40, 63}, {4, 12, 34, 100, 292, 855, 2500, 7310, 21375, 62500}},
    {2, {2, 3, 4, 6, 10, 14, 21, 31, 46, 68}, {2, 2, 2, 3, 3, 3, 3, 3, 4, 4}},
    {3, {5, 9, 17, 30, 55, 100, 182, 331, 603, 1099}, {5, 9, 17, 30, 55, 100, 182, 331, 603, 1099}},
    {4,
     {10, 16, 25, 40, 63, 100, 158, 251, 398, 631},
     {10, 16, 25, 40, 63, 100, 158, 251, 398, 631}},
    {5,
     {20, 45, 100, 224, 500, 1118, 2500, 5590, 12500, 27951},
     {20, 45, 100, 224, 500, 1118, 2500, 5590, 12500, 27951}},
};

TEST(UpgradePrice, EveryHeroAtLevelsOneToTen) {
  const std::vector<RenPrice> table = SystemGameData::BuildPriceTable();
  ASSERT_EQ(table.size(), 5u);
  for (const HeroPrices& row : kPrices) {
    const RenPrice& prices = table[static_cast<size_t>(row.hero - 1)];
    for (int level = 1; level <= 10; ++level) {
      EXPECT_EQ(UI_RenUpPower::PowerPrice(prices, level), row.power[level - 1])
          << "hero " << row.hero << " power level " << level;
      EXPECT_EQ(UI_RenUpPower::SkillPrice(prices, level), row.skill[level - 1])
          << "hero " << row.hero << " skill level " << level;
    }
  }
}

TEST(UpgradePrice, HalvesRoundToEven) {
  struct Case {
    float base;
    uint64_t price;
  };
  // At level 1 the factor's power is exactly 1, so the price is the base rounded.
  for (const Case c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{3.5f, 4},
                       Case{2.4999998f, 2}, Case{2.5000002f, 3}})
    EXPECT_EQ(UI_RenUpPower::Price(c.base, 3.0f, 1), c.price) << c.base;
}

TEST(UpgradePrice, ComputedInSinglePrecision) {
  // 1.1^10 is 2.5937424601 in exact arithmetic but 2.5937431 in single precision; times 1000
  // that rounds to 2594 either way, while times 10^6 single precision gives 2593743 (the exact
  // product 2593742.46 would round to 2593742).
  EXPECT_EQ(UI_RenUpPower::Price(1e6f, 1.1f, 11), 2593743u);
}

TEST(UpgradePrice, PricesPastThe32BitRangeAreNeverCheaper) {
  const RenPrice hero1 = SystemGameData::BuildPriceTable()[0];
  // Hero 1's skill passes 2^31 - 1 at level 20: the price stays the exact rounded value
  // instead of wrapping to a negative number or a small one.
  const uint64_t level19 = UI_RenUpPower::SkillPrice(hero1, 19);
  const uint64_t level20 = UI_RenUpPower::SkillPrice(hero1, 20);
  EXPECT_LE(level19, static_cast<uint64_t>(std::numeric_limits<int32_t>::max()));
  EXPECT_EQ(level20, 2855484672u);
  EXPECT_GT(UI_RenUpPower::SkillPrice(hero1, 30), level20);
  // Far beyond what any purse holds: a price no number of coins reaches.
  EXPECT_EQ(UI_RenUpPower::SkillPrice(hero1, 100), std::numeric_limits<uint64_t>::max());
}

}  // namespace
