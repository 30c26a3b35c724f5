/*
 * Sends the page the test window's active flag and UTF-8 output text through the OutputTest
 * callback, and paints the window's client area on a JsCanvas.
 */
#include "PageOutputTest.h"

#include "JsCanvas.h"
#include "PageBridge.h"

namespace zarvo {
void PageOutputTest::Show(const KeyCodeTestWindow& test) {
  page::Call<contract::callback::OutputTest>(test.IsActive(), page::Latin1ToUtf8(test.Output().Text()).c_str());
}

void PageOutputTest::PaintClient(int width, int height) {
  JsCanvas canvas;
  KeyCodeTestWindow::PaintClient(canvas, width, height);
}

}  // namespace zarvo
