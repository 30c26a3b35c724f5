#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"
#include "app/QtProfileSettings.h"

namespace zarvo {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

TEST(QtProfileSettingsTest, DefaultsTo2013AndKeepsAWrittenCodeAcrossInstances) {
  TempFolder folder;
  const std::string ini = folder / "profile.ini";
  EXPECT_EQ(QtProfileSettings(ini).ReadModelCode(), 2013);

  ASSERT_TRUE(QtProfileSettings(ini).WriteModelCode(2017));
  EXPECT_EQ(QtProfileSettings(ini).ReadModelCode(), 2017);

  const std::string stored = ReadBytes(ini);
  EXPECT_NE(stored.find("[OVCKeyboard]"), std::string::npos) << stored;
  EXPECT_NE(stored.find("Tavish=2017"), std::string::npos) << stored;
}

TEST(QtProfileSettingsTest, ReadsWhatIsStoredAndFallsBackOnlyWhenItIsNoNumber) {
  TempFolder folder;
  const struct {
    const char* content;
    std::int32_t expected;
  } cases[] = {
      {"[OVCKeyboard]\nTavish=2018\n", 2018},
      {"[OVCKeyboard]\nTavish=1999\n", 1999},  // no model has it, yet it is the stored value
      {"[OVCKeyboard]\nTavish=abc\n", 2013},
      {"[OtherSection]\nTavish=2016\n", 2013},
  };
  int fileNumber = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    // One file per case: Qt keeps a parsed file cached while its size and time stamp look unchanged.
    const std::string ini = folder / ("profile" + std::to_string(++fileNumber) + ".ini");
    WriteBytes(ini, c.content);
    EXPECT_EQ(QtProfileSettings(ini).ReadModelCode(), c.expected);
  }
}

TEST(QtProfileSettingsTest, AnUnwritableLocationIsReported) {
  TempFolder folder;
  EXPECT_FALSE(QtProfileSettings(folder.Path()).WriteModelCode(2014));  // a folder where the file should be
}

}  // namespace
}  // namespace zarvo
