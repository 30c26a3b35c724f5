// The output test inside the editor: started from its command, fed by the keyboard view's key presses without
// editing the selected key, making the keyboard view's commands unavailable while it is the active view.
#include <gtest/gtest.h>

#include <QTest>

#include "EditorFixture.h"
#include "commands/CommandIds.h"
#include "outputtest/CKeyCodeOutEdit.h"
#include "outputtest/CKeyCodeOutView.h"
#include "view/CZarvoView.h"

namespace zarvo::testing {
namespace {

class OutputTestInEditorTest : public EditorFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartEditor());
    Frame().resize(1000, 700);
    Frame().show();
    Frame().UpdateIdleState();
  }
  KeyboardView& View() { return Frame().View(); }
  CZarvoView& Widget() { return Frame().ViewWidget(); }
  CKeyCodeOutView& Test() { return Frame().OutputTest(); }
  std::string SelectedKeyText() { return Doc().keyTexts[View().State().selectedKeyNumber - 1]; }
  bool Enabled(CommandId id) {
    Frame().UpdateIdleState();
    return Frame().Router().Query(id).enabled;
  }
};

TEST_F(OutputTestInEditorTest, KeysOfTheKeyboardViewAreWrittenDownInsteadOfTyped) {
  const std::string before = SelectedKeyText();
  ASSERT_TRUE(Enabled(command::KeyboardOutput));
  Frame().RunCommand(command::KeyboardOutput);
  ASSERT_TRUE(Test().isVisible());
  View().OnKeyDown(13, 1, 0x1C);  // the keyboard view's own handler is not reached while the test runs
  QTest::keyClick(&Widget(), Qt::Key_Return);
  QTest::keyClick(&Widget(), Qt::Key_A);
  QTest::keyClick(&Widget(), Qt::Key_B);
  EXPECT_EQ(Test().Output().Text(), ", [Enter]ab");
  // Only the direct call of the view's handler typed: Enter in an ASCII key.
  EXPECT_EQ(SelectedKeyText(), before + "[CR]");
  EXPECT_EQ(Test().TextBox().toPlainText(), QStringLiteral(", [Enter]ab"));
}

TEST_F(OutputTestInEditorTest, TheTestWindowAsActiveViewDisablesTheKeyboardViewsCommands) {
  Frame().RunCommand(command::KeyboardOutput);
  QTest::mouseClick(&Test().Client(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
  EXPECT_FALSE(Enabled(command::KeyboardOutput));
  EXPECT_TRUE(Enabled(command::New)) << "the application's commands stay";
  // A click into the keyboard view makes it the active view again; the test keeps running.
  QTest::mouseClick(&Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_TRUE(Enabled(command::KeyboardOutput));
  EXPECT_TRUE(Test().IsActive());
  // The quit box ends it and hands the keys back to the view.
  QTest::mouseClick(&Test().Client(), Qt::LeftButton, Qt::NoModifier, QPoint(590, 15));
  EXPECT_FALSE(Test().isVisible());
  EXPECT_TRUE(Enabled(command::KeyboardOutput));
  const std::string before = SelectedKeyText();
  QTest::keyClick(&Widget(), Qt::Key_Q);
  EXPECT_EQ(SelectedKeyText(), before + "q");
}

TEST_F(OutputTestInEditorTest, TheWindowIsMadeOnceAndStartingAgainEmptiesIt) {
  CKeyCodeOutView* first = &Test();
  EXPECT_FALSE(first->isVisible());
  Frame().RunCommand(command::KeyboardOutput);
  QTest::keyClick(&Widget(), Qt::Key_Tab);
  ASSERT_EQ(Test().Output().Text(), ", [Tab]");
  Doc().OnFileNew();
  Frame().RunCommand(command::KeyboardOutput);
  EXPECT_EQ(&Test(), first);
  EXPECT_EQ(Test().Output().Text(), "");
}

}  // namespace
}  // namespace zarvo::testing
