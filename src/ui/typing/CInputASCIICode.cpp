/*
 * A modal dialog that asks for a character by its decimal code. The edit starts with the initial
 * code, and OK goes through the overridden accept, which parses the text. A refused number shows
 * the parser's message and keeps the dialog open. Only a parsed number is stored and then read
 * back through Code().
 */
#include "typing/CInputASCIICode.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

#include "UserInterfaceServices.h"
#include "dialogs/DialogFont.h"
#include "dialogs/FrameTexts.h"

namespace zarvo {

CInputASCIICode::CInputASCIICode(QWidget* parent, std::function<void(const QString&)> showMessage)
    : QDialog(parent), showMessage_(std::move(showMessage)) {
  setWindowTitle(QString::fromLatin1(kCaption));
  setModal(true);
  setFont(DialogFont());
  const QtDialogUnits units(font());

  auto* label = new QLabel(
      QString::fromLatin1(texts::kAsciiCodeLabel.data(), static_cast<qsizetype>(texts::kAsciiCodeLabel.size())), this);
  label->move(units.X(7), units.Y(9));
  label->adjustSize();
  edit_ = new QLineEdit(QString::number(kInitialCode), this);
  edit_->setObjectName(QStringLiteral("edit%1").arg(kEditId));
  edit_->setGeometry(units.Rect(47, 7, 25, 12));
  auto* range = new QLabel(
      QString::fromLatin1(texts::kAsciiCodeRange.data(), static_cast<qsizetype>(texts::kAsciiCodeRange.size())), this);
  range->move(units.X(75), units.Y(9));
  range->adjustSize();
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setGeometry(units.Rect(129, 7, 50, 14));
  ok_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setGeometry(units.Rect(129, 21, 50, 14));

  // With no message callback given, a warning box with the editor's caption is used, parented to
  // the dialog so it appears over it.
  if (!showMessage_) {
    showMessage_ = [this](const QString& text) {
      QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kEditorCaption.data(),
                                                                static_cast<qsizetype>(kEditorCaption.size())),
                      text, QMessageBox::Ok, this);
      box.exec();
    };
  }
  // OK calls this class's accept, not QDialog's, so the text is parsed before the dialog closes;
  // Cancel goes straight to reject and leaves code_ unchanged.
  connect(ok_, &QPushButton::clicked, this, &CInputASCIICode::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(units.Size(186, 42));
}

void CInputASCIICode::accept() {
  // The text is taken as Latin-1; the parser returns either the code or the message to show.
  const std::variant<int, std::string> parsed = ParseAsciiCode(edit_->text().toLatin1().toStdString());
  if (const std::string* message = std::get_if<std::string>(&parsed)) {
    showMessage_(QString::fromStdString(*message));
    // The dialog stays open with the refused number selected, ready to be typed over.
    edit_->setFocus();
    edit_->selectAll();
    return;
  }
  code_ = std::get<int>(parsed);
  QDialog::accept();
}

// Each time the dialog appears, the edit gets the focus with its text selected, so the first
// keystroke replaces the initial code.
void CInputASCIICode::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  edit_->setFocus();
  edit_->selectAll();
}

}  // namespace zarvo
