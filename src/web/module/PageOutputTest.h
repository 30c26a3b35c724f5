#pragma once
// The keyboard output test on the page: the core's test window over the keyboard view. The page shows it as a
// window of its own, whose client area the core paints and whose text box shows the text kept here; while it runs,
// every key the view receives is written down instead of typed.
#include "outputtest/KeyCodeTestWindow.h"

namespace zarvo {

class KeyboardView;

class PageOutputTest {
 public:
  // Takes the view's keys while the test runs and gives the view the Testing menu's command.
  void Install(KeyboardView& view);

  bool IsActive() const { return test_.IsActive(); }
  const KeyCodeOutput& Output() const { return test_.Output(); }
  // A left click in the client area: the "Quit" box ends the test and hands the keys back to the view.
  void OnClientClick(int x, int y);
  // The client area's picture, on the page's canvas.
  static void PaintClient(int width, int height);

 private:
  // Tells the page whether the window shows and what its text box holds.
  void Show() const;

  KeyCodeTestWindow test_;
  KeyboardView* view_ = nullptr;
};

}  // namespace zarvo
