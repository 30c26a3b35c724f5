// The output test window offscreen: its picture, starting and quitting, and real Qt key events reaching the window
// and its text box. Keys go through the fallback translation, the one the offscreen platform gets.
#include <gtest/gtest.h>

#include <QTest>

#include "FakeLockKeys.h"
#include "input/KeyTranslation.h"
#include "outputtest/CKeyCodeOutEdit.h"
#include "outputtest/CKeyCodeOutView.h"
#include "testing/RecordingCanvas.h"

namespace zarvo {
namespace {

class KeyCodeOutViewTest : public ::testing::Test {
 protected:
  KeyCodeOutViewTest() : window_(keyboardView_, lockKeys_, std::make_unique<QtKeyFallbackTranslation>()) {
    keyboardView_.resize(800, 500);
    window_.SetKeyboardViewTarget(&keyboardViewTarget_);
    window_.SetActivationListener([this](CommandTarget* target) { activeView_ = target; });
    keyboardView_.show();
  }

  struct NoCommands final : CommandTarget {
    bool OnCommand(CommandId) override { return false; }
    std::optional<CommandState> OnUpdateCommand(CommandId) const override { return std::nullopt; }
  };

  QWidget keyboardView_;
  testing::FakeLockKeys lockKeys_;
  NoCommands keyboardViewTarget_;
  CKeyCodeOutView window_;
  CommandTarget* activeView_ = nullptr;
};

TEST_F(KeyCodeOutViewTest, MadeHiddenAtItsPlaceOverTheKeyboardView) {
  EXPECT_FALSE(window_.isVisible());
  EXPECT_FALSE(window_.IsActive());
  EXPECT_EQ(window_.parentWidget(), &keyboardView_);
  EXPECT_EQ(window_.geometry(), QRect(QPoint(50, 50), QPoint(699, 349)));
  const QRect textBox = window_.TextBox().geometry();
  EXPECT_EQ(textBox, QRect(QPoint(10, 30), QPoint(629, 274)));
  // The text box must lie wholly inside the client area.
  EXPECT_TRUE(window_.Client().rect().contains(textBox));
  EXPECT_TRUE(window_.TextBox().isReadOnly());
}

TEST_F(KeyCodeOutViewTest, ClientPictureIsTheGreyFillHeadingAndRaisedQuitBox) {
  testing::RecordingCanvas canvas;
  CKeyCodeOutView::PaintClient(canvas, 648, 280);
  const Rgb grey{220, 220, 220}, black{0, 0, 0}, white{255, 255, 255};
  ASSERT_EQ(canvas.Rectangles().size(), 1u);
  EXPECT_EQ(canvas.Rectangles()[0], (testing::DrawnRectangle{0, 0, 648, 280, grey, Pen{black, 1}}));
  EXPECT_EQ(canvas.TextAt(10, 5), (testing::DrawnText{10, 5, "Key Code Test Output:", black, grey}));
  EXPECT_EQ(canvas.TextAt(580, 7), (testing::DrawnText{580, 7, "Quit", black, grey}));
  const std::vector<testing::DrawnLine> expectedLines = {
      {550, 25, 550, 5, Pen{white, 1}},
      {550, 5, 630, 5, Pen{white, 1}},
      {630, 5, 630, 25, Pen{black, 1}},
      {630, 25, 550, 25, Pen{black, 1}},
  };
  EXPECT_EQ(canvas.Lines(), expectedLines);
}

TEST_F(KeyCodeOutViewTest, KeysReachingTheWindowAndTheTextBoxAreWrittenDown) {
  window_.Start();
  ASSERT_TRUE(window_.isVisible());
  ASSERT_TRUE(window_.IsActive());
  QTest::keyClick(&window_.Client(), Qt::Key_Return);
  QTest::keyClick(&window_.TextBox(), Qt::Key_A);
  QTest::keyClick(&window_.TextBox(), Qt::Key_B);
  EXPECT_EQ(window_.Output().Text(), ", [Enter]ab");
  EXPECT_EQ(window_.TextBox().toPlainText(), QStringLiteral(", [Enter]ab"));
  // Alt combinations come as system keys, which the test does not receive.
  QTest::keyClick(&window_.TextBox(), Qt::Key_X, Qt::AltModifier);
  QTest::keyClick(&window_.TextBox(), Qt::Key_F10);
  EXPECT_EQ(window_.Output().Text(), ", [Enter]ab");
}

TEST_F(KeyCodeOutViewTest, StartingAgainEmptiesTheText) {
  window_.Start();
  window_.OnTestKeyDown(KeyMessage{13, 28});
  ASSERT_EQ(window_.TextBox().toPlainText(), QStringLiteral(", [Enter]"));
  window_.Start();
  EXPECT_EQ(window_.Output().Text(), "");
  EXPECT_EQ(window_.TextBox().toPlainText(), QString());
}

// Caps Lock held down, the test quit, the key released where the test does not see it, the test started again
// with the lock off: a and b are small letters.
TEST_F(KeyCodeOutViewTest, StartingAgainAfterALostCapsLockReleaseTypesSmallLetters) {
  window_.Start();
  window_.OnTestKeyDown(KeyMessage{20, 58});
  window_.OnTestKeyDown(KeyMessage{'A', 0x1E});
  ASSERT_EQ(window_.Output().Text(), ", [CapsLock]A");
  QTest::mouseClick(&window_.Client(), Qt::LeftButton, Qt::NoModifier, QPoint(590, 15));
  ASSERT_FALSE(window_.IsActive());
  lockKeys_.state.capsLock = false;
  window_.Start();
  window_.OnTestKeyDown(KeyMessage{'A', 0x1E});
  window_.OnTestKeyDown(KeyMessage{'B', 0x30});
  EXPECT_EQ(window_.Output().Text(), "ab");
}

TEST_F(KeyCodeOutViewTest, OnlyAClickStrictlyInsideTheQuitBoxEndsTheTest) {
  struct Case {
    int x, y;
    bool quits;
  };
  const Case cases[] = {
      {550, 15, false}, {630, 15, false}, {590, 5, false}, {590, 25, false}, {10, 10, false},
      {551, 6, true},   {629, 24, true},  {590, 15, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    window_.Start();
    activeView_ = nullptr;
    QTest::mouseClick(&window_.Client(), Qt::LeftButton, Qt::NoModifier, QPoint(c.x, c.y));
    EXPECT_EQ(window_.IsActive(), !c.quits);
    EXPECT_EQ(window_.isVisible(), !c.quits);
    // Any click makes the window the active view; the quit box hands that back to the keyboard view.
    EXPECT_EQ(activeView_, c.quits ? static_cast<CommandTarget*>(&keyboardViewTarget_) : &window_);
  }
}

TEST_F(KeyCodeOutViewTest, ShiftReleaseReachingTheWindowClearsTheFlag) {
  window_.Start();
  window_.OnTestKeyDown(KeyMessage{16, 42});
  window_.OnTestKeyDown(KeyMessage{'1', 2});
  window_.OnTestKeyUp(KeyMessage{16, keydata::kLeftShiftRelease});
  window_.OnTestKeyDown(KeyMessage{'1', 2});
  EXPECT_EQ(window_.Output().Text(), ", [Shift]!1");
}

}  // namespace
}  // namespace zarvo
