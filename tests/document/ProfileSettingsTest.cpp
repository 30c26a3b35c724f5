/*
 * Checks that MemoryProfileSettings reads 2013 while nothing is stored, then returns and counts
 * each written code.
 */
#include <gtest/gtest.h>

#include "MemoryProfileSettings.h"

namespace zarvo {
namespace {

TEST(MemoryProfileSettingsTest, StartsEmptyAndRemembersWrites) {
  MemoryProfileSettings profile;
  EXPECT_EQ(profile.ReadModelCode(), 2013);
  EXPECT_FALSE(profile.Stored().has_value());
  profile.WriteModelCode(2015);
  EXPECT_EQ(profile.ReadModelCode(), 2015);
  EXPECT_EQ(profile.WriteCount(), 1);
}

}  // namespace
}  // namespace zarvo
