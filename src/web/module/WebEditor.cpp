/*
 * Wires the core's editor session to the page: Services bundles the page's dialogs, lock keys,
 * clipboard, profile settings and transfer parts with callbacks that forward repaints, status
 * text, the output test and progress to the page, and the session is built from that bundle. The
 * page's events pass straight to the session, except that key events first update the lock-key
 * state, and the two bar-visibility commands are answered here as frame commands.
 */
#include "WebEditor.h"

#include "JsCanvas.h"
#include "PageBridge.h"
#include "PageOutputTest.h"
#include "commands/UpdateRules.h"

namespace zarvo {
// session_ is declared after every member Services() reads, so all of them are constructed before
// the session is handed references to them.
WebEditor::WebEditor() : session_(Services()) {}

EditorServices WebEditor::Services() {
  EditorServices services{services_, dialogs_, lockKeys_, clipboard_, profile_, kTemplateFolder};
  // The repaint area reaches the page as its enum's integer value.
  services.repaint = [](KeyboardView::RepaintArea area) { page::Call<contract::callback::Repaint>(static_cast<int>(area)); };
  // The converted string is a temporary that lives until the end of the full expression, so its
  // c_str stays valid through the page call.
  services.status = [](const std::string& text) { page::Call<contract::callback::Status>(page::Latin1ToUtf8(text).c_str()); };
  services.frame = this;
  services.outputTestChanged = [](const KeyCodeTestWindow& test) { PageOutputTest::Show(test); };
  // The progress callback reaches session_ through this when it fires rather than now, since
  // Services() runs while session_ is still being constructed.
  services.transfer.emplace(EditorTransferServices{
      transfer_.Platform(), transfer_.Runner(),
      [this](const TransferProgressEvent& event) { transfer_.ShowProgress(event, session_); },
      [](bool running) { PageTransfer::CommandRunning(running); }});
  return services;
}

void WebEditor::Start() {
  session_.StartUp("");
}

void WebEditor::RunCommand(CommandId id) {
  session_.RunCommand(id);
}

bool WebEditor::OnKeyEvent(const KeyEvent& event) {
  // The locks are set from this event before the session sees it, so the session reads them as
  // they are after the key.
  lockKeys_.Set(LocksOf(event, lockKeys_.State()));
  const bool taken = session_.OnKeyEvent(event);
  return taken;
}

void WebEditor::OnClick(int x, int y) {
  session_.OnClick(x, y);
}

void WebEditor::Paint(int width, int height) const {
  JsCanvas canvas;
  session_.Paint(canvas, width, height);
}

std::string WebEditor::Caption() const { return page::Latin1ToUtf8(session_.Caption()); }

// Only the two bar flags are kept here; every other command returns false, as this target does not
// handle it.
bool WebEditor::OnCommand(CommandId id) {
  switch (id) {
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

// Only the two bar commands get a state here, evaluated from UpdateInputs holding just the two
// flags; for any other command nullopt means this target has no answer.
std::optional<CommandState> WebEditor::OnUpdateCommand(CommandId id) const {
  if (id != command::ViewToolbar && id != command::ViewStatusBar) return std::nullopt;
  UpdateInputs inputs;
  inputs.toolbarVisible = toolbarVisible_;
  inputs.statusBarVisible = statusBarVisible_;
  return EvaluateUpdateRule(id, inputs);
}

}  // namespace zarvo
