/*
 * Drives the editor's main window inside the test process through EditorFixture. It covers the
 * menu and toolbar layout, the caption through the template commands, start-up from the stored
 * model and a command-line file, model selection, enabled and checked states, save questions and
 * the bar toggles. Each test sets the scripted ui, dialogs and profile objects, then calls
 * StartEditor. It runs commands with RunCommand or triggers actions, and reads the results back
 * through Caption, Doc, the actions and the scripted answers. Enabled and checked states are only
 * brought up to date by UpdateMenu or UpdateIdleState, which is why MenuState refreshes its menu
 * before reading.
 */
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>

#include "EditorFixture.h"
#include "commands/UpdateRules.h"
#include "view/CZarvoView.h"

namespace zarvo::testing {
namespace {

using namespace command;

// Suffix shared by every caption; note the two spaces before Programmable.
const std::string kAppTitle = " - Orvane  Programmable Keyboard";

class MainFrameTest : public EditorFixture {
 protected:
  // Writes size bytes of fill into a file in the test folder, for example 4096 for a template that
  // loads and 100 for one too short to load.
  void WriteFile(const std::string& name, std::size_t size, char fill = '\0') {
    QFile file(QString::fromStdString(PathIn(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(static_cast<qsizetype>(size), fill));
  }
  std::size_t FileSize(const std::string& name) { return static_cast<std::size_t>(QFile(QString::fromStdString(PathIn(name))).size()); }
  bool Exists(const std::string& name) { return QFile::exists(QString::fromStdString(PathIn(name))); }

  // Menu item texts of the whole menu bar, "-" for a separator, each menu headed by its title.
  std::vector<std::string> MenuTexts() {
    std::vector<std::string> texts;
    for (QAction* menuAction : Frame().menuBar()->actions()) {
      // Titles are bracketed so a menu title cannot be mistaken for an item of the same text.
      texts.push_back("[" + menuAction->text().toStdString() + "]");
      for (QAction* item : menuAction->menu()->actions()) {
        // Texts keep the & mnemonic and the tab-separated shortcut hint as Qt stores them.
        texts.push_back(item->isSeparator() ? "-" : item->text().toStdString());
      }
    }
    return texts;
  }

  CommandState MenuState(int menuIndex, CommandId id) {
    // Updates this one menu first, so the action's enabled and checked flags reflect the current
    // document and view.
    Frame().UpdateMenu(Frame().Menu(menuIndex));
    QAction* action = Frame().Action(id);
    return {action->isEnabled(), action->isChecked()};
  }
};

TEST_F(MainFrameTest, MenuBarHasTheSevenMenusWithTheirExactLabels) {
  ASSERT_TRUE(StartEditor());
  const std::vector<std::string> expected = {
      "[&Template]", "&New\tCtrl+N", "&Load...\tCtrl+L", "&Save\tCtrl+S", "Save &As...", "-",
      "Load &Default\tCtrl+D", "-", "&Import Text Data\tCtrl+I", "&Export Text Data\tCtrl+E", "-",
      "&Print Legends...", "-", "E&xit",
      "[Key&board]", "TQ210", "TQ230", "TQ480", "MV130", "MV150", "MV110",
      "[&Key Edit]", "&Undo\tCtrl+Z", "&Redo\tCtrl+Y", "-", "Cu&t\tCtrl+X", "C&opy\tCtrl+C", "&Paste\tCtrl+V", "-",
      "&Clear Current Key", "Set &ASCII Mode", "Set &ScanCode Mode", "Insert &Caps Code",
      "Insert &Delay Time", "Enter &Level Separator", "Enter &Shift Level code", "&Enter ASCII Code",
      "Switch ASCII Display mode", "Select Scan Code",
      "[&Configuration]", "&Read From KB", "&Write Into KB", "Config &KB Properties", "Config &MR properties",
      "[T&esting]", "Keyboard Output",
      "[&View]", "&Toolbar", "&Status Bar",
      "[&Help]", "&About Zarvo...", "Key Word &List", "Keyboard &connection"};
  EXPECT_EQ(MenuTexts(), expected);
}

TEST_F(MainFrameTest, ToolbarHasSixGroupsOfSmallButtonsWithTheirTooltips) {
  ASSERT_TRUE(StartEditor());
  QToolBar* toolbar = Frame().ToolBar();
  // The toolbar uses 16x16 icons and sits in the top area.
  EXPECT_EQ(toolbar->iconSize(), QSize(16, 16));
  EXPECT_EQ(Frame().toolBarArea(toolbar), Qt::TopToolBarArea);
  struct Button {
    CommandId id;  // 0: separator
    const char* tooltip;
  };
  const Button expected[] = {
      {New, "New Template"}, {Load, "Load Template"}, {Save, "Save Template"}, {0, nullptr},
      {Rs232Protocol, "Config RS232"}, {KeyboardProperties, nullptr}, {ReaderProperties, "Config MR"}, {0, nullptr},
      {ReadFromKeyboard, "Read data"}, {WriteIntoKeyboard, "Write data"}, {0, nullptr},
      {ClearKey, "Clear Key"}, {SetAsciiMode, "ASCII code mode"}, {SetScanCodeMode, "Scan code mode"}, {0, nullptr},
      {InsertCapsCode, "Insert caps code"}, {InsertDelayTime, "Insert Delay time"},
      {EnterLevelSeparator, "Enter Level separator"}, {EnterShiftLevel, "Multi-level code"}, {0, nullptr},
      {SelectScanCode, "Enter Scan code"}, {EnterAsciiCode, "Enter ASCII code"}, {SwitchAsciiDisplay, "Display mode"}};
  const QList<QAction*> actions = toolbar->actions();
  // The counts must match before actions[i] is indexed below.
  ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(expected)));
  // The frame is shown so that each button is a laid-out widget whose corner can be mapped to
  // global coordinates.
  Frame().show();
  auto showTooltip = [&](QAction* action) {
    QWidget* button = toolbar->widgetForAction(action);
    // The event Qt sends to a widget when the mouse rests on it; sending it directly asks the
    // button for its tooltip.
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(button, &help);
  };
  // The button without a tooltip part is asked first, while no other tooltip is up.
  ASSERT_FALSE(QToolTip::isVisible());
  // The KeyboardProperties button has no tooltip text, so no tooltip may appear. Asking first
  // means no earlier tooltip can still be visible.
  showTooltip(Frame().Action(KeyboardProperties));
  EXPECT_FALSE(QToolTip::isVisible());
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    QAction* action = actions[static_cast<qsizetype>(i)];
    if (expected[i].id == 0) {
      EXPECT_TRUE(action->isSeparator());
      continue;
    }
    EXPECT_EQ(action, Frame().Action(expected[i].id));
    EXPECT_FALSE(action->icon().isNull());
    if (expected[i].tooltip == nullptr) continue;
    EXPECT_EQ(action->toolTip().toStdString(), expected[i].tooltip);
    showTooltip(action);
    EXPECT_EQ(QToolTip::text().toStdString(), expected[i].tooltip);
  }
  QToolTip::hideText();
  Frame().UpdateIdleState();
  // RS232 has no handler, so it shows disabled even though it has a button.
  EXPECT_FALSE(Frame().Action(Rs232Protocol)->isEnabled());
  EXPECT_TRUE(Frame().Action(KeyboardProperties)->isEnabled());
  // An empty handler counts as no handler and disables the command.
  Frame().View().SetCommandHandler(KeyboardProperties, {});
  Frame().UpdateIdleState();
  EXPECT_FALSE(Frame().Action(KeyboardProperties)->isEnabled()) << "a view command without a handler";
  Frame().View().SetCommandHandler(KeyboardProperties, [] {});
  Frame().UpdateIdleState();
  EXPECT_TRUE(Frame().Action(KeyboardProperties)->isEnabled());
}

TEST_F(MainFrameTest, CaptionFollowsTheDocumentTitleThroughTheTemplateCommands) {
  ASSERT_TRUE(StartEditor());
  EXPECT_EQ(Caption(), "Template : TQ480" + kAppTitle);

  struct Step {
    const char* what;
    CommandId id;
    std::optional<std::string> chosenFile;  // answer of the dialog the command opens, if any
    bool confirm;                           // answer of the model confirmation
    std::string caption;
  };
  const Step steps[] = {
      {"select TQ230", SelectTQ230, std::nullopt, true, "Template : TQ230"},
      {"save as", SaveAs, PathIn("keys.tpl"), false, "keys.tpl"},
      {"export", ExportText, PathIn("mykeys.txt"), false, "mykeys.txt : TQ230"},
      {"new", New, std::nullopt, false, "Template : TQ230"},
      {"import", ImportText, PathIn("mykeys.txt"), false, "mykeys.txt : TQ230"},
      {"load", Load, PathIn("keys.tpl"), false, "keys.tpl"},
      {"cancelled export", ExportText, std::nullopt, false, "keys.tpl"},
      {"select MV110", SelectMV110, std::nullopt, true, "Template : MV110"},
      {"model refused", SelectTQ480, std::nullopt, false, "Template : MV110"},
      {"load default", LoadDefault, std::nullopt, false, "MV110.txt : MV110"},
      {"save to the tied file", Save, std::nullopt, false, "keys.tpl"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Only these four commands open a file dialog, so only they get a scripted file. A nullopt
    // answer cancels the dialog, as in the cancelled export step.
    if (step.id == SaveAs || step.id == ExportText || step.id == ImportText || step.id == Load) {
      ui.ChooseFile(step.chosenFile);
    }
    // ModelCodeOfSelectCommand is non-zero only for the six model commands, which ask for
    // confirmation before they act.
    if (ModelCodeOfSelectCommand(step.id) != 0) dialogs.Confirm(step.confirm);
    Frame().RunCommand(step.id);
    // A template tied to keys.tpl shows only the file name. Text import and export show the file
    // name and the model, and New goes back to "Template : <model>".
    EXPECT_EQ(Caption(), step.caption + kAppTitle);
    // Zero means every scripted answer was used: no dialog was missing and none was extra.
    EXPECT_EQ(ui.Unanswered(), 0);
  }
  // The last step saved to keys.tpl without a dialog, because Load had tied the template to that
  // file.
  EXPECT_EQ(FileSize("keys.tpl"), 2048u);
  // 2017 is MV110, the last model accepted; the refused TQ480 was not stored.
  EXPECT_EQ(profile.Stored(), 2017);
  // Three confirmations: TQ230, MV110 and the refused TQ480.
  EXPECT_EQ(dialogs.confirmationsShown, 3);
}

TEST_F(MainFrameTest, StartUpUsesTheStoredModelAndTheCommandLineFile) {
  WriteFile("full.tpl", 4096);
  WriteFile("short.tpl", 100);
  struct Case {
    const char* what;
    std::int32_t storedCode;
    std::vector<std::string> arguments;
    bool starts;
    std::string caption;
    int keyCount;
    std::vector<std::string> messages = {};
  };
  const Case cases[] = {
      {"first start", 0, {}, true, "Template : TQ480", 124},
      {"stored MV110", 2017, {}, true, "Template : MV110", 17},
      {"unknown stored code", 2099, {}, true, "Template : TQ480", 124},
      {"template file after the model, with the warning", 2015, {PathIn("full.tpl")}, true, "full.tpl", 134,
       {std::string(kCorruptedImageMessage)}},
      {"missing template file", 2013, {PathIn("missing.tpl")}, false, "", 0},
      {"too short template file", 2013, {PathIn("short.tpl")}, false, "", 0, {"Unexpected file format."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A default profile holds no code, which is the first-start case (storedCode 0).
    profile = c.storedCode == 0 ? MemoryProfileSettings() : MemoryProfileSettings(c.storedCode);
    ui = ScriptedUserInterface();
    ASSERT_EQ(StartEditor(c.arguments), c.starts);
    // Messages are compared only without a file argument or when some are expected; the
    // missing-file case is only checked for a count of one below.
    if (c.arguments.empty() || !c.messages.empty()) {
      EXPECT_EQ(ui.Messages(), c.messages);
    }
    if (!c.starts) {
      // The editor does not start without saying why.
      EXPECT_EQ(ui.Messages().size(), 1u);
      continue;
    }
    EXPECT_EQ(Caption(), c.caption + kAppTitle);
    EXPECT_EQ(Doc().KeyCount(), c.keyCount);
    EXPECT_EQ(Frame().View().State().selectedPosition, 0);
    // An unknown code is shown with the TQ480 tables, and no model item is checked.
    int checked = 0;
    for (CommandId id : {SelectTQ210, SelectTQ230, SelectTQ480, SelectMV130, SelectMV150, SelectMV110}) {
      checked += MenuState(1, id).checked ? 1 : 0;
    }
    // The unknown code 2099 leaves every model item unchecked; every other start checks exactly
    // one.
    EXPECT_EQ(checked, c.storedCode == 2099 ? 0 : 1);
  }
}

TEST_F(MainFrameTest, CaptionShowsAFileNameAsItIs) {
  // "[*]" is Qt's modified marker in a window title; in a file name it is just text.
  for (const std::string name : {"a[*]b.tpl", "[*][*].tpl", "plain.tpl"}) {
    SCOPED_TRACE(name);
    WriteFile(name, 4096);
    ASSERT_TRUE(StartEditor({PathIn(name)}, true));
    ASSERT_NE(Frame().windowHandle(), nullptr);
    // The platform window's title is compared, because Qt would have handled a "[*]" left in the
    // frame's own title as its modified marker there.
    EXPECT_EQ(Frame().windowHandle()->title().toStdString(), name + kAppTitle);
  }
}

TEST_F(MainFrameTest, ModelCommandsAskFirstAndCheckTheSelectedModel) {
  ASSERT_TRUE(StartEditor());
  Doc().keyTexts[0] = "abc";
  ViewState& view = Frame().View().State();
  view.selectedPosition = 5;
  // Moves the selection to position 5 and its key with the caret at 2, so a reset shows as 0
  // below.
  view.selectedKeyNumber = Doc().KeyNumberAt(5);
  view.caret = 2;

  // "No" leaves the document, the profile and the view as they were.
  dialogs.Confirm(false);
  Frame().RunCommand(SelectMV150);
  // 2013 is the start-up model TQ480; "No" keeps it.
  EXPECT_EQ(Doc().ModelCode(), 2013);
  EXPECT_EQ(Doc().keyTexts[0], "abc");
  EXPECT_EQ(profile.WriteCount(), 0);
  EXPECT_EQ(view.selectedPosition, 5);
  EXPECT_EQ(view.caret, 2);
  EXPECT_TRUE(MenuState(1, SelectTQ480).checked);
  EXPECT_FALSE(MenuState(1, SelectMV150).checked);

  dialogs.Confirm(true);
  Frame().RunCommand(SelectMV150);
  // Accepting stores 2016 for MV150, clears the template, writes the profile and resets the
  // selection and the caret.
  EXPECT_EQ(Doc().ModelCode(), 2016);
  EXPECT_EQ(Doc().keyTexts[0], "");
  EXPECT_EQ(profile.Stored(), 2016);
  EXPECT_EQ(view.selectedPosition, 0);
  EXPECT_EQ(view.caret, 0);
  for (CommandId id : {SelectTQ210, SelectTQ230, SelectTQ480, SelectMV130, SelectMV150, SelectMV110}) {
    SCOPED_TRACE(id);
    // All six model items stay enabled; only MV150 is checked.
    EXPECT_EQ(MenuState(1, id), (CommandState{true, id == SelectMV150}));
  }

  // Selecting the active model again clears the template all the same; the modified flag stays as it was.
  Doc().keyTexts[0] = "x";
  Doc().SetModifiedFlag(true);
  dialogs.Confirm(true);
  Frame().RunCommand(SelectMV150);
  EXPECT_EQ(Doc().keyTexts[0], "");
  EXPECT_TRUE(Doc().IsModified());
  EXPECT_TRUE(ui.Questions().empty()) << "a model change asks no save question";
  Doc().SetModifiedFlag(false);

  // The choice is a program setting: the next start has it, although no template was saved.
  ASSERT_TRUE(StartEditor());
  EXPECT_EQ(Caption(), "Template : MV150" + kAppTitle);
  EXPECT_TRUE(MenuState(1, SelectMV150).checked);
}

TEST_F(MainFrameTest, UpdateRulesReachMenusAndToolbarThroughTheRoute) {
  ASSERT_TRUE(StartEditor());
  Frame().View().SetCommandHandler(ReaderProperties, [] {});
  struct Case {
    CommandId model;
    bool readerEnabled;
  };
  // Of these three models, only MV150 enables Config MR properties.
  for (const Case& c : {Case{SelectMV110, false}, Case{SelectMV130, false}, Case{SelectMV150, true}}) {
    SCOPED_TRACE(c.model);
    dialogs.Confirm(true);
    Frame().RunCommand(c.model);
    Frame().UpdateIdleState();
    EXPECT_EQ(Frame().Action(ReaderProperties)->isEnabled(), c.readerEnabled);
    // The toolbar action, refreshed by UpdateIdleState, and menu 3, refreshed by UpdateMenu, must
    // agree.
    EXPECT_EQ(MenuState(3, ReaderProperties).enabled, c.readerEnabled);
  }

  // The selected key's mode and content come from the view.
  ViewState& state = Frame().View().State();
  // Puts the selected key in scan-code mode with content, which gives the split of enabled and
  // disabled commands checked below.
  state.keyModes[static_cast<std::size_t>(state.selectedKeyNumber - 1)] = ViewState::kScanCodeMode;
  Doc().keyTexts[static_cast<std::size_t>(state.selectedKeyNumber - 1)] = "[F1]";
  for (CommandId id : {SetAsciiMode, SelectScanCode, ClearKey, InsertDelayTime, EnterLevelSeparator, SetScanCodeMode,
                       InsertCapsCode, EnterShiftLevel, EnterAsciiCode, SwitchAsciiDisplay}) {
    Frame().View().SetCommandHandler(id, [] {});
  }
  Frame().UpdateIdleState();
  for (CommandId id : {SetAsciiMode, SelectScanCode, ClearKey, InsertDelayTime, EnterLevelSeparator}) {
    EXPECT_TRUE(Frame().Action(id)->isEnabled()) << id;
  }
  for (CommandId id : {SetScanCodeMode, InsertCapsCode, EnterShiftLevel, EnterAsciiCode, SwitchAsciiDisplay}) {
    EXPECT_FALSE(Frame().Action(id)->isEnabled()) << id;
  }

  // Without a routed view its commands show disabled; the document's and the frame's stay enabled.
  Frame().SetActiveView(nullptr);
  Frame().UpdateIdleState();
  EXPECT_FALSE(Frame().Action(InsertDelayTime)->isEnabled());
  EXPECT_FALSE(MenuState(1, SelectTQ480).enabled);
  EXPECT_TRUE(MenuState(0, LoadDefault).enabled);
  EXPECT_TRUE(MenuState(0, Save).enabled);
  EXPECT_TRUE(MenuState(5, ViewToolbar).enabled);
  Frame().SetActiveView(&Frame().View());
  Frame().UpdateIdleState();
  EXPECT_TRUE(Frame().Action(InsertDelayTime)->isEnabled());
}

TEST_F(MainFrameTest, ADisabledCommandDoesNotRunFromItsStaleItem) {
  ASSERT_TRUE(StartEditor());
  int cleared = 0;
  Frame().View().SetCommandHandler(ClearKey, [&cleared] { ++cleared; });
  // A reference into the document, so the edits below change what the update rule sees without any
  // refresh.
  std::string& text = Doc().keyTexts[static_cast<std::size_t>(Frame().View().State().selectedKeyNumber - 1)];
  text = "abc";
  Frame().UpdateIdleState();
  ASSERT_TRUE(Frame().Action(ClearKey)->isEnabled());
  // The key has been emptied since the toolbar was refreshed; its button still shows enabled.
  text.clear();
  // The action still shows enabled, but the command's state is checked again when it runs, so the
  // handler is not called for an empty key.
  Frame().Action(ClearKey)->trigger();
  EXPECT_EQ(cleared, 0);
  text = "abc";
  Frame().Action(ClearKey)->trigger();
  EXPECT_EQ(cleared, 1);
}

TEST_F(MainFrameTest, ExitAndNewAskToSaveAModifiedTemplate) {
  struct Case {
    const char* what;
    CommandId id;
    QuestionAnswer answer;
    std::optional<std::string> saveAs;  // answer of the save dialog after Yes
    bool goesOn;                        // the editor closes (Exit) or the template is replaced (New)
    bool fileWritten;
  };
  const Case cases[] = {
      {"exit, cancel", Exit, QuestionAnswer::Cancel, std::nullopt, false, false},
      {"exit, no", Exit, QuestionAnswer::No, std::nullopt, true, false},
      {"exit, yes and save", Exit, QuestionAnswer::Yes, PathIn("saved.tpl"), true, true},
      {"exit, yes but save cancelled", Exit, QuestionAnswer::Yes, std::nullopt, false, false},
      {"new, cancel", New, QuestionAnswer::Cancel, std::nullopt, false, false},
      {"new, yes and save", New, QuestionAnswer::Yes, PathIn("saved.tpl"), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The file is removed before each case so Exists reflects only this case.
    QFile::remove(QString::fromStdString(PathIn("saved.tpl")));
    ui = ScriptedUserInterface();
    ASSERT_TRUE(StartEditor({}, true));
    Doc().keyTexts[0] = "x";
    Doc().SetModifiedFlag(true);
    ui.Answer(c.answer);
    // Yes on an untied template leads to the save dialog, whose scripted answer is either a file
    // or a cancel.
    if (c.answer == QuestionAnswer::Yes) ui.ChooseFile(c.saveAs);

    Frame().RunCommand(c.id);

    ASSERT_EQ(ui.Questions().size(), 1u);
    // The question names the document title, and the message box has the caption "Zarvo".
    EXPECT_EQ(ui.Questions()[0], "Save changes to Template : TQ480?");
    EXPECT_EQ(ui.Shown()[0].caption, "Zarvo");
    if (c.id == Exit) {
      // Exit hides the frame when it goes on; New clears the key text when it goes on.
      EXPECT_EQ(Frame().isVisible(), !c.goesOn);
    } else {
      EXPECT_EQ(Doc().keyTexts[0].empty(), c.goesOn);
    }
    EXPECT_EQ(Exists("saved.tpl"), c.fileWritten);
    EXPECT_EQ(ui.Unanswered(), 0);
  }
}

TEST_F(MainFrameTest, ViewMenuTogglesTheBarsAndChecksThem) {
  ASSERT_TRUE(StartEditor({}, true));
  for (CommandId id : {ViewToolbar, ViewStatusBar}) {
    SCOPED_TRACE(id);
    QWidget* bar = id == ViewToolbar ? static_cast<QWidget*>(Frame().ToolBar()) : Frame().statusBar();
    // Both bars start visible, so their items start enabled and checked, and each run flips both.
    EXPECT_EQ(MenuState(5, id), (CommandState{true, true}));
    Frame().RunCommand(id);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(MenuState(5, id), (CommandState{true, false}));
    Frame().RunCommand(id);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(MenuState(5, id), (CommandState{true, true}));
  }
}

TEST_F(MainFrameTest, AboutBoxAndHandlerlessCommands) {
  ASSERT_TRUE(StartEditor());
  Frame().RunCommand(About);
  EXPECT_EQ(dialogs.aboutShown, 1);
  // The toolbar-only RS232 command has no handler anywhere, so it never runs and shows disabled.
  EXPECT_FALSE(Frame().Router().Execute(Rs232Protocol));
  EXPECT_FALSE(Frame().Router().Query(Rs232Protocol).enabled);
  // Next pane only takes its shortcut key.
  EXPECT_FALSE(Frame().Router().Execute(NextPane));
  EXPECT_FALSE(Frame().Router().Query(NextPane).enabled);

  // Help shows the key word table from the start.
  EXPECT_TRUE(MenuState(6, KeyWordList).enabled);
  Frame().RunCommand(KeyWordList);
  EXPECT_EQ(dialogs.keyWordTableShown, 1);
  // aboutShown stays at 1, so Key Word List did not open the About box.
  EXPECT_EQ(dialogs.aboutShown, 1);
}

}  // namespace
}  // namespace zarvo::testing
