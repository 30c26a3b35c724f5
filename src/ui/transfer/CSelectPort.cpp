#include "transfer/CSelectPort.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace zarvo {

CSelectPort::CSelectPort(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromLatin1(kCaption));
  setModal(true);

  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QString::fromLatin1(kLabel), this), 0, 0);
  list_ = new QComboBox(this);
  list_->setObjectName(QString::number(kListId));
  list_->addItem(QStringLiteral("PS/2"));
  list_->addItem(QStringLiteral("USB"));
  list_->setCurrentIndex(-1);
  layout->addWidget(list_, 0, 1);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  ok_->setDefault(true);
  layout->addWidget(ok_, 0, 2);
  layout->addWidget(cancel_, 1, 2);

  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // The arrow keys step through the choices while the list has the focus, so it gets it first.
  list_->setFocus();
  setFixedSize(sizeHint());
}

int CSelectPort::Choice() const { return list_->currentIndex(); }

void CSelectPort::SetChoice(int index) { list_->setCurrentIndex(index); }

}  // namespace zarvo
