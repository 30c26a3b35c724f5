#pragma once
// The keyboard output test on the page: the editor session runs the core's test window over the keyboard view; the
// page shows it as a window of its own, whose client area the core paints and whose text box shows the test's text.
#include "outputtest/KeyCodeTestWindow.h"

namespace zarvo {

class PageOutputTest {
 public:
  // Tells the page whether the window shows and what its text box holds.
  static void Show(const KeyCodeTestWindow& test);
  // The client area's picture, on the page's canvas.
  static void PaintClient(int width, int height);
};

}  // namespace zarvo
