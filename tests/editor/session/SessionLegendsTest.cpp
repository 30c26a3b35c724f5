// Template > Print Legends as the session wires it: the front end's dialog gets the template's names and contents
// on the current model's keys; without one the command shows disabled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SessionFixture.h"

namespace zarvo::testing {
namespace {

TEST_F(SessionTest, PrintLegendsIsDisabledWithoutTheFrontEndsDialog) {
  Start();
  EXPECT_FALSE(session->QueryCommand(command::PrintLegends).enabled);
}

TEST_F(SessionTest, PrintLegendsHandsTheFrontEndTheTemplatesNamesAndContents) {
  std::vector<legends::LegendTemplate> shown;
  printLegends = [&shown](const legends::LegendTemplate& source) { shown.push_back(source); };
  Start();
  ASSERT_TRUE(session->QueryCommand(command::PrintLegends).enabled);
  session->RunCommand(command::PrintLegends);
  ASSERT_EQ(shown.size(), 1u);
  const KeyboardModel& tq480 = *FindModel(kModelTQ480);
  EXPECT_EQ(shown[0].modelName, "TQ480");
  EXPECT_EQ(shown[0].templateName, "Template");
  EXPECT_EQ(shown[0].byName.size(), static_cast<std::size_t>(tq480.keyCount));
  EXPECT_TRUE(shown[0].modelsOwnNames);

  // A text template's names, a key's content, another title.
  Doc().keyNames[0] = "Coffee";
  Doc().keyTexts[static_cast<std::size_t>(tq480.keys[0].keyNumber - 1)] = "[F1]";
  Doc().SetTitle("shop.txt : TQ480");
  session->RunCommand(command::PrintLegends);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_FALSE(shown[1].modelsOwnNames);
  EXPECT_EQ(shown[1].byName[0].text, "Coffee");
  EXPECT_EQ(shown[1].byContent[0].text, "[F1]");
  EXPECT_EQ(shown[1].byName[0].positionName, tq480.keys[0].name);
  EXPECT_EQ(shown[1].templateName, "shop.txt");
}

}  // namespace
}  // namespace zarvo::testing
