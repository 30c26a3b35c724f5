#include "PageOutputTest.h"

#include "JsCanvas.h"
#include "PageBridge.h"
#include "commands/CommandIds.h"
#include "view/KeyboardView.h"

namespace zarvo {
namespace {

void zarvo_page_output_test(int active, const char* text) {
  page::Call<contract::callback::OutputTest>(active != 0, text);
}

}  // namespace

void PageOutputTest::Install(KeyboardView& view) {
  view_ = &view;
  view.SetKeyInterceptor([this](const KeyMessage& key, const LockKeyState& locks) {
    if (!test_.OnKeyboardViewKey(key, locks)) return false;
    Show();
    return true;
  });
  view.SetCommandHandler(command::KeyboardOutput, [this] {
    test_.Start();
    Show();
  });
}

void PageOutputTest::OnClientClick(int x, int y) {
  if (!test_.IsActive()) return;
  if (!test_.OnClientClick(x, y)) {
    if (activate_) activate_(this);
    return;
  }
  Show();
  if (activate_ && view_ != nullptr) activate_(view_);
  if (view_ != nullptr) view_->RepaintAll();
}

void PageOutputTest::PaintClient(int width, int height) {
  JsCanvas canvas;
  KeyCodeTestWindow::PaintClient(canvas, width, height);
}

void PageOutputTest::Show() const {
  zarvo_page_output_test(test_.IsActive() ? 1 : 0, page::Latin1ToUtf8(test_.Output().Text()).c_str());
}

}  // namespace zarvo
