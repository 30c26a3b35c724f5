// Undo, redo, cut, copy and paste in the whole editor: menu items, shortcuts, the system clipboard and the status
// bar, offscreen.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>

#include "EditorFixture.h"
#include "TextTemplate.h"
#include "view/CZarvoView.h"

namespace zarvo::testing {
namespace {

using namespace command;

// Each test starts with the editor shown and active, keyboard focus on the view and an empty
// system clipboard, so shortcuts and clipboard commands take the same path as a user's.
class EditHistoryInEditorTest : public EditorFixture {
 protected:
  // The window must be active before the view takes focus, or the key clicks below would not reach
  // the view's shortcuts. Clearing the clipboard keeps an earlier test's text out and Paste
  // disabled at the start.
  void SetUp() override {
    ASSERT_TRUE(StartEditor({}, true));
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    Frame().ViewWidget().setFocus();
    QGuiApplication::clipboard()->clear();
  }
  void Keys(const char* text) { QTest::keyClicks(&Frame().ViewWidget(), text); }
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&Frame().ViewWidget(), key, modifiers);
  }
  // selectedKeyNumber counts from 1 and keyTexts from 0, so key 1 is keyTexts[0].
  std::string Selected() {
    return Doc().keyTexts[static_cast<std::size_t>(Frame().View().State().selectedKeyNumber - 1)];
  }
  // Menu 2 is the Key Edit menu, which holds Undo through Paste. It is updated before each read so
  // the action's state matches the document as it is now.
  bool MenuEnabled(CommandId id) {
    Frame().UpdateMenu(Frame().Menu(2));
    return Frame().Action(id)->isEnabled();
  }
};

TEST_F(EditHistoryInEditorTest, KeyEditMenuStartsWithHistoryAndClipboard) {
  QMenu* menu = Frame().Menu(2);
  QStringList labels;
  for (QAction* action : menu->actions()) labels << (action->isSeparator() ? QString("-") : action->text());
  // Only the first eight entries are compared, with each separator written as "-".
  EXPECT_EQ(labels.mid(0, 8).join("|").toStdString(),
            "&Undo\tCtrl+Z|&Redo\tCtrl+Y|-|Cu&t\tCtrl+X|C&opy\tCtrl+C|&Paste\tCtrl+V|-|&Clear Current Key");
  EXPECT_EQ(Frame().Action(Undo)->statusTip().toStdString(), "Undo the last change");
  EXPECT_EQ(Frame().Action(Paste)->statusTip().toStdString(),
            "Replace the current key content with the clipboard text");
}

TEST_F(EditHistoryInEditorTest, ShortcutsUndoRedoAndMoveKeyTextsThroughTheClipboard) {
  // With nothing typed and an empty clipboard, none of the five can act yet.
  for (CommandId id : {Undo, Redo, Cut, Copy, Paste}) EXPECT_FALSE(MenuEnabled(id)) << id;
  Keys("ab");
  EXPECT_TRUE(MenuEnabled(Undo));
  EXPECT_TRUE(MenuEnabled(Copy));
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Selected(), "");
  // Undoing back to the starting state leaves the document unmodified again.
  EXPECT_FALSE(Doc().IsModified());
  EXPECT_TRUE(MenuEnabled(Redo));
  Press(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Selected(), "ab");
  EXPECT_TRUE(Doc().IsModified());
  // Alt+Backspace is a second undo shortcut, and Ctrl+Shift+Z a second redo.
  Press(Qt::Key_Backspace, Qt::AltModifier);
  EXPECT_EQ(Selected(), "");
  Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Selected(), "ab");

  // Copy, another key, paste: the text goes through the system clipboard.
  Press(Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "ab");
  const int first = Frame().View().State().selectedKeyNumber;
  Press(Qt::Key_Down);
  // Pasting onto the key just copied from would prove nothing, so a failed move stops the test.
  ASSERT_NE(Frame().View().State().selectedKeyNumber, first);
  EXPECT_TRUE(MenuEnabled(Paste));
  Press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Selected(), "ab");
  // Cut empties the key; undo brings it back.
  Press(Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(Selected(), "");
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Selected(), "ab");

  // Text from another program, with a Latin-1 character.
  QGuiApplication::clipboard()->setText(QString::fromUtf8("[CR]caf\xC3\xA9"));
  // Shift+Insert pastes. The UTF-8 é arrives in the key text as the single Latin-1 byte 0xE9, and
  // no message box is shown.
  Press(Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(Selected(), "[CR]caf\xE9");
  EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(EditHistoryInEditorTest, PasteRefusalsShowWhy) {
  // An unknown bracketed word is refused with a message box, and the key stays empty.
  QGuiApplication::clipboard()->setText("[NotAWord]");
  Frame().RunCommand(Paste);
  ASSERT_EQ(ui.Shown().size(), 1u);
  EXPECT_EQ(ui.Shown()[0].text, "Wrong function word or scan code word!!");
  EXPECT_EQ(Selected(), "");

  // Another key takes all but 2 bytes; a text of 3 bytes does not fit and the status bar says so.
  const std::size_t other = Frame().View().State().selectedKeyNumber == 1 ? 1 : 0;
  // Two bytes are left and "abc" needs three, which gives "1 byte too long". That refusal goes
  // only to the status bar, so the count of shown messages stays at 1.
  Doc().keyTexts[other].assign(static_cast<std::size_t>(Doc().SpaceLeft() - 2), 'x');
  QGuiApplication::clipboard()->setText("abc");
  Frame().RunCommand(Paste);
  EXPECT_EQ(Selected(), "");
  EXPECT_EQ(Frame().MessagePaneText().toStdString(),
            "Not pasted: the text is 1 byte too long for the space left in the template");
  EXPECT_EQ(ui.Shown().size(), 1u);
  EXPECT_FALSE(Doc().IsModified());
}

// Load Default and Import Text Data go through the document's stage of the route; they undo all the same.
TEST_F(EditHistoryInEditorTest, DocumentCommandsUndo) {
  // The typed "x" is the state a single undo of the import must bring back.
  Keys("x");
  const std::string originalName = Doc().keyNames[0];
  const std::string file = PathIn("import.txt");
  KeyNames names = Doc().keyNames;
  names[0] = "Renamed";
  KeyTexts texts{};
  ASSERT_TRUE(WriteFileAtomically(file, FormatTextTemplate(names, texts, Doc().ModelTables(), Doc().KeyCount()),
                                  SystemFileOperations())
                  .Ok());
  ui.ChooseFile(file);
  Frame().RunCommand(ImportText);
  EXPECT_EQ(Doc().keyNames[0], "Renamed");
  EXPECT_EQ(Selected(), "");
  // One undo restores both the key name and the key text that the import replaced.
  Frame().RunCommand(Undo);
  EXPECT_EQ(Doc().keyNames[0], originalName);
  EXPECT_EQ(Selected(), "x");
  EXPECT_EQ(Caption(), "Template : TQ480 - Orvane  Programmable Keyboard");
}

}  // namespace
}  // namespace zarvo::testing
