/*
 * Builds the modal About box as one grid row: the program icon shown at 32 pixels, the version
 * line, and an OK button that is the default and accepts the dialog. setFixedSize(sizeHint()) runs
 * last, after every widget is added, so the box is fixed at the size its layout needs.
 */
#include "dialogs/CAboutDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "dialogs/DialogFont.h"

namespace zarvo {

CAboutDlg::CAboutDlg(const QIcon& programIcon, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromLatin1(kCaption));
  setModal(true);
  setFont(DialogFont());

  auto* layout = new QGridLayout(this);
  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("programIcon"));
  icon->setPixmap(programIcon.pixmap(32, 32));
  layout->addWidget(icon, 0, 0, Qt::AlignTop);
  layout->addWidget(new QLabel(QString::fromLatin1(kVersionLine), this), 0, 1, Qt::AlignVCenter);

  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setDefault(true);
  layout->addWidget(ok_, 0, 2, Qt::AlignTop);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  setFixedSize(sizeHint());
}

}  // namespace zarvo
