// The keyboard view takes the front ends' key events: typing keys type, menu keys are left to the front end, and
// the output test's interceptor sees each key with the lock keys as they stood at it.
#include <gtest/gtest.h>

#include <vector>

#include "FakeLockKeys.h"
#include "KeyboardViewFixture.h"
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
