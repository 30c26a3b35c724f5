// The frame's reaction to keys, the mouse over menus and buttons, and the lock keys.
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenuBar>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include "EditorFixture.h"
#include "view/CZarvoView.h"

namespace zarvo::testing {
namespace {

using namespace command;

// Counts the key presses that reach a widget, leaving out the modifier keys pressed on their own.
class KeyCounter : public QObject {
 public:
  // Counts non-modifier key presses the view has received since SetUp installed the filter. Tests
  // expect 0 to show that a shortcut took the key, and 1 or 4 when the keys were meant to reach
  // the view's typing.
  int presses = 0;

 protected:
  // Only watches and never filters: it returns the base class result, so every event still reaches
  // the view. The count is made before the view handles the press.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // QTest::keyClick also sends a press for each modifier in the combination. Leaving those out
      // keeps a Ctrl+N click at zero when the N itself was taken by a shortcut.
      if (key != Qt::Key_Control && key != Qt::Key_Shift && key != Qt::Key_Alt && key != Qt::Key_Meta) ++presses;
    }
    return QObject::eventFilter(watched, event);
  }
};

// Each test starts one editor with the view focused and the counter filtering its events. Keys
// then take the same path as real typing: shortcuts first, then the view.
class FrameInputTest : public EditorFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartEditor({}, true));
    Frame().activateWindow();
    // Shortcuts are matched against the active window, so no key is sent before activation has
    // been seen.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    // Keys are sent to the view widget directly. Focus makes it the widget both the shortcut map
    // and the typing code see.
    Frame().ViewWidget().setFocus();
    Frame().ViewWidget().installEventFilter(&counter);
  }

  // Sends a press and a release to the view. A key that a shortcut takes never shows up in
  // counter.presses.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) { QTest::keyClick(&Frame().ViewWidget(), key, modifiers); }

  KeyCounter counter;
};

TEST_F(FrameInputTest, TemplateShortcutsRunTheirCommands) {
  struct Case {
    const char* what;
    Qt::Key key;
    ShownItem::Kind shows;
  };
  const Case cases[] = {
      {"Ctrl+N asks to save the modified template", Qt::Key_N, ShownItem::Kind::Question},
      {"Ctrl+O opens the load dialog", Qt::Key_O, ShownItem::Kind::OpenDialog},
      {"Ctrl+S saves an untied template through the save dialog", Qt::Key_S, ShownItem::Kind::SaveDialog},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh scripted interface for each case, so Shown() holds only what this key opened and
    // front() is its first item.
    ui = ScriptedUserInterface();
    // The modified flag is set before each case so that Ctrl+N has a modified template to ask
    // about.
    Doc().SetModifiedFlag(true);
    Press(c.key, Qt::ControlModifier);
    ASSERT_FALSE(ui.Shown().empty());
    EXPECT_EQ(ui.Shown().front().kind, c.shows);
    // The count stays zero across all cases, so none of the three letters reached the view as
    // typing.
    EXPECT_EQ(counter.presses, 0);
  }
}

// With nothing to undo or redo, an empty key and an empty clipboard, the history and clipboard keys have nothing
// to do; like F6 they are taken all the same and never reach the view's typing.
TEST_F(FrameInputTest, TakenKeysDoNothingAndNeverReachTheView) {
  struct Keys {
    Qt::KeyboardModifiers modifiers;
    Qt::Key key;
  };
  const Keys taken[] = {
      {Qt::ControlModifier, Qt::Key_Z}, {Qt::AltModifier, Qt::Key_Backspace}, {Qt::ControlModifier, Qt::Key_Y},
      {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z}, {Qt::ControlModifier, Qt::Key_X},
      {Qt::ShiftModifier, Qt::Key_Delete}, {Qt::ControlModifier, Qt::Key_C}, {Qt::ControlModifier, Qt::Key_Insert},
      {Qt::ControlModifier, Qt::Key_V}, {Qt::ShiftModifier, Qt::Key_Insert}, {Qt::NoModifier, Qt::Key_F6},
      {Qt::ShiftModifier, Qt::Key_F6}};
  QGuiApplication::clipboard()->clear();
  // selectedKeyNumber counts from 1, so subtracting 1 gives the index into Doc().keyTexts.
  const std::size_t selected = static_cast<std::size_t>(Frame().View().State().selectedKeyNumber - 1);
  // Picks a key index that differs from the selected one: 0, or 1 when the selected key is at
  // index 0.
  const std::size_t other = selected == 0 ? 1 : 0;
  // Text on a key that is not selected. It must still read "ab" at the end, so none of the taken
  // keys changed any key's text.
  Doc().keyTexts[other] = "ab";
  for (const Keys& keys : taken) {
    // The trace names the combination in Qt's text form, for example "Ctrl+Shift+Z".
    SCOPED_TRACE(QKeySequence(QKeyCombination(keys.modifiers, keys.key)).toString().toStdString());
    // A menu update in between leaves the disabled commands' menu items disabled; the keys are taken all the same.
    Frame().UpdateMenu(Frame().Menu(2));
    // Menu 2 is the Key Edit menu, which holds the undo, redo and clipboard items.
    Press(keys.key, keys.modifiers);
    EXPECT_EQ(counter.presses, 0);
  }
  // The selected key is still empty, so no paste or typing landed in it.
  EXPECT_EQ(Doc().keyTexts[selected], "");
  EXPECT_EQ(Doc().keyTexts[other], "ab");
  EXPECT_FALSE(Frame().View().CanUndo());
  EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
  EXPECT_TRUE(ui.Shown().empty());
  // A key without a shortcut does reach the view, so the count above means something.
  Press(Qt::Key_Left, Qt::NoModifier);
  EXPECT_EQ(counter.presses, 1);
}

TEST_F(FrameInputTest, ShortcutHintsInMenuLabelsAreNotShortcuts) {
  for (Qt::Key key : {Qt::Key_L, Qt::Key_D, Qt::Key_I, Qt::Key_E}) {
    SCOPED_TRACE(key);
    Press(key, Qt::ControlModifier);
  }
  EXPECT_TRUE(ui.Shown().empty());
  EXPECT_EQ(Caption(), "Template : TQ480 - Orvane  Programmable Keyboard");
  EXPECT_EQ(counter.presses, 4);
}

TEST_F(FrameInputTest, StatusBarShowsPromptsWhileMenuItemsAndButtonsAreHighlighted) {
  // Gives three view commands handlers, since a view command without one is disabled.
  for (CommandId id : {KeyboardProperties, KeyboardOutput, WriteIntoKeyboard}) Frame().View().SetCommandHandler(id, [] {});
  Frame().UpdateIdleState();
  EXPECT_EQ(Frame().MessagePaneText().toStdString(), "Ready");
  struct Case {
    int menu;
    CommandId id;
    const char* prompt;
  };
  // An item without its own prompt shows its menu label (Config &KB Properties) or an empty text
  // (Keyboard Output), rather than keeping the previous item's prompt.
  const Case cases[] = {
      {0, Load, "Load from template file"},
      {0, Exit, "Quit the application; prompts to save documents"},
      {3, KeyboardProperties, "Config &KB Properties"},
      {4, KeyboardOutput, ""},
      {6, About, "Display program information, version number and copyright"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt);
    QMenu* menu = Frame().Menu(c.menu);
    // Each menu is popped up on its own near the frame's corner, and hidden again after its check.
    menu->popup(Frame().mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // From the menu's corner onto the item, so the item is entered even where the last menu's item stood.
    QTest::mouseMove(menu, QPoint(1, 1));
    QTest::mouseMove(menu, menu->actionGeometry(Frame().Action(c.id)).center());
    EXPECT_EQ(Frame().MessagePaneText().toStdString(), c.prompt);
    menu->hide();
    EXPECT_EQ(Frame().MessagePaneText().toStdString(), "Ready");
  }

  QWidget* button = Frame().ToolBar()->widgetForAction(Frame().Action(WriteIntoKeyboard));
  // The enter event carries local, scene and global positions. Sending it directly needs no real
  // cursor movement.
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)));
  QApplication::sendEvent(button, &enter);
  EXPECT_EQ(Frame().MessagePaneText().toStdString(), "Write data into keyboard");
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(button, &leave);
  EXPECT_EQ(Frame().MessagePaneText().toStdString(), "Ready");
}

TEST_F(FrameInputTest, LockIndicatorsFollowTheLockKeysAfterInput) {
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Frame().IndicatorText(i).isEmpty());
  // lockKeys.state is read as Caps, Num, Scroll. With {true, false, true}, the panes should read
  // CAP, empty, SCRL once a key press has made the frame look again.
  lockKeys.state = {true, false, true};
  Press(Qt::Key_CapsLock, Qt::NoModifier);
  // Lets any queued update after the key run before the panes are read.
  QCoreApplication::processEvents();
  EXPECT_EQ(Frame().IndicatorText(0).toStdString(), "CAP");
  EXPECT_TRUE(Frame().IndicatorText(1).isEmpty());
  EXPECT_EQ(Frame().IndicatorText(2).toStdString(), "SCRL");
  lockKeys.state = {false, true, false};
  Press(Qt::Key_NumLock, Qt::NoModifier);
  QCoreApplication::processEvents();
  EXPECT_TRUE(Frame().IndicatorText(0).isEmpty());
  EXPECT_EQ(Frame().IndicatorText(1).toStdString(), "NUM");
  EXPECT_TRUE(Frame().IndicatorText(2).isEmpty());
}

TEST_F(FrameInputTest, DisabledMenuItemsShowTheirPromptWhileHighlighted) {
  // A fresh key is in ASCII mode: Set ASCII Mode and Select Scan Code are disabled.
  struct Case {
    CommandId id;
    const char* prompt;
  };
  // Two of the three items are disabled for an ASCII-mode key, while InsertCapsCode is enabled. So
  // the prompt is shown whether or not an item is enabled.
  const Case cases[] = {{SetAsciiMode, "Set key to ASCII code mode"},
                        {SelectScanCode, "Enter scan code from list"},
                        {InsertCapsCode, "Insert a Caps function code"}};
  QMenu* menu = Frame().Menu(2);
  menu->popup(Frame().mapToGlobal(QPoint(10, 10)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  EXPECT_FALSE(Frame().Action(SetAsciiMode)->isEnabled());
  EXPECT_FALSE(Frame().Action(SelectScanCode)->isEnabled());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt);
    QTest::mouseMove(menu, QPoint(1, 1));
    QTest::mouseMove(menu, menu->actionGeometry(Frame().Action(c.id)).center());
    EXPECT_EQ(Frame().MessagePaneText().toStdString(), c.prompt);
  }
  // The keyboard walks over disabled items too, showing their prompts.
  QTest::mouseMove(menu, QPoint(1, 1));
  // Clear Current Key sits just above Set ASCII Mode, so one Down step has to land on the disabled
  // item rather than skip it.
  menu->setActiveAction(Frame().Action(ClearKey));
  QTest::keyClick(menu, Qt::Key_Down);
  EXPECT_EQ(menu->activeAction(), Frame().Action(SetAsciiMode));
  EXPECT_EQ(Frame().MessagePaneText().toStdString(), "Set key to ASCII code mode");
  menu->hide();
}

TEST_F(FrameInputTest, RightClickOnTheBarsOpensNoMenu) {
  for (QWidget* bar : {static_cast<QWidget*>(Frame().ToolBar()), static_cast<QWidget*>(Frame().menuBar())}) {
    SCOPED_TRACE(bar->objectName().toStdString());
    // A point near the right end of the bar, halfway down, so the event lands inside the bar.
    const QPoint inside(bar->width() - 5, bar->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, bar->mapToGlobal(inside));
    QApplication::sendEvent(bar, &event);
    QCoreApplication::processEvents();
    // The frame offers no menu for the bars, such as the one that would let a user hide them.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  }
}

TEST_F(FrameInputTest, TypedKeysEditTheKeyAndTheToolbarFollowsAtOnce) {
  CZarvoView& view = Frame().ViewWidget();
  const auto index = static_cast<std::size_t>(Frame().View().State().selectedKeyNumber - 1);
  // Starts from an empty key: Clear is disabled and Enter Shift Level is enabled; both flip once
  // the key has content.
  Doc().keyTexts[index].clear();
  Frame().UpdateIdleState();
  EXPECT_FALSE(Frame().Action(ClearKey)->isEnabled());
  EXPECT_TRUE(Frame().Action(EnterShiftLevel)->isEnabled());
  // Tab stays in the view as a key of its own: ESC Tab puts in its word.
  QTest::keyClick(&view, Qt::Key_A, Qt::ShiftModifier);
  // Shift+A types "A". Escape then makes the following Tab insert its word, so the key becomes
  // "A[Tab]" and focus stays in the view.
  QTest::keyClick(&view, Qt::Key_Escape);
  QTest::keyClick(&view, Qt::Key_Tab);
  EXPECT_TRUE(view.hasFocus());
  QCoreApplication::processEvents();
  EXPECT_EQ(Doc().keyTexts[index], "A[Tab]");
  EXPECT_TRUE(Frame().Action(ClearKey)->isEnabled());
  EXPECT_FALSE(Frame().Action(EnterShiftLevel)->isEnabled());

  Frame().RunCommand(ClearKey);
  QCoreApplication::processEvents();
  EXPECT_EQ(Doc().keyTexts[index], "");
  EXPECT_FALSE(Frame().Action(ClearKey)->isEnabled());
  // Scan-code mode reverses the ASCII-mode states: Set ASCII Mode and Select Scan Code become
  // enabled, and Insert Caps Code becomes disabled.
  Frame().RunCommand(SetScanCodeMode);
  QCoreApplication::processEvents();
  EXPECT_TRUE(Frame().Action(SetAsciiMode)->isEnabled());
  EXPECT_TRUE(Frame().Action(SelectScanCode)->isEnabled());
  EXPECT_FALSE(Frame().Action(InsertCapsCode)->isEnabled());
}

TEST_F(FrameInputTest, AltCombinationsAndF10AreLeftToTheMenus) {
  CZarvoView& view = Frame().ViewWidget();
  const auto index = static_cast<std::size_t>(Frame().View().State().selectedKeyNumber - 1);
  Doc().keyTexts[index].clear();
  // A pending ESC prefix would turn the next key into a word. It is still set afterwards and the
  // key is still empty, so neither F10 nor Alt+Q was handled by the view.
  Frame().View().State().escPrefix = true;
  QTest::keyClick(&view, Qt::Key_F10);
  QTest::keyClick(&view, Qt::Key_Q, Qt::AltModifier);
  EXPECT_EQ(Doc().keyTexts[index], "");
  EXPECT_TRUE(Frame().View().State().escPrefix);
}

}  // namespace
}  // namespace zarvo::testing
