// The output test's window logic: keys go to the test only while it runs, and only the "Quit" box ends it.
#include "outputtest/KeyCodeTestWindow.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

TEST(KeyCodeTestWindowTest, KeysReachTheTestOnlyWhileItRuns) {
  KeyCodeTestWindow test;
  const KeyMessage a{'A', 0x1E};
  EXPECT_FALSE(test.OnKeyboardViewKey(a, {}));
  test.Start();
  EXPECT_TRUE(test.OnKeyboardViewKey(a, {}));
  EXPECT_TRUE(test.OnKeyboardViewKey(KeyMessage{'A', 0xC01E}, {}));
  EXPECT_TRUE(test.OnKeyboardViewKey(a, LockKeyState{true, false, false}));
  EXPECT_EQ(test.Output().Text(), "aA");
  // Starting again empties the text.
  test.Start();
  EXPECT_EQ(test.Output().Text(), "");
}

TEST(KeyCodeTestWindowTest, OnlyAClickInsideTheQuitBoxEndsTheTest) {
  struct Case {
    int x, y;
    bool quits;
  };
  const Case cases[] = {
      {551, 6, true}, {629, 24, true}, {590, 15, true},
      {550, 15, false}, {630, 15, false}, {590, 5, false}, {590, 25, false}, {10, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    KeyCodeTestWindow test;
    test.Start();
    EXPECT_EQ(test.OnClientClick(c.x, c.y), c.quits);
    EXPECT_EQ(test.IsActive(), !c.quits);
  }
}

}  // namespace
}  // namespace zarvo
