#include "PageOutputTest.h"

#include "JsCanvas.h"
#include "PageBridge.h"

namespace zarvo {
namespace {

void zarvo_page_output_test(int active, const char* text) {
  page::Call<contract::callback::OutputTest>(active != 0, text);
}

}  // namespace

void PageOutputTest::Show(const KeyCodeTestWindow& test) {
  zarvo_page_output_test(test.IsActive() ? 1 : 0, page::Latin1ToUtf8(test.Output().Text()).c_str());
}

void PageOutputTest::PaintClient(int width, int height) {
  JsCanvas canvas;
  KeyCodeTestWindow::PaintClient(canvas, width, height);
}

}  // namespace zarvo
