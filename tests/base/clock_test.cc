/*
 * Checks only that LocalNow's fields fall within calendar ranges, with a year of 2024 or later,
 * not the exact time.
 */
#include "base/clock.h"

#include <gtest/gtest.h>

namespace tpd::test {
namespace {

TEST(LocalNowTest, GivesAPlausibleDateAndTime) {
  LocalDateTime now = LocalNow();
  EXPECT_GE(now.year, 2024);
  EXPECT_TRUE(now.month >= 1 && now.month <= 12);
  EXPECT_TRUE(now.day >= 1 && now.day <= 31);
  EXPECT_TRUE(now.hour >= 0 && now.hour <= 23);
  EXPECT_TRUE(now.minute >= 0 && now.minute <= 59);
}

}  // namespace
}  // namespace tpd::test
