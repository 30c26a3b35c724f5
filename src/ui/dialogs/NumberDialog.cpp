#include "dialogs/NumberDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "dialogs/DialogUnits.h"
#include "dialogs/UpDownControl.h"

namespace zarvo {
namespace {

constexpr NumberDialogLayout kDelayTimeLayout{CDelayTime::kCaption, 186, 49, 7, 24, "Time:", 21, 16,
                                              " x 0.1 second", 77, 17, 65, 110, 1, 100};
constexpr NumberDialogLayout kShiftLevelLayout{CShiftLevel::kCaption, 186, 42, 7, 21, "Level No:", 13, 16,
                                               "(1--9)", 76, 16, 70, 105, 1, 9};

// Width of the up/down control that takes the right end of the edit's rectangle.
constexpr int kUpDownWidth = 16;

}  // namespace

NumberDialog::NumberDialog(const NumberDialogLayout& layout, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromLatin1(layout.caption));
  setModal(true);
  setFont(DialogFont());
  const DialogUnits units(font());

  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setGeometry(units.Rect(129, layout.okY, 50, 14));
  ok_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setGeometry(units.Rect(129, layout.cancelY, 50, 14));
  for (auto [text, x, y] : {std::tuple{layout.label, layout.labelX, layout.labelY},
                            std::tuple{layout.rangeLabel, layout.rangeLabelX, layout.rangeLabelY}}) {
    auto* label = new QLabel(QString::fromLatin1(text), this);
    label->move(units.X(x), units.Y(y));
    label->adjustSize();
  }

  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("edit%1").arg(kEditId));
  edit_->setGeometry(layout.editLeft, kEditTop, layout.editRight - layout.editLeft - kUpDownWidth,
                     kEditBottom - kEditTop);
  upDown_ = new UpDownControl(edit_, layout.minimum, layout.maximum, 1, this);
  upDown_->setObjectName(QStringLiteral("updown%1").arg(kUpDownId));
  upDown_->setGeometry(layout.editRight - kUpDownWidth, kEditTop, kUpDownWidth, kEditBottom - kEditTop);

  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(units.Size(layout.width, layout.height));
}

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
