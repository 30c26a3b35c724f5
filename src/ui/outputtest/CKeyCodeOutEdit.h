#pragma once
// The output test's text box: read-only, so a user can scroll and select what the keyboard sent but not change it.
#include <QPlainTextEdit>

namespace zarvo {

class CKeyCodeOutView;

class CKeyCodeOutEdit final : public QPlainTextEdit {
  Q_OBJECT

 public:
  static constexpr int kControlId = 1091;

  CKeyCodeOutEdit(CKeyCodeOutView& window, QWidget* parent);

  // Shows the output text, scrolled so its end is in sight.
  void ShowText(const QString& text);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  CKeyCodeOutView& window_;
};

}  // namespace zarvo
