#pragma once
// An editor session on doubles: in-memory profile, scripted questions and dialogs, settable lock keys, a clipboard
// in memory, and a frame stage that records its commands; what the session tells its front end is recorded.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FakeLockKeys.h"
#include "KeyboardModels.h"
#include "MemoryProfileSettings.h"
#include "ScriptedEditorDialogs.h"
#include "session/EditorSession.h"
#include "testing/MemoryClipboard.h"
#include "testing/ScriptedUserInterface.h"

namespace zarvo::testing {

// The front end's own commands: the toolbar's toggle and Exit.
class RecordingFrame final : public CommandTarget {
 public:
  bool OnCommand(CommandId id) override {
    if (!OnUpdateCommand(id)) return false;
    ran.push_back(id);
    return true;
  }
  std::optional<CommandState> OnUpdateCommand(CommandId id) const override {
    if (id == command::ViewToolbar || id == command::Exit) return CommandState{};
    return std::nullopt;
  }
  std::vector<CommandId> ran;
};

class SessionTest : public ::testing::Test {
 public:  // tables of cases reach the fixture through lambdas
  // Makes the session and starts it on a new template; `transfer` is the front end's keyboard link, if any.
  void Start(std::optional<EditorTransferServices> transfer = std::nullopt) {
    EditorServices services{ui, dialogs, lockKeys, clipboard, profile, "/nonexistent-start-folder"};
    services.repaint = [this](KeyboardView::RepaintArea area) { repaints.push_back(area); };
    services.status = [this](const std::string& text) { statusLines.push_back(text); };
    services.frame = &frame;
    services.documentChanged = [this](DocumentChange change) { changes.push_back(change); };
    services.outputTestChanged = [this](const KeyCodeTestWindow& test) {
      outputTestShown.emplace_back(test.IsActive(), test.Output().Text());
    };
    if (transfer) services.transfer.emplace(*transfer);
    services.printLegends = printLegends;
    session = std::make_unique<EditorSession>(std::move(services));
    ASSERT_TRUE(session->StartUp(""));
  }

  void TearDown() override {
    if (session) session->Document().SetModifiedFlag(false);
  }

  CZarvoDoc& Doc() { return session->Document(); }
  KeyboardView& View() { return session->View(); }
  std::string& SelectedText() {
    return Doc().keyTexts[static_cast<std::size_t>(View().State().selectedKeyNumber - 1)];
  }
  const CommandTarget* ActiveView() const { return session->Router().Target(CommandRouter::Stage::View); }

  MemoryProfileSettings profile{kModelTQ480};
  ScriptedUserInterface ui;
  ScriptedEditorDialogs dialogs;
  FakeLockKeys lockKeys;
  MemoryClipboard clipboard;
  RecordingFrame frame;
  std::vector<KeyboardView::RepaintArea> repaints;
  std::vector<std::string> statusLines;
  std::vector<DocumentChange> changes;
  std::vector<std::pair<bool, std::string>> outputTestShown;  // active, text: each time the session told it
  // The front end's Print Legends, when a test gives one before Start.
  std::function<void(const legends::LegendTemplate&)> printLegends;
  std::unique_ptr<EditorSession> session;
};

}  // namespace zarvo::testing
