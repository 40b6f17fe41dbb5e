/*
 * Opens the menu and fails once per line in the log.
 */
#include <gtest/gtest.h>

#include "tests/Script/MenuFixture.h"

TEST_F(MenuFixture, SmokeOpensWithoutErrors) {
  OpenMenu();
  for (const auto& line : LogTexts()) ADD_FAILURE() << line;
}
