#pragma once
// The common shape of the delay and shift level dialogs: two labels, a number edit with an up/down control made
// at creation in pixels, OK and Cancel.
#include <QDialog>

#include "dialogs/ValueDialogs.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zarvo {

class UpDownControl;

class NumberDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kEditId = numberdialog::kEditId;
  static constexpr int kUpDownId = numberdialog::kUpDownId;
  static constexpr int kEditTop = numberdialog::kEditTop;  // pixels
  static constexpr int kEditBottom = numberdialog::kEditBottom;

  // The value the command inserts: the up/down control's position when the dialog closes.
  int Value() const;

  QLineEdit* Edit() const { return edit_; }
  UpDownControl* UpDown() const { return upDown_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

 protected:
  NumberDialog(const NumberDialogLayout& layout, QWidget* parent);
  void showEvent(QShowEvent* event) override;

 private:
  QLineEdit* edit_;
  UpDownControl* upDown_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

// `CDelayTime`: the delay of a [Delay n] word in tenths of a second, 1..100, starting at 1.
class CDelayTime final : public NumberDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = kDelayTimeLayout.caption;
  explicit CDelayTime(QWidget* parent = nullptr);
};

// `CShiftLevel`: the level of a [ShiftLevel n] word, 1..9, starting at 1.
class CShiftLevel final : public NumberDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = kShiftLevelLayout.caption;
  explicit CShiftLevel(QWidget* parent = nullptr);
};

}  // namespace zarvo
