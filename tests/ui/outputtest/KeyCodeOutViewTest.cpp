// The output test window offscreen: its picture, starting and quitting, and real Qt key events reaching the window
// and its text box. Keys go through the fallback translation, the one the offscreen platform gets.
#include <gtest/gtest.h>

#include <QTest>
#include <utility>
#include <vector>

#include "FakeLockKeys.h"
#include "input/KeyTranslation.h"
#include "outputtest/CKeyCodeOutEdit.h"
#include "outputtest/CKeyCodeOutView.h"
#include "testing/RecordingCanvas.h"

namespace zarvo {
namespace {

class KeyCodeOutViewTest : public ::testing::Test {
 protected:
  KeyCodeOutViewTest() : window_(keyboardView_, test_, lockKeys_, std::make_unique<QtKeyFallbackTranslation>()) {
    keyboardView_.resize(800, 500);
    // The editor session decides what a click does; here the quit box ends the test, as there.
    window_.SetClickHandlers(
        [this](int x, int y) {
          clientClicks_.emplace_back(x, y);
          if (test_.OnClientClick(x, y)) window_.Update();
        },
        [this] { ++frameClicks_; });
    keyboardView_.show();
  }

  // The Testing menu's command as the session runs it.
  void Start() {
    test_.Start();
    window_.Update();
  }

  QWidget keyboardView_;
  testing::FakeLockKeys lockKeys_;
  KeyCodeTestWindow test_;
  CKeyCodeOutView window_;
  std::vector<std::pair<int, int>> clientClicks_;
  int frameClicks_ = 0;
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
  Start();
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
  Start();
  window_.OnTestKeyDown(KeyMessage{13, 28});
  ASSERT_EQ(window_.TextBox().toPlainText(), QStringLiteral(", [Enter]"));
  Start();
  EXPECT_EQ(window_.Output().Text(), "");
  EXPECT_EQ(window_.TextBox().toPlainText(), QString());
}

// Caps Lock held down, the test quit, the key released where the test does not see it, the test started again
// with the lock off: a and b are small letters.
TEST_F(KeyCodeOutViewTest, StartingAgainAfterALostCapsLockReleaseTypesSmallLetters) {
  Start();
  window_.OnTestKeyDown(KeyMessage{20, 58});
  window_.OnTestKeyDown(KeyMessage{'A', 0x1E});
  ASSERT_EQ(window_.Output().Text(), ", [CapsLock]A");
  QTest::mouseClick(&window_.Client(), Qt::LeftButton, Qt::NoModifier, QPoint(590, 15));
  ASSERT_FALSE(window_.IsActive());
  lockKeys_.state.capsLock = false;
  Start();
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
    Start();
    clientClicks_.clear();
    QTest::mouseClick(&window_.Client(), Qt::LeftButton, Qt::NoModifier, QPoint(c.x, c.y));
    // The click reaches the session at its point in the client area; the window shows what the test then is.
    EXPECT_EQ(clientClicks_, (std::vector<std::pair<int, int>>{{c.x, c.y}}));
    EXPECT_EQ(window_.IsActive(), !c.quits);
    EXPECT_EQ(window_.isVisible(), !c.quits);
  }
  EXPECT_EQ(frameClicks_, 0);
}

TEST_F(KeyCodeOutViewTest, AClickOnTheTitleBarIsTheWindowsOwn) {
  Start();
  QTest::mouseClick(&window_, Qt::LeftButton, Qt::NoModifier, QPoint(100, 5));
  EXPECT_EQ(frameClicks_, 1);
  EXPECT_TRUE(clientClicks_.empty());
  EXPECT_TRUE(window_.isVisible());
}

TEST_F(KeyCodeOutViewTest, ShiftReleaseReachingTheWindowClearsTheFlag) {
  Start();
  window_.OnTestKeyDown(KeyMessage{16, 42});
  window_.OnTestKeyDown(KeyMessage{'1', 2});
  window_.OnTestKeyUp(KeyMessage{16, keydata::kLeftShiftRelease});
  window_.OnTestKeyDown(KeyMessage{'1', 2});
  EXPECT_EQ(window_.Output().Text(), ", [Shift]!1");
}

}  // namespace
}  // namespace zarvo
