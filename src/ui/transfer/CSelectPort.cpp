#include "transfer/CSelectPort.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "dialogs/DialogFont.h"

namespace zarvo {

CSelectPort::CSelectPort(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromLatin1(kCaption));
  setModal(true);
  setFont(DialogFont());
  const QtDialogUnits units(font());

  // Laid out in dialog units: the label and the list on one line, OK and Cancel stacked at the right.
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setGeometry(units.Rect(146, 7, 50, 14));
  ok_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setGeometry(units.Rect(146, 22, 50, 14));
  auto* label = new QLabel(QString::fromLatin1(kLabel), this);
  label->setGeometry(units.Rect(9, 9, 36, 8));
  list_ = new QComboBox(this);
  list_->setObjectName(QString::number(kListId));
  list_->addItem(QStringLiteral("PS/2"));
  list_->addItem(QStringLiteral("USB"));
  list_->setCurrentIndex(-1);
  // The resource's 52 units of height include the dropped-down list; closed, the list is one line high.
  list_->setGeometry(units.X(48), units.Y(7), units.X(64), list_->sizeHint().height());

  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // The arrow keys step through the choices while the list has the focus, so it gets it first.
  list_->setFocus();
  setFixedSize(units.Size(203, 46));
}

int CSelectPort::Choice() const { return list_->currentIndex(); }

void CSelectPort::SetChoice(int index) { list_->setCurrentIndex(index); }

}  // namespace zarvo
