#pragma once
// The common shape of the delay and shift level dialogs: two labels, a number edit with an up/down control made
// at creation in pixels, OK and Cancel.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zarvo {

class UpDownControl;

// Positions in dialog units, except the edit's rectangle, which is in pixels.
struct NumberDialogLayout {
  const char* caption;
  int width;
  int height;
  int okY;
  int cancelY;
  const char* label;
  int labelX;
  int labelY;
  const char* rangeLabel;
  int rangeLabelX;
  int rangeLabelY;
  int editLeft;  // pixels
  int editRight;
  int minimum;
  int maximum;
};

class NumberDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kEditId = 113;
  static constexpr int kUpDownId = 114;
  static constexpr int kEditTop = 25;  // pixels
  static constexpr int kEditBottom = 45;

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
  static constexpr const char* kCaption = "Put Delay Time";
  explicit CDelayTime(QWidget* parent = nullptr);
};

// `CShiftLevel`: the level of a [ShiftLevel n] word, 1..9, starting at 1.
class CShiftLevel final : public NumberDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Put Shift Level Code";
  explicit CShiftLevel(QWidget* parent = nullptr);
};

}  // namespace zarvo
