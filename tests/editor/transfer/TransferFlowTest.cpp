// The Read and Write flow on the calling thread (the runner the browser uses), against the simulated keyboard: the
// same procedure, progress steps and messages as on the desktop's worker thread, in virtual time.
#include "transfer/KeyboardTransferFlow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CZarvoDoc.h"
#include "ImageAssembly.h"
#include "MemoryProfileSettings.h"
#include "ScriptedEditorDialogs.h"
#include "SimulatedKeyboardLink.h"
#include "commands/CommandIds.h"
#include "protocol/ConnectionCauses.h"
#include "protocol/LinkMessages.h"
#include "testing/ScriptedUserInterface.h"
#include "view/KeyboardView.h"

namespace zarvo {
namespace {

using Kind = TransferProgressEvent::Kind;

constexpr int kPs2Choice = 0;
constexpr int kUsbChoice = 1;

// Counts the runner's use, so the test sees the flow went through it.
class CountingRunner final : public TransferRunner {
 public:
  TransferResult Run(const Transfer& transfer, const TransferCallbacks& onFlowThread) override {
    ++runs;
    return inline_.Run(transfer, onFlowThread);
  }
  void RunOnFlowThread(const std::function<void()>& work) override {
    ++flowThreadCalls;
    inline_.RunOnFlowThread(work);
  }
  int runs = 0;
  int flowThreadCalls = 0;

 private:
  InlineTransferRunner inline_;
};

class TransferFlowTest : public ::testing::Test {
 protected:
  // `browser`: the port question comes with the first command, and none is scripted here.
  void Start(SimulatorFaults faults = {}, bool browser = false) {
    keyboard = std::make_unique<testing::SimulatedKeyboardLink>(browser ? PortPolicy::Browser : PortPolicy::Desktop, faults);
    keyboard->platform.explainNoUsbKeyboard = explainNoKeyboard;
    document = std::make_unique<CZarvoDoc>(profile, ui, std::string("/nonexistent-start-folder"));
    document->OnNewDocument();
    view = std::make_unique<KeyboardView>(KeyboardView::Parts{*document, ui});
    flow = std::make_unique<KeyboardTransferFlow>(*view, *document, ui, dialogs, keyboard->platform, runner);
    flow->SetProgressObserver([this](const TransferProgressEvent& step) { steps.push_back(step); });
    if (!browser) dialogs.AnswerPort(kUsbChoice);
    view->SetInitialUpdateHandler([this] { flow->OnInitialUpdate(); });
    view->OnInitialUpdate();
  }

  std::function<std::string()> explainNoKeyboard;
  std::unique_ptr<testing::SimulatedKeyboardLink> keyboard;
  MemoryProfileSettings profile{kModelTQ480};
  testing::ScriptedUserInterface ui;
  testing::ScriptedEditorDialogs dialogs;
  std::unique_ptr<CZarvoDoc> document;
  std::unique_ptr<KeyboardView> view;
  CountingRunner runner;
  std::unique_ptr<KeyboardTransferFlow> flow;
  std::vector<TransferProgressEvent> steps;
};

TEST_F(TransferFlowTest, WriteThenReadOnTheCallingThread) {
  Start();
  ASSERT_TRUE(flow->PortChosen());
  EXPECT_EQ(view->State().portName, "USB");
  document->keyTexts[0] = "Hello";
  flow->OnWriteIntoKB();
  EXPECT_EQ(runner.runs, 1);
  // The image is assembled on the flow's thread, at its place in the procedure.
  EXPECT_EQ(runner.flowThreadCalls, 1);
  KeyboardImage expected = document->image;
  EXPECT_EQ(keyboard->simulator.Memory(), expected);
  ASSERT_EQ(steps.size(), 66u);
  EXPECT_EQ(steps.front(), (TransferProgressEvent{Kind::Open, std::string(kWritingTitle), 0}));
  for (int package = 1; package <= 64; ++package) {
    EXPECT_EQ(steps[static_cast<std::size_t>(package)], (TransferProgressEvent{Kind::Step, {}, package}));
  }
  EXPECT_EQ(steps.back().kind, Kind::Close);
  EXPECT_FALSE(flow->TransferRunning());

  document->keyTexts[0].clear();
  document->SetModifiedFlag(false);
  steps.clear();
  flow->OnReadFromKB();
  EXPECT_EQ(document->keyTexts[0], "Hello");
  EXPECT_TRUE(document->IsModified());
  EXPECT_EQ(steps.front(), (TransferProgressEvent{Kind::Open, std::string(kReadingTitle), 0}));
  EXPECT_EQ(flow->Progress().phase, TransferProgressState::Phase::Hidden);
  EXPECT_TRUE(ui.Messages().empty());
}

// A read replaces the template's keys: one step, and undo gives back the keys from before it. A write changes
// nothing of the template and is no step.
TEST_F(TransferFlowTest, ReadFromKBIsOneStepAndWriteNone) {
  Start();
  view->SetCommandHandler(command::ReadFromKeyboard, [this] { flow->OnReadFromKB(); });
  view->SetCommandHandler(command::WriteIntoKeyboard, [this] { flow->OnWriteIntoKB(); });
  document->keyTexts[0] = "Hello";
  ASSERT_TRUE(view->OnCommand(command::WriteIntoKeyboard));
  EXPECT_FALSE(view->CanUndo());
  document->keyTexts[0] = "Local";
  document->keyTexts[1] = "Other";
  ASSERT_TRUE(view->OnCommand(command::ReadFromKeyboard));
  EXPECT_EQ(document->keyTexts[0], "Hello");
  EXPECT_EQ(document->keyTexts[1], "");
  EXPECT_TRUE(document->IsModified());
  ASSERT_TRUE(view->CanUndo());
  ASSERT_TRUE(view->OnCommand(command::Undo));
  EXPECT_EQ(document->keyTexts[0], "Local");
  EXPECT_EQ(document->keyTexts[1], "Other");
  ASSERT_TRUE(view->OnCommand(command::Redo));
  EXPECT_EQ(document->keyTexts[0], "Hello");
  EXPECT_EQ(document->keyTexts[1], "");
  EXPECT_TRUE(document->IsModified());
}

TEST_F(TransferFlowTest, AFailedPackageIsReportedWithTheDesktopsMessageAndTheDisplayCloses) {
  SimulatorFaults faults;
  faults.noAckPackage = 3;
  Start(faults);
  flow->OnWriteIntoKB();
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0], "Data Written Error, Count=3");
  EXPECT_EQ(steps.back().kind, Kind::Close);
  EXPECT_FALSE(flow->TransferRunning());
}

// The browser's way: the page opens without the port question; the first command asks it, and a command that goes
// no further (Cancel, PS/2, no keyboard) leaves the document, the keyboard and the program as they were.
TEST_F(TransferFlowTest, InABrowserThePortQuestionComesWithTheFirstCommand) {
  Start({}, true);
  EXPECT_EQ(dialogs.portQuestionsShown, 0);
  EXPECT_FALSE(flow->PortChosen());

  dialogs.AnswerPort(kUsbChoice);
  document->keyTexts[0] = "Hello";
  flow->OnWriteIntoKB();
  EXPECT_EQ(dialogs.portQuestionsShown, 1);
  EXPECT_EQ(dialogs.portPreselected, kUsbChoice);
  EXPECT_EQ(view->State().portName, "USB");
  EXPECT_EQ(keyboard->simulator.CompletedWrites(), 1);

  // Asked once: the next command goes straight to the keyboard.
  document->keyTexts[0].clear();
  document->SetModifiedFlag(false);
  flow->OnReadFromKB();
  EXPECT_EQ(dialogs.portQuestionsShown, 1);
  EXPECT_EQ(document->keyTexts[0], "Hello");
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_TRUE(keyboard->ended.empty());
}

TEST_F(TransferFlowTest, InABrowserACommandThatFindsNoWayToTheKeyboardChangesNothing) {
  struct Case {
    const char* name;
    std::optional<int> port;
    bool keyboardAttached;
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {"the port question cancelled", std::nullopt, true, {}},
      {"PS/2 chosen", kPs2Choice, true, {std::string(kBrowserPs2Message)}},
      {"USB chosen, no keyboard found (the chooser closed)", kUsbChoice, false, {std::string(kNoUsbKeyboardMessage)}},
  };
  for (const Case& c : cases) {
    for (const bool read : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (read ? ", Read" : ", Write"));
      SimulatorFaults faults;
      faults.noKeyboard = !c.keyboardAttached;
      Start(faults, true);
      document->keyTexts[0] = "Kept";
      document->SetModifiedFlag(false);
      const KeyboardImage before = document->image;
      const std::size_t shown = ui.Messages().size();
      const int runs = runner.runs;
      steps.clear();
      dialogs.AnswerPort(c.port);
      if (read) {
        flow->OnReadFromKB();
      } else {
        flow->OnWriteIntoKB();
      }
      const std::vector<std::string> messages = ui.Messages();
      EXPECT_EQ(std::vector<std::string>(messages.begin() + static_cast<std::ptrdiff_t>(shown), messages.end()),
                c.messages);
      EXPECT_EQ(document->keyTexts[0], "Kept");
      EXPECT_EQ(document->image, before);
      EXPECT_FALSE(document->IsModified());
      EXPECT_TRUE(steps.empty());
      EXPECT_EQ(runner.runs, runs);
      EXPECT_EQ(keyboard->simulator.CompletedWrites(), 0);
      if (c.port != kUsbChoice) {
        EXPECT_EQ(keyboard->hid.Opens(), 0);
      }
      EXPECT_TRUE(keyboard->ended.empty());
      // The next command asks again unless USB was chosen, which stays.
      const int asked = dialogs.portQuestionsShown;
      flow->OnReadFromKB();
      EXPECT_EQ(dialogs.portQuestionsShown, c.port == kUsbChoice ? asked : asked + 1);
    }
  }
}

TEST_F(TransferFlowTest, AFailedReadBlanksTheTemplateOnTheDesktopAndLeavesItInABrowser) {
  for (const bool browser : {false, true}) {
    SCOPED_TRACE(browser ? "browser" : "desktop");
    SimulatorFaults faults;
    faults.badCheckPackage = 2;
    Start(faults, browser);
    if (browser) dialogs.AnswerPort(kUsbChoice);
    document->keyTexts[0] = "Kept";
    // An image no blank template has, as one loaded from a file would be.
    document->image[100] ^= 0x5A;
    document->SetModifiedFlag(false);
    const KeyboardImage before = document->image;
    const std::size_t shown = ui.Messages().size();
    int repaintsAll = 0;
    view->SetRepaintObserver([&repaintsAll](KeyboardView::RepaintArea area) {
      if (area == KeyboardView::RepaintArea::All) ++repaintsAll;
    });
    flow->OnReadFromKB();
    ASSERT_EQ(ui.Messages().size(), shown + 1);
    EXPECT_EQ(document->image == before, browser);
    EXPECT_EQ(ui.Messages().back(), "Data Read Error, Count=2");
    EXPECT_EQ(document->keyTexts[0], browser ? "Kept" : "");
    EXPECT_FALSE(document->IsModified());
    // The display is gone either way, and the view repainted over its wipe.
    EXPECT_EQ(flow->Progress().phase, TransferProgressState::Phase::Hidden);
    EXPECT_GT(repaintsAll, 0);
  }
}

TEST_F(TransferFlowTest, InABrowserUnsavedWorkIsOfferedBeforeTheKeyboardIsLookedFor) {
  Start({}, true);
  document->keyTexts[0] = "Unsaved";
  document->SetModifiedFlag(true);
  dialogs.AnswerPort(kUsbChoice);
  ui.Answer(QuestionAnswer::Cancel);
  flow->OnReadFromKB();
  EXPECT_EQ(ui.Questions().size(), 1u);
  EXPECT_EQ(document->keyTexts[0], "Unsaved");
  EXPECT_EQ(runner.runs, 0);
  EXPECT_EQ(keyboard->hid.Opens(), 0);
}

// The system's message stays as it is; the platform's cause and fix come with it, at start and before each command.
TEST_F(TransferFlowTest, NoKeyboardComesWithThePlatformsCauseAndFix) {
  for (const bool browser : {false, true}) {
    SCOPED_TRACE(browser ? "browser" : "desktop");
    int asked = 0;
    explainNoKeyboard = [&asked] {
      ++asked;
      return std::string("CAUSE. FIX.");
    };
    ui = testing::ScriptedUserInterface();
    SimulatorFaults faults;
    faults.noKeyboard = true;
    Start(faults, browser);
    if (browser) dialogs.AnswerPort(kUsbChoice);
    flow->OnReadFromKB();
    flow->OnWriteIntoKB();
    const std::vector<std::string> messages = ui.Messages();
    ASSERT_EQ(messages.size(), browser ? 2u : 3u);
    for (std::size_t i = 0; i < messages.size(); ++i) {
      EXPECT_EQ(messages[i], kNoUsbKeyboardMessage);
      EXPECT_EQ(ui.Causes()[i], "CAUSE. FIX.");
    }
    EXPECT_EQ(asked, static_cast<int>(messages.size()));
  }
}

TEST(TransferMessageCauseTest, MessagesOfTheLinkGetTheirCauses) {
  struct Case {
    std::string message;
    std::string cause;
  };
  CauseFacts chromium;
  chromium.holder = "chromium (pid 7)";
  const Case cases[] = {
      {std::string(kKeyboardBusyMessage), ExplainCause(ConnectionCause::HeldByTransfer)},
      {"another program has this keyboard open: chromium (pid 7)", ExplainCause(ConnectionCause::HeldByProgram, chromium)},
      // A failed package is the keyboard's answer; only the platform can tell a device that went away.
      {"Data Read Error, Count=3", ""},
      {"Get wrong OS version", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(CauseOfTransferMessage(c.message), c.cause);
  }
}

}  // namespace
}  // namespace zarvo
