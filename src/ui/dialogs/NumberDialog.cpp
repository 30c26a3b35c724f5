/*
 * Builds the fixed-size modal dialog that the delay and shift level dialogs share, and reads its
 * number back. The constructor places the buttons and labels in dialog units of the dialog font,
 * but places the edit and its up/down control at fixed pixel coordinates. UpDownControl keeps the
 * range and the edit's text, and Value asks it for the result once the dialog has closed.
 * CDelayTime and CShiftLevel differ only in the layout they pass in.
 */
#include "dialogs/NumberDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "dialogs/DialogFont.h"
#include "dialogs/UpDownControl.h"

namespace zarvo {

using numberdialog::kUpDownWidth;

NumberDialog::NumberDialog(const NumberDialogLayout& layout, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromLatin1(layout.caption));
  setModal(true);
  // The font must be set before the units are derived from it, so that the conversion matches the
  // text the dialog draws.
  setFont(DialogFont());
  const QtDialogUnits units(font());

  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setGeometry(units.Rect(numberdialog::kButtonX, layout.okY, 50, 14));
  ok_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setGeometry(units.Rect(numberdialog::kButtonX, layout.cancelY, 50, 14));
  for (auto [text, x, y] : {std::tuple{layout.label, layout.labelX, layout.labelY},
                            std::tuple{layout.rangeLabel, layout.rangeLabelX, layout.rangeLabelY}}) {
    auto* label = new QLabel(QString::fromLatin1(text), this);
    label->move(units.X(x), units.Y(y));
    label->adjustSize();
  }

  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("edit%1").arg(kEditId));
  // The up/down control takes kUpDownWidth pixels off the edit's right end, so the two together
  // span editLeft to editRight.
  edit_->setGeometry(layout.editLeft, kEditTop, layout.editRight - layout.editLeft - kUpDownWidth,
                     kEditBottom - kEditTop);
  // The control starts at kInitialValue and writes that number into the edit itself.
  upDown_ = new UpDownControl(edit_, layout.minimum, layout.maximum, numberdialog::kInitialValue, this);
  upDown_->setObjectName(QStringLiteral("updown%1").arg(kUpDownId));
  upDown_->setGeometry(layout.editRight - kUpDownWidth, kEditTop, kUpDownWidth, kEditBottom - kEditTop);

  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(units.Size(layout.width, layout.height));
}

// The edit is read through the up/down control, so a number typed but invalid gives the last valid
// position, not the text.
int NumberDialog::Value() const { return upDown_->Position(); }

void NumberDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Typing a number and Enter is the quickest way through: the number starts selected.
  edit_->setFocus();
  edit_->selectAll();
}

CDelayTime::CDelayTime(QWidget* parent) : NumberDialog(kDelayTimeLayout, parent) {}

CShiftLevel::CShiftLevel(QWidget* parent) : NumberDialog(kShiftLevelLayout, parent) {}

}  // namespace zarvo
