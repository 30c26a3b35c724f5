#pragma once
// The keyboard output test's Qt window (outputtest/KeyCodeTestWindow.h decides what it shows): a window over the
// keyboard view that writes down every key the editor receives.
#include <QWidget>
#include <functional>
#include <memory>

#include "commands/CommandRouting.h"
#include "input/LockKeys.h"
#include "outputtest/KeyCodeOutput.h"
#include "outputtest/KeyCodeTestWindow.h"
#include "view/Canvas.h"
#include "view/ViewFont.h"

namespace zarvo {

class CKeyCodeOutEdit;
class KeyTranslation;
class LockKeys;

class CKeyCodeOutView final : public QWidget, public CommandTarget {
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

  // Made hidden; `keyboardView` is the view the test runs over and hands the input back to when it ends. Keys that
  // reach the window itself are read with `translation`, the running platform's unless a test gives another.
  CKeyCodeOutView(QWidget& keyboardView, const LockKeys& lockKeys, std::unique_ptr<KeyTranslation> translation = {});
  ~CKeyCodeOutView() override;

  // Told which view becomes active: this window when it is clicked, the keyboard view when the test ends.
  void SetActivationListener(std::function<void(CommandTarget*)> listener);
  // The keyboard view's command target, handed to the activation listener when the test ends.
  void SetKeyboardViewTarget(CommandTarget* target) { keyboardViewTarget_ = target; }

  // Command 32797: empties the text and shows the window.
  void Start();
  bool IsActive() const { return test_.IsActive(); }

  // A key message that reached the keyboard view: while the test runs it is written down and goes no further (the
  // selected key is not edited), so true; otherwise false and the view types it as usual.
  // `locks` is the lock keys' state as it stood at that key.
  bool OnKeyboardViewKey(const KeyMessage& key, const LockKeyState& locks);
  // Key messages from the keyboard view, the window or its text box while the test runs; without a state of the
  // key's own, Caps Lock is read as it is now.
  void OnTestKeyDown(const KeyMessage& key);
  void OnTestKeyDown(const KeyMessage& key, const LockKeyState& locks);
  void OnTestKeyUp(const KeyMessage& key);
  // A Qt key event reaching one of them; false when it has no PC key message.
  bool OnKeyEvent(const QKeyEvent& event);

  // A left click at a point of the client area: the "Quit" box ends the test, any click makes this the active view.
  void OnClientClick(int x, int y);

  const KeyCodeOutput& Output() const { return test_.Output(); }
  CKeyCodeOutEdit& TextBox() const { return *textBox_; }
  QWidget& Client() const { return *client_; }

  // The client area's picture: the grey fill, the heading and the raised "Quit" box.
  static void PaintClient(Canvas& canvas, int width, int height) { KeyCodeTestWindow::PaintClient(canvas, width, height); }

  // The window has no commands of its own; while it is the active view the keyboard view's commands show disabled.
  bool OnCommand(CommandId) override { return false; }
  std::optional<CommandState> OnUpdateCommand(CommandId) const override { return std::nullopt; }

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
  KeyCodeTestWindow test_;
  QWidget* client_ = nullptr;
  CKeyCodeOutEdit* textBox_ = nullptr;
  CommandTarget* keyboardViewTarget_ = nullptr;
  std::function<void(CommandTarget*)> activationListener_;
};

}  // namespace zarvo
