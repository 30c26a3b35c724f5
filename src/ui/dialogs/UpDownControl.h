#pragma once
// A number edit with an up/down control on its right edge. The control keeps a position within its range; the
// arrows and the Up and Down keys step it and write it into the edit, stopping at the ends. What the user types
// counts only when it is a number within the range: anything else leaves the last valid position.
#include <QWidget>
#include <optional>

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
  std::optional<int> EditValue() const;

  QLineEdit* buddy_;
  QToolButton* up_;
  QToolButton* down_;
  int minimum_;
  int maximum_;
  mutable int position_;
};

}  // namespace zarvo
