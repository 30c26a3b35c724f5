#include "WebEditor.h"

#include "JsCanvas.h"
#include "PageBridge.h"
#include "commands/UpdateRules.h"
#include "settings/SettingsCommands.h"
#include "typing/ClipboardCommands.h"
#include "typing/KeyEditCommands.h"
#include "typing/KeyTyping.h"

namespace zarvo {
namespace {

void zarvo_page_repaint(int area) { page::Call<contract::callback::Repaint>(area); }
void zarvo_page_status(const char* text) { page::Call<contract::callback::Status>(text); }

}  // namespace

WebEditor::WebEditor() : document_(profile_, services_, kTemplateFolder) {
  view_ = std::make_unique<KeyboardView>(document_, services_);
  view_->SetModelChangeConfirmation([this] { return dialogs_.ConfirmModelChange(); });
  view_->SetLockKeys(&lockKeys_);
  InstallKeyTyping(*view_);
  InstallKeyEditCommands(*view_, dialogs_, services_);
  InstallSettingsCommands(*view_, dialogs_);
  outputTest_.Install(*view_);
  outputTest_.SetActivationListener(
      [this](CommandTarget* active) { router_.SetTarget(CommandRouter::Stage::View, active); });
  transfer_ = std::make_unique<PageTransfer>(*view_, document_, services_, dialogs_);
  InstallClipboardCommands(*view_, clipboard_, services_);
  view_->SetStatusMessageTarget([](const std::string& text) { zarvo_page_status(page::Latin1ToUtf8(text).c_str()); });
  documentCommands_.SetStepRunner([this](const std::function<void()>& change) { view_->RunAsStep(change); });
  view_->SetRepaintTarget([](KeyboardView::RepaintArea area) { zarvo_page_repaint(static_cast<int>(area)); });
  router_.SetTarget(CommandRouter::Stage::View, view_.get());
  router_.SetTarget(CommandRouter::Stage::Document, &documentCommands_);
  router_.SetTarget(CommandRouter::Stage::Frame, this);
  document_.SetChangeListener([this](DocumentChange change) { OnDocumentChange(change); });
}

void WebEditor::Start() {
  document_.StartUp("");
}

void WebEditor::RunCommand(CommandId id) {
  if (router_.Query(id).enabled) router_.Execute(id);
}

CommandState WebEditor::QueryCommand(CommandId id) const { return router_.Query(id); }

bool WebEditor::OnKeyEvent(const KeyEvent& event) {
  lockKeys_.Set(LocksOf(event, lockKeys_.State()));
  const bool taken = view_->OnKeyEvent(event);
  return taken;
}

void WebEditor::OnClick(int x, int y) {
  // A click into the keyboard view makes it the active view again (after one into the output test's window).
  router_.SetTarget(CommandRouter::Stage::View, view_.get());
  view_->OnLButtonDown(x, y);
}

void WebEditor::Paint(int width, int height) {
  JsCanvas canvas;
  view_->Paint(canvas, width, height);
}

std::string WebEditor::Caption() const {
  return page::Latin1ToUtf8(document_.Title() + " - " + std::string(texts::kApplicationTitle));
}

bool WebEditor::OnCommand(CommandId id) {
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
    case command::ViewToolbar:
      toolbarVisible_ = !toolbarVisible_;
      return true;
    case command::ViewStatusBar:
      statusBarVisible_ = !statusBarVisible_;
      return true;
    default:
      return false;
  }
}

std::optional<CommandState> WebEditor::OnUpdateCommand(CommandId id) const {
  switch (id) {
    case command::New:
    case command::Load:
    case command::About:
    case command::KeyWordList:
      return CommandState{};
    case command::ViewToolbar:
    case command::ViewStatusBar: {
      UpdateInputs inputs;
      inputs.toolbarVisible = toolbarVisible_;
      inputs.statusBarVisible = statusBarVisible_;
      return EvaluateUpdateRule(id, inputs);
    }
    default:
      return std::nullopt;
  }
}

void WebEditor::OnDocumentChange(DocumentChange change) {
  switch (change) {
    case DocumentChange::Replaced:
      view_->OnInitialUpdate();
      break;
    case DocumentChange::ContentChanged:
      view_->RepaintAll();
      break;
    case DocumentChange::TitleChanged:
      break;
  }
}

}  // namespace zarvo
