/*
 * Builds the editor from the front end's services and wires its parts together. Each feature
 * installs its handlers on the keyboard view, and the router gets its four stages: View, Document,
 * Frame and Application. Input and commands from the front end go through the view and the router.
 * The output test and the transfer flow report back only through the optional callbacks in the
 * services. The view's stage is swapped between the keyboard view and the output test's empty
 * stage as either one becomes active.
 */
#include "session/EditorSession.h"

#include "dialogs/EditorDialogs.h"
#include "dialogs/FrameTexts.h"
#include "protocol/ConnectionCauses.h"
#include "settings/SettingsCommands.h"
#include "transfer/TransferProgress.h"
#include "typing/ClipboardCommands.h"
#include "typing/KeyEditCommands.h"
#include "typing/KeyTyping.h"

namespace zarvo {

// The members are built in their declared order, so services_ has already been moved in when
// document_ and view_ take references into it.
EditorSession::EditorSession(EditorServices services)
    : services_(std::move(services)),
      document_(services_.profile, services_.ui, services_.startDirectory),
      view_(KeyboardView::Parts{document_, services_.ui, &services_.lockKeys, &services_.clipboard,
                                services_.repaint, services_.status,
                                [this] { return services_.dialogs.ConfirmModelChange(); }}),
      documentCommands_(document_, [this](const std::function<void()>& change) { view_.RunAsStep(change); }),
      applicationCommands_(document_, services_) {
  InstallKeyTyping(view_);
  InstallKeyEditCommands(view_, services_.dialogs, services_.ui);
  InstallSettingsCommands(view_, services_.dialogs);
  InstallClipboardCommands(view_, services_.clipboard, services_.ui);
  InstallOutputTest();
  if (services_.transfer) InstallTransfer();
  router_.SetTarget(CommandRouter::Stage::View, &view_);
  router_.SetTarget(CommandRouter::Stage::Document, &documentCommands_);
  router_.SetTarget(CommandRouter::Stage::Frame, services_.frame);
  router_.SetTarget(CommandRouter::Stage::Application, &applicationCommands_);
  // Set last, so a change the document reports can only reach a view and a router that are fully
  // set up.
  document_.SetChangeListener([this](DocumentChange change) { OnDocumentChange(change); });
}

EditorSession::~EditorSession() {
  // The members go in reverse order: the flow before the view whose hooks call it, the view before the document
  // whose listener calls the view.
  document_.SetChangeListener({});
  view_.SetInitialUpdateHandler({});
  view_.SetOverlayPainter({});
}

bool EditorSession::StartUp(const std::string& commandLineFile) { return document_.StartUp(commandLineFile); }

void EditorSession::RunCommand(CommandId id) {
  // Query and Execute walk the same stages, so only a command that is enabled right now runs.
  if (router_.Query(id).enabled) router_.Execute(id);
}

void EditorSession::OnClick(int x, int y) {
  // Done before the click so that, after the test window was active, the keyboard view is the
  // route's first stage again when the click selects a key.
  ActivateKeyboardView();
  view_.OnLButtonDown(x, y);
}

namespace {

// The title without the model the sheet names anyway: "keys.tpl : TQ480" is keys.tpl's sheet.
legends::LegendTemplate LegendSourceOf(const CZarvoDoc& document) {
  std::string name = document.Title();
  const std::string suffix = " : " + document.ModelName();
  // With a title of "keys.tpl : TQ480" and model "TQ480", the suffix " : TQ480" has 8 characters.
  // It matches the last 8 of the 16, and the erase leaves "keys.tpl". Because the test is a strict
  // greater-than, a title that is only the suffix is kept whole, so the name is never emptied.
  if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
    name.erase(name.size() - suffix.size());
  }
  return legends::LegendTemplateOf(document.ModelTables(), document.KeyCount(), document.keyNames,
                                   document.keyTexts, name);
}

}  // namespace

legends::LegendTemplate EditorSession::LegendSource() const { return LegendSourceOf(document_); }

std::string EditorSession::Caption() const {
  return document_.Title() + " - " + std::string(texts::kApplicationTitle);
}

void EditorSession::OnDocumentChange(DocumentChange change) {
  switch (change) {
    case DocumentChange::Replaced:
      view_.OnInitialUpdate();
      break;
    case DocumentChange::ContentChanged:
      view_.RepaintAll();
      break;
    // The view shows no title, so a title change only reaches the front end below.
    case DocumentChange::TitleChanged:
      break;
  }
  if (services_.documentChanged) services_.documentChanged(change);
}

// ---- The output test.

void EditorSession::InstallOutputTest() {
  // Returning false while the test is not running lets the view type the key as usual. A key the
  // test takes is reported, so its window shows the new text.
  view_.SetKeyInterceptor([this](const KeyMessage& key, const LockKeyState& locks) {
    if (!outputTest_.OnKeyboardViewKey(key, locks)) return false;
    OutputTestChanged();
    return true;
  });
  // A view handler, so the test can only be started while the keyboard view is the route's first
  // stage.
  view_.SetCommandHandler(command::KeyboardOutput, [this] {
    outputTest_.Start();
    OutputTestChanged();
  });
}

void EditorSession::OutputTestClick(int x, int y) {
  if (!outputTest_.IsActive()) return;
  // Any click other than Quit puts the test window's stage first, and the route then holds no
  // keyboard view commands.
  if (!outputTest_.OnClientClick(x, y)) {
    ActivateOutputTest();
    return;
  }
  OutputTestChanged();
  ActivateKeyboardView();
  // The window's place over the view is the view's picture again.
  view_.RepaintAll();
}

// Only the View stage changes; the Document, Frame and Application stages stay as they are.
void EditorSession::ActivateOutputTest() { router_.SetTarget(CommandRouter::Stage::View, &outputTestStage_); }

void EditorSession::ActivateKeyboardView() { router_.SetTarget(CommandRouter::Stage::View, &view_); }

void EditorSession::OutputTestChanged() const {
  // The callback is optional: without one the test still records keys, but nothing shows them.
  if (services_.outputTestChanged) services_.outputTestChanged(outputTest_);
}

// ---- Read From KB and Write Into KB.

void EditorSession::InstallTransfer() {
  // Only called when the constructor found a transfer link, which this dereference relies on.
  EditorTransferServices& link = *services_.transfer;
  transfer_ = std::make_unique<KeyboardTransferFlow>(view_, document_, services_.ui, services_.dialogs,
                                                     link.platform, link.runner, link.progressDisplay);
  // The hooks capture the flow's pointer, not this. transfer_ keeps ownership, which is why the
  // destructor clears these hooks.
  KeyboardTransferFlow* flow = transfer_.get();
  view_.SetInitialUpdateHandler([flow] { flow->OnInitialUpdate(); });
  view_.SetOverlayPainter([flow](Canvas& canvas) { PaintTransferProgress(canvas, flow->Progress()); });
  view_.SetCommandHandler(command::ReadFromKeyboard,
                          [this] { RunTransferCommand(&KeyboardTransferFlow::OnReadFromKB); });
  view_.SetCommandHandler(command::WriteIntoKeyboard,
                          [this] { RunTransferCommand(&KeyboardTransferFlow::OnWriteIntoKB); });
}

void EditorSession::RunTransferCommand(void (KeyboardTransferFlow::*command)()) {
  // The reference is taken only after InstallTransfer ran, so services_.transfer has a value here.
  const std::function<void(bool)>& running = services_.transfer->commandRunning;
  // The true and false calls bracket the whole command, including any questions it asks.
  if (running) running(true);
  (transfer_.get()->*command)();
  if (running) running(false);
}

// ---- The application's commands.

bool EditorSession::ApplicationCommands::OnCommand(CommandId id) {
  // True for the commands handled here; false passes the other ids on.
  switch (id) {
    case command::New:
      document_.OnFileNew();
      return true;
    case command::Load:
      document_.OnFileOpen();
      return true;
    case command::About:
      dialogs_.ShowAbout();
      return true;
    case command::KeyWordList:
      dialogs_.ShowKeyWordTable();
      return true;
    case command::PrintLegends:
      // Without a print handler the command is not taken, matching the empty state OnUpdateCommand
      // gives it.
      if (!services_.printLegends) return false;
      services_.printLegends(LegendSourceOf(document_));
      return true;
    case command::KeyboardConnection: {
      // The causes of the front end's own link: a page reaches the keyboard through the browser.
      const bool browser = services_.transfer && services_.transfer->platform.portPolicy == PortPolicy::Browser;
      services_.ui.ShowMessage(ConnectionHelpText(browser ? CauseWhere::Browser : CauseWhere::Desktop),
                               MessageIcon::Information, kConnectionHelpCaption);
      return true;
    }
    default:
      return false;
  }
}

std::optional<CommandState> EditorSession::ApplicationCommands::OnUpdateCommand(CommandId id) const {
  // A default-made state for the commands this stage always owns; no state for the ids it does not
  // know.
  switch (id) {
    case command::New:
    case command::Load:
    case command::About:
    case command::KeyWordList:
    case command::KeyboardConnection:
      return CommandState{};
    case command::PrintLegends:
      if (!services_.printLegends) return std::nullopt;
      return CommandState{};
    default:
      return std::nullopt;
  }
}

}  // namespace zarvo
