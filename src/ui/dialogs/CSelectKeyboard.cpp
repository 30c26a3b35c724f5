/*
 * Builds the modal confirmation box: two text lines stacked above a Yes and No pair. Yes accepts
 * and No rejects, so the result of exec() tells the caller which was chosen. Yes is the default,
 * so Enter confirms.
 */
#include "dialogs/CSelectKeyboard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/DialogFont.h"

namespace zarvo {

CSelectKeyboard::CSelectKeyboard(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromLatin1(kCaption));
  setModal(true);
  setFont(DialogFont());

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QString::fromLatin1(kFirstLine), this));
  layout->addWidget(new QLabel(QString::fromLatin1(kSecondLine), this));

  auto* buttons = new QHBoxLayout;
  // The stretches on both sides keep the buttons centred under the text.
  buttons->addStretch();
  yes_ = new QPushButton(QStringLiteral("Yes"), this);
  no_ = new QPushButton(QStringLiteral("No"), this);
  yes_->setDefault(true);
  buttons->addWidget(yes_);
  buttons->addWidget(no_);
  buttons->addStretch();
  layout->addLayout(buttons);

  connect(yes_, &QPushButton::clicked, this, &QDialog::accept);
  connect(no_, &QPushButton::clicked, this, &QDialog::reject);
  // This runs last so the fixed size covers every widget and label.
  setFixedSize(sizeHint());
}

}  // namespace zarvo
