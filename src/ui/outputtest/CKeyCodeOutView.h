#pragma once
// The keyboard output test: a window over the keyboard view that writes down every key the editor receives, so a
// technician can press the keys of a programmed keyboard and read what it really sends.
#include <QWidget>
#include <functional>
#include <memory>

#include "commands/CommandRouting.h"
#include "input/LockKeys.h"
#include "outputtest/KeyCodeOutput.h"
#include "view/Canvas.h"
#include "view/ViewFont.h"

namespace zarvo {

class CKeyCodeOutEdit;
class KeyTranslation;
class LockKeys;

class CKeyCodeOutView final : public QWidget, public CommandTarget {
  Q_OBJECT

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
  bool IsActive() const { return active_; }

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

  const KeyCodeOutput& Output() const { return output_; }
  CKeyCodeOutEdit& TextBox() const { return *textBox_; }
  QWidget& Client() const { return *client_; }

  // The client area's picture: the grey fill, the heading and the raised "Quit" box.
  static void PaintClient(Canvas& canvas, int width, int height);

  // The window has no commands of its own; while it is the active view the keyboard view's commands show disabled.
  bool OnCommand(CommandId) override { return false; }
  std::optional<CommandState> OnUpdateCommand(CommandId) const override { return std::nullopt; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Dispatch(const KeyMessage& key, const LockKeyState& locks);
  void Refresh();

  QWidget& keyboardView_;
  std::unique_ptr<KeyTranslation> translation_;
  const LockKeys& lockKeys_;
  ViewFont font_;
  KeyCodeOutput output_;
  QWidget* client_ = nullptr;
  CKeyCodeOutEdit* textBox_ = nullptr;
  CommandTarget* keyboardViewTarget_ = nullptr;
  std::function<void(CommandTarget*)> activationListener_;
  bool active_ = false;
};

}  // namespace zarvo
