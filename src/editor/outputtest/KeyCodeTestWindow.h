#pragma once
// The keyboard output test's window without its toolkit: where it sits over the keyboard view, its client area's
// picture, the "Quit" box, and what each key that reaches the editor writes while the test runs, so a technician
// can press the keys of a programmed keyboard and read what it really sends.
#include "input/KeyMessage.h"
#include "input/LockKeys.h"
#include "outputtest/KeyCodeOutput.h"
#include "view/Canvas.h"

namespace zarvo {

class KeyCodeTestWindow {
 public:
  static constexpr int kControlId = 1087;
  static constexpr const char* kTitle = "KeyCodeTest";
  // Where the window sits in the keyboard view, title bar and border included.
  static constexpr int kLeft = 50, kTop = 50, kRight = 700, kBottom = 350;
  // In the window's client area.
  static constexpr int kQuitLeft = 550, kQuitTop = 5, kQuitRight = 630, kQuitBottom = 25;
  static constexpr int kTextLeft = 10, kTextTop = 30, kTextRight = 630, kTextBottom = 275;
  static constexpr int kCaptionHeight = 18;
  static constexpr int kBorder = 1;
  static constexpr Rgb kFill{220, 220, 220};
  static constexpr Rgb kCaption{0, 0, 128};

  KeyCodeTestWindow() { output_.Reset(); }

  // Command 32797: empties the text; the window shows.
  void Start() {
    output_.Clear();
    active_ = true;
  }
  bool IsActive() const { return active_; }

  // A key message that reached the keyboard view: while the test runs it is written down and goes no further (the
  // selected key is not edited), so true; otherwise false and the view types it as usual. `locks` is the lock keys'
  // state as it stood at that key.
  bool OnKeyboardViewKey(const KeyMessage& key, const LockKeyState& locks) {
    if (!active_) return false;
    OnTestKey(key, locks);
    return true;
  }
  // A key message that reached the test's own window.
  void OnTestKey(const KeyMessage& key, const LockKeyState& locks) {
    if (key.IsRelease()) {
      output_.OnKeyUp(key);
    } else {
      output_.OnKeyDown(key, locks.capsLock);
    }
  }

  // A left click at a point of the client area: in the "Quit" box it ends the test (true); any other click makes
  // the window the active view.
  bool OnClientClick(int x, int y) {
    const bool inQuitBox = x > kQuitLeft && x < kQuitRight && y > kQuitTop && y < kQuitBottom;
    if (inQuitBox) active_ = false;
    return inQuitBox;
  }

  const KeyCodeOutput& Output() const { return output_; }
  KeyCodeOutput& Output() { return output_; }

  // The client area's picture: the grey fill, the heading and the raised "Quit" box.
  static void PaintClient(Canvas& canvas, int width, int height);

 private:
  KeyCodeOutput output_;
  bool active_ = false;
};

}  // namespace zarvo
