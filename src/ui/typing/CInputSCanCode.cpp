/*
 * A modal dialog for choosing a key word from an editable combo box that is filled with Words(),
 * with the initial word preselected. The user may also type a word that is not in the list. Word()
 * returns whatever text stands in the box.
 */
#include "typing/CInputSCanCode.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "dialogs/DialogFont.h"
#include "dialogs/FrameTexts.h"

namespace zarvo {

CInputSCanCode::CInputSCanCode(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromLatin1(kCaption));
  setModal(true);
  setFont(DialogFont());
  const QtDialogUnits units(font());

  auto* label = new QLabel(
      QString::fromLatin1(texts::kScanCodeLabel.data(), static_cast<qsizetype>(texts::kScanCodeLabel.size())), this);
  label->move(units.X(7), units.Y(10));
  label->adjustSize();
  combo_ = new QComboBox(this);
  combo_->setObjectName(QStringLiteral("combo%1").arg(kComboId));
  combo_->setEditable(true);
  // NoInsert keeps typed text out of the list, so the list holds only the fixed words.
  combo_->setInsertPolicy(QComboBox::NoInsert);
  // Text is taken as typed: a completion would change its case ("[pad4" to "[PAD4]") and swallow the first Enter,
  // which must press OK.
  combo_->setCompleter(nullptr);
  for (std::string_view word : Words()) {
    combo_->addItem(QString::fromLatin1(word.data(), static_cast<qsizetype>(word.size())));
  }
  // The list part is 119 units high; the closed box is as high as its edit field.
  combo_->setGeometry(units.X(7), units.Y(23), units.X(87), combo_->sizeHint().height());
  // The number of visible rows is the list's pixel height minus the closed box's height, divided
  // by one line's height; both divisors are kept at least 1. For example, 200 px minus 20 px,
  // divided by 15 px, gives 12 rows.
  combo_->setMaxVisibleItems(std::max(1, (units.Y(119) - combo_->sizeHint().height()) /
                                             std::max(1, combo_->fontMetrics().height())));
  // If the initial word is missing, findText gives -1 and no item is selected.
  combo_->setCurrentIndex(combo_->findText(QString::fromLatin1(kInitialWord.data(),
                                                               static_cast<qsizetype>(kInitialWord.size()))));
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setGeometry(units.Rect(103, 7, 50, 14));
  ok_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setGeometry(units.Rect(103, 22, 50, 14));

  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(units.Size(160, 42));
}

std::string CInputSCanCode::Word() const { return combo_->currentText().toLatin1().toStdString(); }

void CInputSCanCode::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  combo_->setFocus();
  // The combo is editable, so its line edit holds the text, and selecting it lets typing replace
  // the preselected word.
  if (combo_->lineEdit() != nullptr) combo_->lineEdit()->selectAll();
}

}  // namespace zarvo
