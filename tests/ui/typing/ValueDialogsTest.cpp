// The four value dialogs of the Key Edit commands as the user meets them: captions, starting values, the up/down
// rule for typed numbers, the range messages and the scan code list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <variant>

#include "dialogs/NumberDialog.h"
#include "dialogs/UpDownControl.h"
#include "typing/CInputASCIICode.h"
#include "typing/CInputSCanCode.h"

namespace zarvo {
namespace {

// Selecting everything first makes the typed text replace the current contents. Typing an empty
// string sends no keys, so Delete is what clears the selection in that case.
void TypeInto(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

// Gathers the text of every QLabel the dialog owns. Tests can then check that a caption is present
// without knowing which label holds it or in what order the labels come.
QStringList Labels(const QWidget& dialog) {
  QStringList texts;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
  return texts;
}

// Each case runs its steps in order on one dialog, and every step builds on the ones before it.
// Within a step the arrows are clicked first, then the text is typed, then Value is checked. Value
// keeps the last valid position: after the arrows showed 3, "101" leaves it at 3. After "abc",
// Value stays 98, and one up gives 99.
TEST(ValueDialogsTest, DelayAndShiftLevelKeepTheLastValidPosition) {
  struct Step {
    const char* what;
    int ups;            // arrow clicks before typing (negative: down)
    const char* typed;  // nullptr: nothing typed
    // The Value expected once this step's clicks and typing are done.
    int value;
  };
  struct Case {
    const char* what;
    bool delay;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"delay",
       true,
       {{"starts at 1", 0, nullptr, 1},
        {"up twice shows 3", 2, nullptr, 3},
        {"101 typed after the arrows showed 3", 0, "101", 3},
        {"100 typed", 0, "100", 100},
        {"up at the top stops", 1, nullptr, 100},
        {"down twice", -2, nullptr, 98},
        {"not a number", 0, "abc", 98},
        {"the arrows take up from the last valid position", 1, nullptr, 99},
        {"0 typed", 0, "0", 99},
        {"7 typed", 0, "7", 7}}},
      {"shift level",
       false,
       {{"starts at 1", 0, nullptr, 1},
        {"down at the bottom stops", -1, nullptr, 1},
        {"up twice", 2, nullptr, 3},
        {"10 typed", 0, "10", 3},
        {"9 typed", 0, "9", 9},
        {"up at 9 stops", 1, nullptr, 9}}},
  };
  // A fresh dialog per case keeps one dialog's state out of the other case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<NumberDialog> dialog;
    if (c.delay) {
      dialog = std::make_unique<CDelayTime>();
    } else {
      dialog = std::make_unique<CShiftLevel>();
    }
    // Both dialogs open showing "1", which the first step of each case also reads back through
    // Value.
    EXPECT_EQ(dialog->Edit()->text(), "1");
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.what);
      // Clicks the up or down button |ups| times, with the sign choosing which button; a step with
      // 0 clicks nothing.
      for (int i = 0; i < std::abs(step.ups); ++i) {
        QTest::mouseClick(step.ups > 0 ? dialog->UpDown()->UpButton() : dialog->UpDown()->DownButton(),
                          Qt::LeftButton);
      }
      if (step.typed != nullptr) TypeInto(dialog->Edit(), QString::fromLatin1(step.typed));
      EXPECT_EQ(dialog->Value(), step.value);
    }
  }
}

// The dialog is shown, exposed and made active, because key events and focus only reach a widget
// in an active window.
TEST(ValueDialogsTest, ArrowKeysStepTheNumberAndTypingThenEnterTakesIt) {
  CDelayTime dialog;
  dialog.show();
  // ASSERT ends the test if the window never appears, since every focus check after it would fail.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QApplication::setActiveWindow(&dialog);
  // The number edit has the focus with its number selected, so a typed number replaces it.
  EXPECT_TRUE(dialog.Edit()->hasFocus());
  EXPECT_EQ(dialog.Edit()->selectedText(), "1");
  // From 1, two Up keys give 3, and the Down key below brings Value to 2.
  QTest::keyClick(dialog.Edit(), Qt::Key_Up);
  QTest::keyClick(dialog.Edit(), Qt::Key_Up);
  EXPECT_EQ(dialog.Edit()->text(), "3");
  QTest::keyClick(dialog.Edit(), Qt::Key_Down);
  EXPECT_EQ(dialog.Value(), 2);
  // The text becomes "5", not "25", so the number stays selected after an arrow key and typing
  // replaces it.
  QTest::keyClicks(dialog.Edit(), "5");
  EXPECT_EQ(dialog.Edit()->text(), "5");
  // Return presses the default button: the dialog closes as Accepted and keeps the typed 5.
  QTest::keyClick(dialog.Edit(), Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.Value(), 5);
}

TEST(ValueDialogsTest, NumberDialogsShowTheirTextsAndPixelEdits) {
  CDelayTime delay;
  EXPECT_EQ(delay.windowTitle(), "Put Delay Time");
  EXPECT_TRUE(Labels(delay).contains("Time:"));
  EXPECT_TRUE(Labels(delay).contains(" x 0.1 second"));
  // The edit and its up/down control share the pixel rectangle 65,25 to 110,45.
  EXPECT_EQ(delay.Edit()->geometry().united(delay.UpDown()->geometry()), QRect(QPoint(65, 25), QPoint(109, 44)));
  // The up/down control starts at the column right after the edit's right edge, with no gap and no
  // overlap.
  EXPECT_EQ(delay.Edit()->geometry().right() + 1, delay.UpDown()->geometry().left());

  CShiftLevel level;
  EXPECT_EQ(level.windowTitle(), "Put Shift Level Code");
  EXPECT_TRUE(Labels(level).contains("Level No:"));
  EXPECT_TRUE(Labels(level).contains("(1--9)"));
  // The shift level pair spans x 70 to 104, so it is 35 pixels wide against the delay pair's 45.
  EXPECT_EQ(level.Edit()->geometry().united(level.UpDown()->geometry()), QRect(QPoint(70, 25), QPoint(104, 44)));
  // The shift level dialog is the shorter of the two, as laid out.
  EXPECT_LT(level.height(), delay.height());
  EXPECT_EQ(level.width(), delay.width());
  // The button findChild returns is the default one, which is why Return accepts the dialog in the
  // keyboard test.
  for (const QDialog* dialog : {static_cast<QDialog*>(&delay), static_cast<QDialog*>(&level)}) {
    EXPECT_TRUE(dialog->findChild<QPushButton*>()->isDefault());
  }
}

// There are two refusals. An integer from 0 to 255 that lies outside 1 to 240 gets the 1 to 240
// message. Anything that is not an integer from 0 to 255 gets the other message; that includes
// text, negatives, the empty string and 256. A refused entry leaves the dialog open and Rejected.
TEST(ValueDialogsTest, AsciiCodeRefusesWhatIsNoCodeAndStaysOpen) {
  struct Case {
    const char* typed;
    const char* message;  // nullptr: accepted
    // The Code expected after acceptance; the 0 in refused cases is never checked.
    int code;
  };
  const Case cases[] = {
      {"0", "Enter an integer between 1 and 240.", 0},
      {"241", "Enter an integer between 1 and 240.", 0},
      {"255", "Enter an integer between 1 and 240.", 0},
      {"256", "Enter an integer between 0 and 255.", 0},
      {"abc", "Enter an integer between 0 and 255.", 0},
      {"-5", "Enter an integer between 0 and 255.", 0},
      {"", "Enter an integer between 0 and 255.", 0},
      {"1", nullptr, 1},
      {"240", nullptr, 240},
      {" 65 ", nullptr, 65},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed '") + c.typed + "'");
    QStringList shown;
    // The callback stands in for the message display and records each text shown, so the test can
    // count the messages.
    CInputASCIICode dialog(nullptr, [&shown](const QString& text) { shown << text; });
    EXPECT_EQ(dialog.windowTitle(), "Input ASCII Code");
    EXPECT_EQ(dialog.Edit()->text(), "32");
    // The dialog is shown so that isVisible can tell whether OK closed it.
    dialog.show();
    TypeInto(dialog.Edit(), QString::fromLatin1(c.typed));
    // The edit holds exactly what was typed, including spaces and non-numbers, so all checking
    // happens when OK is clicked.
    EXPECT_EQ(dialog.Edit()->text().toStdString(), c.typed);
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    if (c.message != nullptr) {
      // Exactly one message per refusal, with no repeats.
      EXPECT_EQ(shown, QStringList{QString::fromLatin1(c.message)});
      EXPECT_TRUE(dialog.isVisible());
      EXPECT_EQ(dialog.result(), QDialog::Rejected);
    } else {
      EXPECT_TRUE(shown.isEmpty());
      EXPECT_FALSE(dialog.isVisible());
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
      EXPECT_EQ(dialog.Code(), c.code);
    }
  }
}

TEST(ValueDialogsTest, ScanCodeListOffersTheWordsInOrderWithF6Selected) {
  CInputSCanCode dialog;
  EXPECT_EQ(dialog.windowTitle(), "Input Scan Code");
  EXPECT_TRUE(Labels(dialog).contains("Scan Code:"));
  QComboBox* combo = dialog.Combo();
  // ASSERT keeps the itemText indexes below within the list.
  ASSERT_EQ(combo->count(), 80);
  EXPECT_EQ(combo->itemText(0), "[F1]");
  EXPECT_EQ(combo->itemText(12), "[ESC]");
  EXPECT_EQ(combo->itemText(41), "[Ctrl+PauseBreak]");
  EXPECT_EQ(combo->itemText(59), "[PADEnter]");
  EXPECT_EQ(combo->itemText(60), "");
  EXPECT_EQ(combo->itemText(61), "[SystemPower]");
  EXPECT_EQ(combo->itemText(79), "[WWWFavorites]");
  EXPECT_TRUE(combo->isEditable());
  EXPECT_EQ(combo->currentText(), "[F6]");
  EXPECT_EQ(dialog.Word(), "[F6]");

  // Index 60 is the empty entry, and selecting it makes Word empty.
  combo->setCurrentIndex(60);
  EXPECT_EQ(dialog.Word(), "");
  combo->setCurrentIndex(40);
  EXPECT_EQ(dialog.Word(), "[Menu]");
  // Word reads the edit's text even when no list entry matches it.
  combo->lineEdit()->setText(QStringLiteral("[Anything"));
  EXPECT_EQ(dialog.Word(), "[Anything");
  // Typed text is not added to the list.
  QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(combo->count(), 80);
}

// The user types a word and Enter: the first Enter presses OK, and the word is taken as typed, with no list entry
// completing it or changing its case.
TEST(ValueDialogsTest, ScanCodeEnterTakesTheTextAsTyped) {
  // The typings include a lower-case list word, an exact word, a prefix of several words and a
  // word not in the list. Each must come back exactly as typed.
  const char* const typings[] = {"[pad4", "[PAD4]", "[pad4]", "[F", "[Delay5]"};
  for (const char* typed : typings) {
    SCOPED_TRACE(typed);
    CInputSCanCode dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QApplication::setActiveWindow(&dialog);
    QLineEdit* edit = dialog.Combo()->lineEdit();
    ASSERT_TRUE(edit->hasFocus());
    // The starting word is selected, so typing replaces it.
    QTest::keyClicks(edit, QString::fromLatin1(typed));
    EXPECT_EQ(edit->text().toStdString(), typed);
    // A single Return is enough to accept the dialog and close it.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Word(), typed);
  }
}

}  // namespace
}  // namespace zarvo
