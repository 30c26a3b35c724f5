// The editor session as both front ends use it: each command reaches the stage that owns it, the document's changes
// reach the view and the front end, and the output test takes the keys and the route while it runs.
#include "session/EditorSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "input/KeyEvent.h"
#include "protocol/ConnectionCauses.h"

namespace zarvo::testing {
namespace {

using Area = KeyboardView::RepaintArea;

KeyEvent KeyAt(int position, bool release = false) {
  KeyEvent event;
  event.position = position;
  event.release = release;
  return event;
}
constexpr int kKeyA = 30;
constexpr int kKeyB = 48;

int Count(const ScriptedUserInterface& ui, ShownItem::Kind kind) {
  const std::vector<ShownItem>& shown = ui.Shown();
  return static_cast<int>(std::count_if(shown.begin(), shown.end(), [kind](const ShownItem& item) {
    return item.kind == kind;
  }));
}

TEST_F(SessionTest, EachCommandReachesTheStageThatOwnsIt) {
  struct Case {
    const char* what;
    CommandId id;
    bool enabled;
    // What running the command once leaves behind, counted; a command that does not run leaves it unchanged.
    std::function<int(SessionTest&)> effect;
    int added;
  };
  const auto frameRan = [](CommandId id) {
    return [id](SessionTest& t) { return static_cast<int>(std::count(t.frame.ran.begin(), t.frame.ran.end(), id)); };
  };
  const Case cases[] = {
      {"New replaces the template", command::New, true,
       [](SessionTest& t) { return static_cast<int>(t.Doc().ReplaceCount()); }, 1},
      {"Load asks for a file", command::Load, true,
       [](SessionTest& t) { return Count(t.ui, ShownItem::Kind::OpenDialog); }, 1},
      {"About shows its box", command::About, true, [](SessionTest& t) { return t.dialogs.aboutShown; }, 1},
      {"Key Word List shows the table", command::KeyWordList, true,
       [](SessionTest& t) { return t.dialogs.keyWordTableShown; }, 1},
      {"Keyboard connection shows the causes", command::KeyboardConnection, true,
       [](SessionTest& t) {
         return static_cast<int>(std::count_if(t.ui.Shown().begin(), t.ui.Shown().end(), [](const ShownItem& item) {
           return item.kind == ShownItem::Kind::Message && item.caption == kConnectionHelpCaption &&
                  item.text == ConnectionHelpText(CauseWhere::Desktop);
         }));
       },
       1},
      {"Save asks where (the document's)", command::Save, true,
       [](SessionTest& t) { return Count(t.ui, ShownItem::Kind::SaveDialog); }, 1},
      {"Clear Key empties the key (the view's)", command::ClearKey, true,
       [](SessionTest& t) { return t.SelectedText().empty() ? 1 : 0; }, 1},
      {"Keyboard Output starts the test (the view's)", command::KeyboardOutput, true,
       [](SessionTest& t) { return t.session->OutputTest().IsActive() ? 1 : 0; }, 1},
      {"the toolbar is the frame's", command::ViewToolbar, true, frameRan(command::ViewToolbar), 1},
      {"Exit is the frame's", command::Exit, true, frameRan(command::Exit), 1},
      {"Read From KB without a keyboard link", command::ReadFromKeyboard, false,
       [](SessionTest& t) { return t.dialogs.portQuestionsShown; }, 0},
      {"a command nobody handles", command::Rs232Protocol, false,
       [](SessionTest& t) { return static_cast<int>(t.frame.ran.size()); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui = ScriptedUserInterface();
    dialogs = ScriptedEditorDialogs();
    frame.ran.clear();
    Start();
    SelectedText() = "abc";
    EXPECT_EQ(session->QueryCommand(c.id).enabled, c.enabled);
    const int before = c.effect(*this);
    session->RunCommand(c.id);
    EXPECT_EQ(c.effect(*this) - before, c.added);
    Doc().SetModifiedFlag(false);
  }
}

TEST_F(SessionTest, TheViewAndTheFrontEndFollowEachChangeOfTheDocument) {
  struct Case {
    const char* what;
    std::function<void(CZarvoDoc&)> change;
    DocumentChange told;
    bool viewReset;  // the initial update: first key selected
    std::vector<Area> repainted;
  };
  const Case cases[] = {
      {"a new template", [](CZarvoDoc& doc) { doc.OnNewDocument(); }, DocumentChange::Replaced, true, {Area::All}},
      {"another model's keys", [](CZarvoDoc& doc) { doc.ChangeModel(kModelTQ230); }, DocumentChange::ContentChanged,
       false, {Area::All}},
      {"a new title", [](CZarvoDoc& doc) { doc.SetTitle("Shop"); }, DocumentChange::TitleChanged, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    View().Navigate(1);
    const int selected = View().State().selectedPosition;
    ASSERT_NE(selected, 0);
    repaints.clear();
    changes.clear();
    c.change(Doc());
    // A new template and a model change come with their title.
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), c.told);
    EXPECT_EQ(View().State().selectedPosition, c.viewReset ? 0 : selected);
    EXPECT_EQ(repaints, c.repainted);
  }
}

TEST_F(SessionTest, TheCaptionNamesTheTemplateAndTheApplication) {
  Start();
  Doc().SetTitle("Shop");
  EXPECT_EQ(session->Caption(), "Shop - Orvane  Programmable Keyboard");
}

TEST_F(SessionTest, AModelSelectionAsksTheDialogsFirst) {
  Start();
  SelectedText() = "abc";
  dialogs.Confirm(false);
  session->RunCommand(command::SelectTQ230);
  EXPECT_EQ(Doc().ModelCode(), kModelTQ480);
  EXPECT_EQ(SelectedText(), "abc");
  dialogs.Confirm(true);
  session->RunCommand(command::SelectTQ230);
  EXPECT_EQ(Doc().ModelCode(), kModelTQ230);
  EXPECT_EQ(dialogs.confirmationsShown, 2);
}

TEST_F(SessionTest, TheOutputTestTakesTheViewsKeysWhileItRuns) {
  Start();
  SelectedText().clear();
  session->RunCommand(command::KeyboardOutput);
  ASSERT_TRUE(session->OutputTest().IsActive());
  EXPECT_EQ(outputTestShown, (std::vector<std::pair<bool, std::string>>{{true, ""}}));
  EXPECT_TRUE(session->OnKeyEvent(KeyAt(kKeyA)));
  EXPECT_TRUE(session->OnKeyEvent(KeyAt(kKeyA, true)));
  EXPECT_EQ(session->OutputTest().Output().Text(), "a");
  EXPECT_EQ(SelectedText(), "") << "the selected key is not edited while the test runs";
  EXPECT_EQ(outputTestShown.back(), (std::pair<bool, std::string>{true, "a"}));

  // The quit box hands the keys back to the view.
  session->OutputTestClick(590, 15);
  EXPECT_FALSE(session->OutputTest().IsActive());
  EXPECT_EQ(outputTestShown.back(), (std::pair<bool, std::string>{false, "a"}));
  EXPECT_TRUE(session->OnKeyEvent(KeyAt(kKeyB)));
  EXPECT_EQ(SelectedText(), "b");
  EXPECT_EQ(session->OutputTest().Output().Text(), "a");
}

// Any click into the test's window makes it the active view, whose stage has no commands: the keyboard view's show
// disabled, the others stay. The quit box, or a click into the keyboard view, gives the route back to the view.
TEST_F(SessionTest, TheOutputTestWindowIsTheActiveViewOnceClicked) {
  struct Case {
    int x, y;
    bool quits;
  };
  const Case cases[] = {
      {550, 15, false}, {630, 15, false}, {590, 5, false}, {590, 25, false}, {10, 100, false},
      {551, 6, true},   {629, 24, true},  {590, 15, true},
  };
  Start();
  SelectedText() = "abc";
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    session->RunCommand(command::KeyboardOutput);
    ASSERT_EQ(ActiveView(), &View());
    repaints.clear();
    session->OutputTestClick(c.x, c.y);
    EXPECT_EQ(session->OutputTest().IsActive(), !c.quits);
    EXPECT_EQ(ActiveView(), c.quits ? static_cast<const CommandTarget*>(&View()) : &session->OutputTestStage());
    EXPECT_EQ(session->QueryCommand(command::ClearKey).enabled, c.quits);
    EXPECT_EQ(session->QueryCommand(command::KeyboardOutput).enabled, c.quits);
    EXPECT_TRUE(session->QueryCommand(command::New).enabled);
    EXPECT_TRUE(session->QueryCommand(command::Save).enabled);
    // Where the window stood, the view's picture shows again.
    EXPECT_EQ(repaints, c.quits ? std::vector<Area>{Area::All} : std::vector<Area>{});
    if (!c.quits) {
      session->OnClick(5, 5);
      EXPECT_EQ(ActiveView(), &View());
      EXPECT_TRUE(session->OutputTest().IsActive()) << "the test keeps running";
      session->OutputTestClick(590, 15);
    }
  }
  // The title bar: the window becomes the active view, the test runs on.
  session->RunCommand(command::KeyboardOutput);
  session->ActivateOutputTest();
  EXPECT_EQ(ActiveView(), &session->OutputTestStage());
  session->ActivateKeyboardView();
  EXPECT_EQ(ActiveView(), &View());
}

TEST_F(SessionTest, AClickWhileNoTestRunsChangesNothing) {
  Start();
  session->OutputTestClick(100, 100);
  EXPECT_EQ(ActiveView(), &View());
  EXPECT_TRUE(outputTestShown.empty());
}

TEST_F(SessionTest, TheViewsRepaintsAndStatusLinesReachTheFrontEnd) {
  Start();
  repaints.clear();
  View().RepaintContentLine();
  EXPECT_EQ(repaints, std::vector<Area>{Area::ContentLine});
  // A paste that does not fit says why on the status line, through the front end's clipboard.
  SelectedText().clear();
  std::string& other = Doc().keyTexts[static_cast<std::size_t>(View().State().selectedKeyNumber == 2 ? 2 : 1)];
  other.assign(static_cast<std::size_t>(Doc().SpaceLeft()) + other.size(), 'x');
  ASSERT_EQ(Doc().SpaceLeft(), 0);
  clipboard.text = "a";
  ASSERT_TRUE(session->QueryCommand(command::Paste).enabled);
  session->RunCommand(command::Paste);
  EXPECT_EQ(statusLines,
            std::vector<std::string>{"Not pasted: the text is 1 byte too long for the space left in the template"});
}

// Typing reads the front end's lock keys, and a document's command ends typing's run like any command: it is a step
// of the view's history.
TEST_F(SessionTest, TheLockKeysAreTheFrontEndsAndTheDocumentsCommandsAreHistorySteps) {
  Start();
  lockKeys.state.capsLock = true;
  SelectedText().clear();
  session->OnKeyEvent(KeyAt(kKeyA));
  session->OnKeyEvent(KeyAt(kKeyA, true));
  ASSERT_EQ(SelectedText(), "A");
  session->RunCommand(command::Save);  // the save dialog is cancelled
  session->OnKeyEvent(KeyAt(kKeyB));
  session->OnKeyEvent(KeyAt(kKeyB, true));
  ASSERT_EQ(SelectedText(), "AB");
  session->RunCommand(command::Undo);
  EXPECT_EQ(SelectedText(), "A");
}

}  // namespace
}  // namespace zarvo::testing
