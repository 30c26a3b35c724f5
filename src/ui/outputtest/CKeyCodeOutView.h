#pragma once
// The keyboard output test's Qt window: a window over the keyboard view that shows the test the editor session runs
// (outputtest/KeyCodeTestWindow.h decides what it shows), and writes down the keys that reach the window itself.
#include <QWidget>
#include <functional>
#include <memory>

#include "input/LockKeys.h"
#include "outputtest/KeyCodeOutput.h"
#include "outputtest/KeyCodeTestWindow.h"
#include "view/Canvas.h"
#include "view/ViewFont.h"

namespace zarvo {

class CKeyCodeOutEdit;
class KeyTranslation;
class LockKeys;

class CKeyCodeOutView final : public QWidget {
  Q_OBJECT

 public:
  using Layout = KeyCodeTestWindow;
  static constexpr int kControlId = Layout::kControlId;
  static constexpr const char* kTitle = Layout::kTitle;
  static constexpr int kLeft = Layout::kLeft, kTop = Layout::kTop, kRight = Layout::kRight, kBottom = Layout::kBottom;
  static constexpr int kQuitLeft = Layout::kQuitLeft, kQuitTop = Layout::kQuitTop, kQuitRight = Layout::kQuitRight,
                       kQuitBottom = Layout::kQuitBottom;
  static constexpr int kTextLeft = Layout::kTextLeft, kTextTop = Layout::kTextTop, kTextRight = Layout::kTextRight,
                       kTextBottom = Layout::kTextBottom;
  static constexpr int kCaptionHeight = Layout::kCaptionHeight;
  static constexpr int kBorder = Layout::kBorder;
  static constexpr Rgb kFill = Layout::kFill;

  // Made hidden over `keyboardView`, which gets the input back when the test ends; shows `test`. Keys that reach
  // the window itself are read with `translation`, the running platform's unless a test gives another.
  CKeyCodeOutView(QWidget& keyboardView, KeyCodeTestWindow& test, const LockKeys& lockKeys,
                  std::unique_ptr<KeyTranslation> translation = {});
  ~CKeyCodeOutView() override;

  // Where left clicks go: those in the client area with their point in it, and those on the title bar or border.
  void SetClickHandlers(std::function<void(int x, int y)> clientClick, std::function<void()> frameClick);

  // Shows the test as it is now: its text, the window shown on top while the test runs, and hidden with the keys
  // handed back to the keyboard view once it has ended.
  void Update();
  bool IsActive() const { return test_.IsActive(); }

  // Key messages from the keyboard view, the window or its text box while the test runs; without a state of the
  // key's own, Caps Lock is read as it is now.
  void OnTestKeyDown(const KeyMessage& key);
  void OnTestKeyDown(const KeyMessage& key, const LockKeyState& locks);
  void OnTestKeyUp(const KeyMessage& key);
  // A Qt key event reaching one of them; false when it has no PC key message.
  bool OnKeyEvent(const QKeyEvent& event);

  // A left click at a point of the client area, handed to the client click handler.
  void OnClientClick(int x, int y);

  const KeyCodeOutput& Output() const { return test_.Output(); }
  CKeyCodeOutEdit& TextBox() const { return *textBox_; }
  QWidget& Client() const { return *client_; }

  // The client area's picture: the grey fill, the heading and the raised "Quit" box.
  static void PaintClient(Canvas& canvas, int width, int height) { KeyCodeTestWindow::PaintClient(canvas, width, height); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Refresh();

  QWidget& keyboardView_;
  std::unique_ptr<KeyTranslation> translation_;
  const LockKeys& lockKeys_;
  ViewFont font_;
  KeyCodeTestWindow& test_;
  QWidget* client_ = nullptr;
  CKeyCodeOutEdit* textBox_ = nullptr;
  std::function<void(int, int)> clientClick_;
  std::function<void()> frameClick_;
};

}  // namespace zarvo
