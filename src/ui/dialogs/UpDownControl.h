#pragma once
// A number edit with an up/down control on its right edge, by the rules of dialogs/UpDownPosition.h.
#include <QWidget>
#include <optional>
#include <string>

#include "dialogs/UpDownPosition.h"

class QLineEdit;
class QToolButton;

namespace zarvo {

class UpDownControl : public QWidget {
  Q_OBJECT

 public:
  UpDownControl(QLineEdit* buddy, int minimum, int maximum, int position, QWidget* parent);

  // The value the dialog takes: the edit's number when it is valid, else the last valid position.
  int Position() const;
  void StepBy(int steps);

  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::string EditText() const;

  QLineEdit* buddy_;
  QToolButton* up_;
  QToolButton* down_;
  mutable UpDownPosition position_;
};

}  // namespace zarvo
