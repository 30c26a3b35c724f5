// The keyboard view takes the front ends' key events: typing keys type, menu keys are left to the front end, and
// the output test's interceptor sees each key with the lock keys as they stood at it.
#include <gtest/gtest.h>

#include <vector>

#include "FakeLockKeys.h"
#include "KeyboardViewFixture.h"
#include "commands/CommandTable.h"
#include "input/KeyEvent.h"

namespace zarvo {
namespace {

using testing::FakeLockKeys;

KeyEvent KeyAt(int position, bool release = false, unsigned modifiers = 0) {
  KeyEvent event;
  event.position = position;
  event.release = release;
  event.modifiers = modifiers;
  return event;
}

class KeyEventDispatchTest : public testing::ViewTest {};

TEST_F(KeyEventDispatchTest, LettersFollowTheCapsLockTheEventCarries) {
  lockKeys_.state.capsLock = true;  // the state now: a later Caps Lock may have changed it since the first key
  KeyEvent a = KeyAt(30);
  a.capsLock = false;
  EXPECT_TRUE(View().OnKeyEvent(a));
  EXPECT_TRUE(View().OnKeyEvent(KeyAt(30, true)));
  KeyEvent b = KeyAt(48);  // carries no state: read now
  EXPECT_TRUE(View().OnKeyEvent(b));
  EXPECT_EQ(SelectedText(), "aB");
  EXPECT_TRUE(Doc().IsModified());
}

TEST_F(KeyEventDispatchTest, MenuKeysAndKeysWithoutAPcKeyAreLeftToTheFrontEnd) {
  EXPECT_FALSE(View().OnKeyEvent(KeyAt(30, false, keymodifier::kAlt)));
  EXPECT_FALSE(View().OnKeyEvent(KeyAt(68)));  // F10
  EXPECT_FALSE(View().OnKeyEvent(KeyAt(0)));
  EXPECT_EQ(SelectedText(), "");
  EXPECT_FALSE(Doc().IsModified());
}

TEST_F(KeyEventDispatchTest, MenuHintsWithoutAShortcutDoNothing) {
  struct Case {
    const char* key;
    int position;
  };
  const Case cases[] = {{"Ctrl+L", 38}, {"Ctrl+D", 32}, {"Ctrl+I", 23}, {"Ctrl+E", 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(View().OnKeyEvent(KeyAt(c.position, false, keymodifier::kControl)));
    EXPECT_TRUE(View().OnKeyEvent(KeyAt(c.position, true, keymodifier::kControl)));
  }
  EXPECT_EQ(SelectedText(), "");
  EXPECT_FALSE(Doc().IsModified());
  // The same letters without Ctrl still type.
  EXPECT_TRUE(View().OnKeyEvent(KeyAt(38)));
  EXPECT_EQ(SelectedText(), "l");
}

TEST(LabelOnlyHints, AreTheMenuHintsNoShortcutTakes) {
  struct Case {
    unsigned modifiers;
    const char* key;
    bool labelOnly;
  };
  constexpr unsigned kCtrl = keymodifier::kControl;
  const Case cases[] = {
      {kCtrl, "L", true},   {kCtrl, "D", true},  {kCtrl, "I", true},
      {kCtrl, "E", true},   {kCtrl, "N", false}, {kCtrl, "S", false},  // hints a shortcut stands behind
      {kCtrl, "Z", false},  {kCtrl, "A", false},                      // a shortcut without a hint; no hint at all
      {0, "L", false},      {kCtrl | keymodifier::kShift, "L", false}, {kCtrl, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(IsLabelOnlyHint(c.modifiers, c.key), c.labelOnly);
  }
}

TEST_F(KeyEventDispatchTest, TheInterceptorTakesKeysBeforeTyping) {
  std::vector<KeyMessage> seen;
  std::vector<LockKeyState> seenLocks;
  View().SetKeyInterceptor([&](const KeyMessage& key, const LockKeyState& locks) {
    seen.push_back(key);
    seenLocks.push_back(locks);
    return true;
  });
  KeyEvent a = KeyAt(30);
  a.numLock = true;
  EXPECT_TRUE(View().OnKeyEvent(a));
  EXPECT_TRUE(View().OnKeyEvent(KeyAt(30, true)));
  EXPECT_EQ(SelectedText(), "");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].keyData, 0x1E);
  EXPECT_EQ(seen[1].keyData, 0xC01E);
  EXPECT_EQ(seenLocks[0], (LockKeyState{false, true, false}));
  EXPECT_EQ(seenLocks[1], LockKeyState{});
}

}  // namespace
}  // namespace zarvo
