// "Config KB properties" and "Config MR properties": what they show, what they take, and the two commands that
// open them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <vector>

#include "EditorFixture.h"
#include "KeyboardImage.h"
#include "KeyboardModels.h"
#include "ScriptedUserInterface.h"
#include "commands/CommandIds.h"
#include "dialogs/DialogFont.h"
#include "settings/CMREdit.h"
#include "settings/CProperty.h"
#include "view/CZarvoView.h"

namespace zarvo {
namespace {

using testing::ScriptedUserInterface;
using testing::ShownItem;

// Starts from an all-zero image and lets ResetImage fill in the new template of the given model.
KeyboardImage FreshImage(std::int32_t model) {
  KeyboardImage image{};
  ResetImage(image, model);
  return image;
}

// Types a text as key presses; characters beyond ASCII come as key events carrying their text, as a keyboard
// layout that has them produces them.
void Type(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    // ASCII goes through QTest's key simulation. For example, 'A' becomes a click on its key,
    // while 'é' (0xE9) takes the branch below.
    if (c.unicode() < 0x80) {
      QTest::keyClick(widget, static_cast<char>(c.unicode()));
      continue;
    }
    // Key_unknown with the character as the event text matches what a layout with that character
    // sends. The press and release are sent directly, so they arrive in order before the next
    // character.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &release);
  }
}

// Runs a modal dialog with `act` done on it once its own event loop runs; true when it ended with OK.
bool RunModal(QDialog& dialog, std::function<void(QDialog&)> act) {
  // The zero-delay timer fires only once exec's event loop runs, so act always finds the dialog
  // open. Parenting the timer to the dialog ties it to the dialog's lifetime. act must end the
  // dialog, or exec never returns.
  QTimer::singleShot(0, &dialog, [&dialog, act] { act(dialog); });
  return dialog.exec() == QDialog::Accepted;
}

// Each model is paired with a port. The port controls are shown only for MV110 on PS/2, while
// MV130 on USB, from the same group, hides them.
TEST(SettingsDialogsTest, KeyboardDialogShowsANewTemplateOfEachGroup) {
  struct Case {
    const char* what;
    std::int32_t model;
    PortType port;
    std::map<int, bool> checked;
    bool portShown;
  };
  const Case cases[] = {
      {"TQ480 on PS/2",
       kModelTQ480,
       PortType::Ps2,
       {{1001, true}, {1002, true}, {1003, true}, {1004, true}, {1006, false}, {1007, true}, {1008, false},
        {1083, false}, {1012, false}},
       false},
      {"MV150 on USB",
       kModelMV150,
       PortType::Usb,
       {{1001, true}, {1002, true}, {1003, true}, {1004, true}, {1006, false}, {1007, true}, {1008, false},
        {1083, false}, {1012, false}},
       false},
      {"MV110 on PS/2",
       kModelMV110,
       PortType::Ps2,
       {{1001, true}, {1002, true}, {1003, false}, {1004, true}, {1006, false}, {1007, false}, {1008, false},
        {1083, true}, {1012, false}},
       true},
      {"MV130 on USB",
       kModelMV130,
       PortType::Usb,
       {{1001, true}, {1002, true}, {1003, false}, {1004, true}, {1006, false}, {1007, false}, {1008, false},
        {1083, true}, {1012, false}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The dialog is built from the settings of a freshly reset image, so every value checked below
    // is the template's default.
    CProperty dialog(ReadKeyboardSettings(FreshImage(c.model), c.model, c.port));
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Config KB properties");
    for (const auto& [id, on] : c.checked) EXPECT_EQ(dialog.CheckBox(id)->isChecked(), on) << id;
    // All four templates start with an inter-character delay of 2.
    EXPECT_EQ(dialog.DelaySpin()->value(), 2);
    // Group B neither reads nor writes the port lists; group A keeps them also while they are hidden.
    const bool groupA = c.model == kModelMV110 || c.model == kModelMV130;
    // Group B leaves the baud list on its first entry, "2400". Group A's template reads "9600".
    EXPECT_EQ(dialog.List(1013)->currentText().toStdString(), groupA ? "9600" : "2400");
    if (groupA) {
      EXPECT_EQ(dialog.List(1014)->currentText().toStdString(), "NONE");
      EXPECT_EQ(dialog.List(1015)->currentText().toStdString(), "8 Bits");
    }
    for (int id : {1090, 1012, 1013, 1014, 1015}) {
      // The dialog is never shown, so isVisibleTo is used: it tells whether the control would be
      // visible once the dialog is. The group box, check box and lists are also enabled only when
      // shown.
      EXPECT_EQ(dialog.Control(id)->isVisibleTo(&dialog), c.portShown) << id;
      EXPECT_EQ(dialog.Control(id)->isEnabled(), c.portShown) << id;
    }
    // These are only checked for visibility.
    for (int id : {1091, 1092, 1093}) EXPECT_EQ(dialog.Control(id)->isVisibleTo(&dialog), c.portShown) << id;
  }
}

TEST(SettingsDialogsTest, KeyboardDialogTextsListsAndLayout) {
  CProperty dialog(ReadKeyboardSettings(FreshImage(kModelMV130), kModelMV130, PortType::Ps2));
  const std::map<int, std::string> texts = {
      {1001, "Send break-code for scan code mode key"}, {1002, "Enable beeping when a key typed"},
      {1003, "No beeping if a key is not defined"},     {1004, "Translate scan code set#2 for PC/AT"},
      {1006, "Use <Alt>+number key to make ASCII code"}, {1007, "Enable typematic for scan code"},
      {1008, "Enable typematic for ASCII code"},        {1083, "OPOS/JPOS"},
      {1012, "Use port"}};
  for (const auto& [id, text] : texts) EXPECT_EQ(dialog.CheckBox(id)->text().toStdString(), text) << id;
  // Collects a list's entries in display order, so both the texts and their order are compared.
  auto items = [&dialog](int id) {
    std::vector<std::string> list;
    for (int i = 0; i < dialog.List(id)->count(); ++i) list.push_back(dialog.List(id)->itemText(i).toStdString());
    return list;
  };
  EXPECT_EQ(items(1013), (std::vector<std::string>{"2400", "4800", "9600", "19200"}));
  EXPECT_EQ(items(1014), (std::vector<std::string>{"NONE", "EVEN", "ODD"}));
  EXPECT_EQ(items(1015), (std::vector<std::string>{"7 Bits", "8 Bits"}));
  EXPECT_EQ(qobject_cast<QGroupBox*>(dialog.Control(1090))->title().toStdString(), "RS232 port");
  EXPECT_EQ(qobject_cast<QLabel*>(dialog.Control(1091))->text().toStdString(), "Baud rate:");

  // Positions are dialog units of the dialog's font; the delay entry alone is in pixels.
  const QtDialogUnits units(dialog.font());
  // A font metric of zero would make every dialog-unit rectangle below collapse, and the layout
  // checks would then prove nothing.
  EXPECT_GT(units.BaseX(), 0);
  EXPECT_EQ(dialog.size(), units.Size(259, 151));
  EXPECT_EQ(dialog.Control(1001)->geometry(), units.Rect(23, 48, 149, 10));
  EXPECT_EQ(dialog.Control(1)->geometry(), units.Rect(202, 7, 50, 14));
  EXPECT_EQ(dialog.Control(1013)->pos(), QPoint(units.X(192), units.Y(71)));
  // Unlike the other controls, the delay spin box sits at a fixed pixel rectangle and accepts 1 to
  // 250.
  EXPECT_EQ(dialog.DelaySpin()->geometry(), QRect(35, 203, 46, 20));
  EXPECT_EQ(dialog.DelaySpin()->minimum(), 1);
  EXPECT_EQ(dialog.DelaySpin()->maximum(), 250);
}

TEST(SettingsDialogsTest, KeyboardDialogOkTakesTheControlsAndCancelTakesNothing) {
  // MV110 on PS/2 is used because the port group is shown there, so its lists can be changed.
  const KeyboardSettings shown = ReadKeyboardSettings(FreshImage(kModelMV110), kModelMV110, PortType::Ps2);
  {
    CProperty dialog(shown);
    const bool ok = RunModal(dialog, [](QDialog& d) {
      auto& property = static_cast<CProperty&>(d);
      property.CheckBox(1001)->setChecked(false);
      property.CheckBox(1012)->setChecked(true);
      // Index 3 of the baud list is "19200", index 2 of the parity list is "ODD" and index 0 of
      // the bits list is "7 Bits", as the item lists in the layout test show.
      property.List(1013)->setCurrentIndex(3);
      property.List(1014)->setCurrentIndex(2);
      property.List(1015)->setCurrentIndex(0);
      // Control 1 is OK. The clicks run inside the modal loop that RunModal started.
      qobject_cast<QPushButton*>(property.Control(1))->click();
    });
    EXPECT_TRUE(ok);
    // Only the five changed fields may differ from what the dialog was given.
    KeyboardSettings expected = shown;
    expected.sendBreakCode = false;
    expected.usePort = true;
    expected.baudIndex = 3;
    expected.parityIndex = kParityOdd;
    expected.bitsIndex = 0;
    EXPECT_EQ(dialog.Values(), expected);
  }
  {
    CProperty dialog(shown);
    const bool ok = RunModal(dialog, [](QDialog& d) {
      auto& property = static_cast<CProperty&>(d);
      property.CheckBox(1002)->setChecked(false);
      // Control 2 is Cancel, so exec returns Rejected. The cleared box is not checked here.
      qobject_cast<QPushButton*>(property.Control(2))->click();
    });
    EXPECT_FALSE(ok);
  }
}

TEST(SettingsDialogsTest, DelayTakesOnlyNumbersInItsRangeAndKeepsTheLastValidPosition) {
  struct Case {
    // Worked cases from a start of 2: "0" and "300" are outside 1..250 and "abc" is no number, so
    // each leaves 2. "17" gives 17. One Up press from 2 gives 3. Two Up presses from 250 stay at
    // the maximum.
    const char* typed;  // replaces the edit's text; empty: arrow keys only
    int upPresses;
    int start;
    int taken;
  };
  const Case cases[] = {
      {"0", 0, 2, 2},    {"300", 0, 2, 2},  {"abc", 0, 2, 2}, {"17", 0, 2, 17},
      {"250", 0, 2, 250}, {"1", 0, 2, 1},   {"", 1, 2, 3},    {"", 2, 250, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " from " + std::to_string(c.start));
    KeyboardSettings values = ReadKeyboardSettings(FreshImage(kModelTQ480), kModelTQ480, PortType::Ps2);
    values.interCharacterDelay = c.start;
    CProperty dialog(values);
    dialog.show();
    // The dialog is made the active window so key clicks and focus changes behave as they do for a
    // real user.
    QApplication::setActiveWindow(&dialog);
    QSpinBox* spin = dialog.DelaySpin();
    spin->setFocus();
    if (c.typed[0] != '\0') {
      // The whole text is selected first, so the typed characters replace it rather than being
      // added to it.
      spin->selectAll();
      QTest::keyClicks(spin, QString::fromLatin1(c.typed));
      EXPECT_EQ(spin->text().toStdString(), c.typed) << "the edit shows what was typed";
    }
    for (int i = 0; i < c.upPresses; ++i) QTest::keyClick(spin, Qt::Key_Up);
    // OK pressed with the mouse: the focus leaves the edit first.
    QTest::mouseClick(dialog.Control(1), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Values().interCharacterDelay, c.taken);
  }
}

// Bytes in the fresh TQ480 image are overwritten so that each kind of value read back is checked:
// text with an escape, a lone escape, a character beyond ASCII and single bits.
TEST(SettingsDialogsTest, ReaderDialogShowsTheTemplatesValues) {
  KeyboardImage image = FreshImage(kModelTQ480);
  image[1968] = 'A';
  image[1969] = 'B';
  image[1970] = 0x0D;   // track 1 prefix "AB[CR]"
  image[2017] = 0x09;   // track 2 field terminator "[TB]"
  image[2020] = 0x70;   // track 2: nothing on, LRC sent, the unused bits set
  image[2024] = 0xE9;   // card data prefix "é"
  image[2043] &= 0xFD;  // "No data output with any error"
  image[2044] &= 0x7F;  // no three beeps
  ScriptedUserInterface messages;
  CMREdit dialog(ReadReaderSettings(image), messages);
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Config MR properties");

  const std::map<int, bool> checked = {
      {1030, true},  {1034, true},  {1036, false}, {1031, true},  {1038, true},   // track 1
      {1044, false}, {1048, false}, {1050, true},  {1045, false}, {1052, false},  // track 2
      {1058, true},  {1062, true},  {1064, false}, {1059, true},  {1066, true},   // track 3
      {1069, true},  {1070, false}};
  // The ids are grouped five to a track, as the trailing notes mark, plus two general options.
  for (const auto& [id, on] : checked) EXPECT_EQ(dialog.CheckBox(id)->isChecked(), on) << id;
  EXPECT_FALSE(qobject_cast<QRadioButton*>(dialog.Control(1079))->isChecked());
  EXPECT_TRUE(qobject_cast<QRadioButton*>(dialog.Control(1080))->isChecked());
  EXPECT_EQ(dialog.Edit(1027)->text().toStdString(), "AB[CR]");
  EXPECT_EQ(dialog.Edit(1043)->text().toStdString(), "[TB]");
  // 0xE9 is shown as the single character U+00E9, not as an escape.
  EXPECT_EQ(dialog.Edit(1065)->text(), QString(QChar(0xE9)));
  // These fields hold nothing in the template, so their boxes start empty.
  for (int id : {1028, 1094, 1041, 1042, 1055, 1056, 1057, 1060}) EXPECT_EQ(dialog.Edit(id)->text(), "") << id;
  EXPECT_EQ(dialog.CheckBox(1031)->text().toStdString(), "Enable separator");
  EXPECT_EQ(dialog.CheckBox(1045)->text().toStdString(), "Enable seperator");
  EXPECT_EQ(dialog.CheckBox(1070)->text().toStdString(), "Enable 3 beepsat card read error");

  const QtDialogUnits units(dialog.font());
  EXPECT_EQ(dialog.size(), units.Size(352, 255));
  // The reader dialog is laid out in dialog units of its font, like the keyboard dialog.
  EXPECT_EQ(dialog.Control(1027)->geometry(), units.Rect(36, 112, 67, 12));
  EXPECT_EQ(dialog.Control(1079)->geometry(), units.Rect(149, 18, 109, 10));
}

TEST(SettingsDialogsTest, ReaderDialogNewTemplateOkWithoutChangesGivesTheSameValues) {
  const ReaderSettings shown = ReadReaderSettings(FreshImage(kModelTQ230));
  ScriptedUserInterface messages;
  CMREdit dialog(shown, messages);
  // The OK button is found by its object name "control1" rather than through Control(1).
  const bool ok = RunModal(dialog, [](QDialog& d) { qobject_cast<QPushButton*>(d.findChild<QWidget*>("control1"))->click(); });
  EXPECT_TRUE(ok);
  // Reading the values back without any edit gives exactly the settings the dialog was given.
  EXPECT_EQ(dialog.Values(), shown);
  EXPECT_TRUE(dialog.Values().tracks[2].data);
  EXPECT_EQ(dialog.Values().errorMode, kErrorModeSkipTrack);
}

TEST(SettingsDialogsTest, ReaderEditBoxesTakeNoMoreCharactersThanTheirFieldHasBytes) {
  struct Case {
    int id;
    const char* typed;
    const char* shown;
  };
  // Each box takes at most as many bytes as its field holds, and an escape such as "[CR]" counts
  // as one byte. So "[CR]X" in a one-byte box stops after "[CR]", and "123456789" in an eight-byte
  // box keeps "12345678". "A\xE9" fits a two-byte box whole.
  const Case cases[] = {
      {1065, "[CR]X", "[CR]"},         {1060, "ABCDE", "ABCD"},       {1027, "123456789", "12345678"},
      {1028, "[LF][TB]x", "[LF][TB]"},   {1094, "ab", "a"},             {1043, "[", "["},
      {1057, ";x", ";"},               {1041, "A\xE9", "A\xE9"},
  };
  ScriptedUserInterface messages;
  CMREdit dialog(ReadReaderSettings(FreshImage(kModelTQ480)), messages);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    QLineEdit* edit = dialog.Edit(c.id);
    edit->setFocus();
    // Characters above 0x7F, such as é, reach the box as text-carrying key events through Type.
    Type(edit, QString::fromLatin1(c.typed));
    EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
  }
  // A character that is no byte of the field is not taken.
  QLineEdit* suffix = dialog.Edit(1056);
  suffix->setFocus();
  Type(suffix, QString::fromUtf8("x\u20AC"));
  EXPECT_EQ(suffix->text().toStdString(), "x");

  // A field read as an escape shows it whole in a one-character box, and the box can still be cleared.
  KeyboardImage image = FreshImage(kModelTQ480);
  // A single 0x0D in the field shown by box 1094 reads back as the escape "[CR]", four characters
  // in a one-byte box.
  image[2016] = 0x0D;
  CMREdit other(ReadReaderSettings(image), messages);
  other.show();
  QApplication::setActiveWindow(&other);
  QLineEdit* terminator = other.Edit(1094);
  EXPECT_EQ(terminator->text().toStdString(), "[CR]");
  terminator->setFocus();
  terminator->end(false);
  // Backspace removes one character, not the whole escape, leaving "[CR".
  QTest::keyClick(terminator, Qt::Key_Backspace);
  EXPECT_EQ(terminator->text().toStdString(), "[CR");
  // Even when shortened, the box does not take 'x'.
  QTest::keyClick(terminator, 'x');
  EXPECT_EQ(terminator->text().toStdString(), "[CR");

  // Typing into such a box before shortening it is refused as well, at either end.
  CMREdit third(ReadReaderSettings(image), messages);
  third.show();
  QApplication::setActiveWindow(&third);
  QLineEdit* full = third.Edit(1094);
  full->setFocus();
  full->end(false);
  Type(full, QStringLiteral("xyz"));
  EXPECT_EQ(full->text().toStdString(), "[CR]");
  full->home(false);
  Type(full, QStringLiteral("q"));
  EXPECT_EQ(full->text().toStdString(), "[CR]");
}

// The check runs before the dialog closes when it closes straight from a failing box: Enter in the box presses
// OK, and a click on OK can arrive whole (press and release together) before the focus change is handled.
TEST(SettingsDialogsTest, ClosingStraightFromAFailingBoxStillChecksIt) {
  // Both ways of closing send OK without a separate focus-out first. The check must still run
  // before the dialog finishes.
  const std::pair<const char*, std::function<void(CMREdit&, QLineEdit*)>> closings[] = {
      {"Enter in the box", [](CMREdit&, QLineEdit* edit) { QTest::keyClick(edit, Qt::Key_Return); }},
      {"a whole click on OK", [](CMREdit& dialog, QLineEdit*) {
         QTest::mouseClick(dialog.Control(1), Qt::LeftButton);
       }},
  };
  for (const auto& [what, close] : closings) {
    SCOPED_TRACE(what);
    ScriptedUserInterface messages;
    CMREdit dialog(ReadReaderSettings(FreshImage(kModelTQ480)), messages);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QLineEdit* edit = dialog.Edit(1041);
    edit->setFocus();
    // "[QZ" is the typed text that the check rejects, producing the track 2 prefix message.
    QTest::keyClicks(edit, QStringLiteral("[QZ"));
    bool openWhenChecked = false;
    // The finished signal is emitted as the dialog ends, so this records whether the message had
    // already been shown by then.
    dialog.connect(&dialog, &QDialog::finished, [&] { openWhenChecked = !messages.Messages().empty(); });
    close(dialog, edit);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(openWhenChecked) << "the message comes before the dialog has closed";
    // Pending focus events are handled here. A second check would otherwise be queued and add a
    // second message.
    QApplication::processEvents();
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Track2 prefix string error!"}) << "and only once";
    // The field is found by its control id, and TextOf reads the stored text back, which shows OK
    // kept the rejected text.
    for (const ReaderTextField& field : kReaderTextFields) {
      if (field.controlId == 1041) {
        EXPECT_EQ(TextOf(dialog.Values(), field), "[QZ") << "stored all the same";
      }
    }
  }
}

TEST(SettingsDialogsTest, LeavingAnEditBoxChecksItsTextAndOkStoresItAnyway) {
  struct Case {
    int id;
    const char* typed;
    std::vector<std::string> messages;
  };
  // The first six texts each fail their box's check with that box's own message. The last three
  // pass, so no message is shown.
  const Case cases[] = {
      {1094, "[", {"Track1 field terminator error!"}},
      {1027, "A[XB", {"Track1 prefix string error!"}},
      {1042, "[cr]", {"Track2 suffix string error!"}},
      {1057, "[", {"Track3 field terminator error!"}},
      {1065, "[C", {"Card data prefix string error!"}},
      {1060, "[[[", {"Card data suffix string error!"}},
      {1055, "%B[CR]", {}},
      {1028, "[[x", {}},
      {1043, ",", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ScriptedUserInterface messages;
    CMREdit dialog(ReadReaderSettings(FreshImage(kModelTQ480)), messages);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QLineEdit* edit = dialog.Edit(c.id);
    edit->setFocus();
    QTest::keyClicks(edit, QString::fromLatin1(c.typed));
    EXPECT_TRUE(messages.Messages().empty()) << "nothing is checked while typing";
    // Tab moves the focus on, and leaving the box is what starts the check.
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_FALSE(edit->hasFocus());
    // The check runs as a queued event after the focus change, so it is processed before the
    // messages are read.
    QApplication::processEvents();
    EXPECT_EQ(messages.Messages(), c.messages);
    // Every message shown uses the exclamation icon and the caption "Zarvo".
    for (const ShownItem& item : messages.Shown()) {
      EXPECT_EQ(item.icon, MessageIcon::Exclamation);
      EXPECT_EQ(item.caption, "Zarvo");
    }
    EXPECT_EQ(edit->text().toStdString(), c.typed) << "the text stays as typed";
    // OK is pressed after a failed check as well. The dialog is accepted and stores the text
    // unchanged.
    qobject_cast<QPushButton*>(dialog.Control(1))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ReaderSettings values = dialog.Values();
    for (const ReaderTextField& field : kReaderTextFields) {
      if (field.controlId == c.id) {
        EXPECT_EQ(TextOf(values, field), c.typed);
      }
    }
  }
}

// The commands, in an editor on doubles.
class SettingsCommandsTest : public testing::EditorFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartEditor());
    // Every repaint the view asks for is recorded, so the tests can check which areas a command
    // redraws.
    Frame().View().SetRepaintObserver([this](KeyboardView::RepaintArea area) { repaints.push_back(area); });
  }
  void Select(std::int32_t model) {
    Frame().View().SelectModel(model);
    // Repaints caused by selecting the model are dropped, so only those from the command under
    // test remain.
    repaints.clear();
  }
  std::vector<KeyboardView::RepaintArea> repaints;
};

TEST_F(SettingsCommandsTest, KeyboardPropertiesOkWritesMarksModifiedAndRedrawsTheKeyInformation) {
  Select(kModelTQ210);
  // A non-default second feature byte checks that OK writes that byte from the dialog's values
  // rather than keeping the old byte.
  Doc().image[kSecondFeatureByte] = 0xF6;
  // The caret is moved away from 0 to show that OK resets it.
  Frame().View().State().caret = 4;
  Frame().View().State().caretColumn = 4;
  // The test dialog double runs this answer on the values it is shown. Returning true stands for
  // OK.
  dialogs.keyboardPropertiesAnswers.push_back([](KeyboardSettings& values) {
    values.sendBreakCode = false;
    values.interCharacterDelay = 9;
    return true;
  });
  Frame().RunCommand(command::KeyboardProperties);
  ASSERT_EQ(dialogs.keyboardPropertiesShown.size(), 1u);
  EXPECT_TRUE(dialogs.keyboardPropertiesShown[0].sendBreakCode);
  // From 0xF6 the second feature byte ends as 0xD6, clearing bit 0x20, while the delay byte takes
  // the answer's 9.
  EXPECT_EQ(Doc().image[kFirstFeatureByte], 0xEE);
  EXPECT_EQ(Doc().image[kSecondFeatureByte], 0xD6);
  EXPECT_EQ(Doc().image[kInterCharacterDelay], 9);
  EXPECT_TRUE(Doc().IsModified());
  EXPECT_EQ(Frame().View().State().caret, 0);
  EXPECT_EQ(Frame().View().State().caretColumn, 0);
  // Only the key-information area is redrawn, and only once.
  EXPECT_EQ(repaints, std::vector<KeyboardView::RepaintArea>{KeyboardView::RepaintArea::KeyInformation});

  // OK without a change still counts as a change of the template.
  Doc().SetModifiedFlag(false);
  dialogs.keyboardPropertiesAnswers.push_back([](KeyboardSettings&) { return true; });
  Frame().RunCommand(command::KeyboardProperties);
  EXPECT_TRUE(Doc().IsModified());
}

// Cancel on the keyboard dialog and then on the reader dialog must leave the image, the modified
// flag and the view untouched.
TEST_F(SettingsCommandsTest, CancelChangesNothing) {
  Select(kModelMV110);
  const KeyboardImage before = Doc().image;
  Frame().View().State().caret = 2;
  dialogs.keyboardPropertiesAnswers.push_back([](KeyboardSettings& values) {
    values.beepOnKey = false;
    return false;
  });
  Frame().RunCommand(command::KeyboardProperties);
  // Selecting another model replaces the image, so the reader dialog's cancel is checked against
  // the TQ480 image taken right after selecting.
  Select(kModelTQ480);
  const KeyboardImage tq480 = Doc().image;
  dialogs.readerPropertiesAnswers.push_back([](ReaderSettings& values) {
    values.tracks[0].prefix = "x";
    return false;
  });
  Frame().RunCommand(command::ReaderProperties);
  EXPECT_EQ(dialogs.keyboardPropertiesShown.size(), 1u);
  EXPECT_EQ(dialogs.readerPropertiesShown.size(), 1u);
  EXPECT_EQ(Doc().image, tq480);
  EXPECT_FALSE(Doc().IsModified());
  EXPECT_TRUE(repaints.empty());
  KeyboardImage mv110{};
  ResetImage(mv110, kModelMV110);
  // The image captured after selecting MV110 equals a freshly reset MV110 template.
  EXPECT_EQ(before, mv110);
}

TEST_F(SettingsCommandsTest, GroupAOnUsbHidesThePortAndOkClearsTheUsePortBit) {
  Select(kModelMV130);
  Frame().View().SetPort(PortType::Usb, "USB");
  // Bit 0x10 of the first feature byte is the use-port bit that this test expects OK to clear on
  // USB: 0xF0 becomes 0xE0.
  Doc().image[kFirstFeatureByte] = 0xF0;  // use port on
  dialogs.keyboardPropertiesAnswers.push_back([](KeyboardSettings&) { return true; });
  Frame().RunCommand(command::KeyboardProperties);
  ASSERT_EQ(dialogs.keyboardPropertiesShown.size(), 1u);
  EXPECT_FALSE(dialogs.keyboardPropertiesShown[0].portGroupShown);
  EXPECT_EQ(Doc().image[kFirstFeatureByte], 0xE0);
  EXPECT_EQ(Doc().image[kSecondFeatureByte], 0x9E);

  // On PS/2 the group is shown, the set bit reads as usePort, and OK writes it back unchanged.
  Frame().View().SetPort(PortType::Ps2, "PS2");
  Doc().image[kFirstFeatureByte] = 0xF0;
  dialogs.keyboardPropertiesAnswers.push_back([](KeyboardSettings&) { return true; });
  Frame().RunCommand(command::KeyboardProperties);
  EXPECT_TRUE(dialogs.keyboardPropertiesShown[1].portGroupShown);
  EXPECT_TRUE(dialogs.keyboardPropertiesShown[1].usePort);
  EXPECT_EQ(Doc().image[kFirstFeatureByte], 0xF0);
}

TEST_F(SettingsCommandsTest, ReaderPropertiesOkWritesTheReaderBytesAndMarksModified) {
  Select(kModelMV150);
  dialogs.readerPropertiesAnswers.push_back([](ReaderSettings& values) {
    values.tracks[1].lrcOutput = true;
    values.tracks[0].prefix = "%B";
    return true;
  });
  Frame().RunCommand(command::ReaderProperties);
  // Only the changed fields are compared with expected bytes, plus the empty suffix.
  EXPECT_EQ(Doc().image[2020], 0x7F);
  EXPECT_EQ(Doc().image[1968], '%');
  EXPECT_EQ(Doc().image[1969], 'B');
  // After the two-character prefix "%B", the next prefix byte becomes 0xFF.
  EXPECT_EQ(Doc().image[1970], 0xFF);
  EXPECT_EQ(Doc().image[1976], 0x00) << "an empty suffix is stored as the empty string";
  EXPECT_TRUE(Doc().IsModified());
}

TEST_F(SettingsCommandsTest, ReaderPropertiesIsOfferedForModelsWithAReaderOnly) {
  struct Case {
    std::int32_t model;
    bool reader;
  };
  // Only MV110 and MV130 have no reader command. Keyboard properties is offered for every model.
  const Case cases[] = {{kModelTQ480, true}, {kModelTQ210, true}, {kModelTQ230, true},
                        {kModelMV150, true}, {kModelMV110, false}, {kModelMV130, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    Select(c.model);
    EXPECT_EQ(Frame().Router().Query(command::ReaderProperties).enabled, c.reader);
    EXPECT_TRUE(Frame().Router().Query(command::KeyboardProperties).enabled);
  }
}

}  // namespace
}  // namespace zarvo
