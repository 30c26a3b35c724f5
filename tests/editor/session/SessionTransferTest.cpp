// Read From KB and Write Into KB as the session hooks them up, against the simulated keyboard on the calling
// thread: the port question at start or at the first command as the port policy has it, the front end's progress
// display told each step as a typed event and drawn over the view, and the front end told when a command runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "SimulatedKeyboardLink.h"
#include "protocol/LinkMessages.h"
#include "testing/RecordingCanvas.h"
#include "transfer/TransferProgress.h"

namespace zarvo::testing {
namespace {

using Kind = TransferProgressEvent::Kind;
constexpr int kUsbChoice = 1;

class SessionTransferTest : public SessionTest {
 protected:
  void StartWithLink(PortPolicy policy) {
    keyboard = std::make_unique<testing::SimulatedKeyboardLink>(policy);
    Start(EditorTransferServices{keyboard->platform, runner,
                                 [this](const TransferProgressEvent& event) {
                                   shown.push_back(event);
                                   // The view's paint draws the flow's progress over the keys at each step.
                                   RecordingCanvas canvas;
                                   session->Paint(canvas, KeyboardView::kMinimumWidth, KeyboardView::kMinimumHeight);
                                   titles.push_back(canvas.TextAt(progress::kTitleX, progress::kTitleY));
                                 },
                                 [this](bool running) { runningTold.push_back(running); }});
  }

  std::unique_ptr<testing::SimulatedKeyboardLink> keyboard;
  InlineTransferRunner runner;
  std::vector<TransferProgressEvent> shown;
  std::vector<std::optional<DrawnText>> titles;
  std::vector<bool> runningTold;
};

TEST_F(SessionTransferTest, WithoutALinkNoPortIsAskedAndTheTransfersShowDisabled) {
  Start();
  EXPECT_EQ(session->Transfer(), nullptr);
  EXPECT_EQ(dialogs.portQuestionsShown, 0);
  EXPECT_FALSE(session->QueryCommand(command::ReadFromKeyboard).enabled);
  EXPECT_FALSE(session->QueryCommand(command::WriteIntoKeyboard).enabled);
}

TEST_F(SessionTransferTest, TheDesktopAsksAtStartAndTheDisplayGetsEachStep) {
  dialogs.AnswerPort(kUsbChoice);
  StartWithLink(PortPolicy::Desktop);
  ASSERT_NE(session->Transfer(), nullptr);
  EXPECT_EQ(dialogs.portQuestionsShown, 1);
  EXPECT_EQ(View().State().portName, "USB");
  ASSERT_TRUE(session->QueryCommand(command::WriteIntoKeyboard).enabled);
  ASSERT_TRUE(session->QueryCommand(command::ReadFromKeyboard).enabled);

  Doc().keyTexts[0] = "Hello";
  session->RunCommand(command::WriteIntoKeyboard);
  EXPECT_EQ(keyboard->simulator.Memory(), Doc().image);
  EXPECT_EQ(runningTold, (std::vector<bool>{true, false}));
  ASSERT_EQ(shown.size(), 66u);
  EXPECT_EQ(shown.front(), (TransferProgressEvent{Kind::Open, std::string(kWritingTitle), 0}));
  for (int package = 1; package <= 64; ++package) {
    EXPECT_EQ(shown[static_cast<std::size_t>(package)], (TransferProgressEvent{Kind::Step, {}, package}));
  }
  EXPECT_EQ(shown.back().kind, Kind::Close);
  ASSERT_TRUE(titles.front().has_value());
  EXPECT_EQ(titles.front()->bytes, kWritingTitle);
  // The closing wipe blanks the title.
  ASSERT_TRUE(titles.back().has_value());
  EXPECT_EQ(titles.back()->bytes, std::string(progress::kWriteTitleBlanks, ' '));

  Doc().keyTexts[0].clear();
  Doc().SetModifiedFlag(false);
  session->RunCommand(command::ReadFromKeyboard);
  EXPECT_EQ(Doc().keyTexts[0], "Hello");
  EXPECT_EQ(dialogs.portQuestionsShown, 1);
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(SessionTransferTest, ThePageAsksAtTheFirstCommandAndIsToldWhileItRuns) {
  StartWithLink(PortPolicy::Browser);
  EXPECT_EQ(dialogs.portQuestionsShown, 0);
  // Cancel: nothing transferred, the page still told that the command began and ended.
  session->RunCommand(command::ReadFromKeyboard);
  EXPECT_EQ(dialogs.portQuestionsShown, 1);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(runningTold, (std::vector<bool>{true, false}));

  dialogs.AnswerPort(kUsbChoice);
  session->RunCommand(command::WriteIntoKeyboard);
  EXPECT_EQ(dialogs.portQuestionsShown, 2);
  EXPECT_EQ(View().State().portName, "USB");
  EXPECT_EQ(shown.size(), 66u);
  EXPECT_EQ(runningTold, (std::vector<bool>{true, false, true, false}));
  EXPECT_TRUE(keyboard->ended.empty());
}

}  // namespace
}  // namespace zarvo::testing
