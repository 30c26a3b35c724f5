/*
 * Serves the program's message, question and file name requests with Qt dialogs, and converts the
 * byte strings the core uses to and from QString. Each Show or Ask method builds its dialog
 * through a static Build function, runs it with exec and turns the result back into the core's
 * terms. Message boxes stand over Owner(): the active modal dialog, else the window given to
 * SetParentWindow. File dialogs stand over that window. Each built dialog is owned by the calling
 * method and destroyed when it returns.
 */
#include "dialogs/QtUserInterfaceServices.h"

#include <QApplication>
#include <QFile>
#include <QFileSystemModel>
#include <QStringDecoder>

#include "dialogs/CTextFileNamePath.h"

namespace zarvo {

// Decodes with Qt's file name encoding. ToBytes encodes with the same one.
QString FromBytes(std::string_view bytes) {
  return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string ToBytes(const QString& path) {
  const QByteArray encoded = QFile::encodeName(path);
  return std::string(encoded.constData(), static_cast<std::size_t>(encoded.size()));
}

QString MessageText(std::string_view bytes) {
  // Paths inside messages come in the file name encoding (UTF-8 here); any other byte string shows byte by byte.
  const QByteArray raw(bytes.data(), static_cast<qsizetype>(bytes.size()));
  // Stateless, so each call decodes the whole string on its own. hasError then tells whether any
  // sequence was not valid UTF-8. For example, a lone byte 0xE9 is not valid UTF-8, so the whole
  // string is shown as Latin-1, where that byte is é.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString decoded = utf8(raw);
  if (!utf8.hasError()) return decoded;
  return QString::fromLatin1(raw);
}

namespace {

// None, and any value the switch does not list, gets no icon.
QMessageBox::Icon BoxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Exclamation:
      return QMessageBox::Warning;
    case MessageIcon::Stop:
      return QMessageBox::Critical;
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

// Cancel and an empty selection both give no name. Otherwise the result is the first selected
// file, as bytes in the file name encoding.
std::optional<std::string> RunFileDialog(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return ToBytes(files.front());
}

}  // namespace

std::unique_ptr<QMessageBox> QtUserInterfaceServices::BuildMessageBox(std::string_view text, MessageIcon icon,
                                                                      std::string_view caption, QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(BoxIcon(icon), MessageText(caption), MessageText(text), QMessageBox::Ok,
                                           parent);
  // Messages are plain texts, some with angle brackets around a path.
  box->setTextFormat(Qt::PlainText);
  return box;
}

std::unique_ptr<QMessageBox> QtUserInterfaceServices::BuildQuestionBox(std::string_view text,
                                                                       std::string_view caption, QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::Question, MessageText(caption), MessageText(text),
                                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
  box->setTextFormat(Qt::PlainText);
  // Enter answers Yes. Escape or the close button answers Cancel, which AnswerOf also maps to
  // Cancel.
  box->setDefaultButton(QMessageBox::Yes);
  box->setEscapeButton(QMessageBox::Cancel);
  return box;
}

std::unique_ptr<QMessageBox> QtUserInterfaceServices::BuildYesNoBox(std::string_view text, std::string_view caption,
                                                                    QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, MessageText(caption), MessageText(text),
                                           QMessageBox::Yes | QMessageBox::No, parent);
  box->setTextFormat(Qt::PlainText);
  box->setDefaultButton(QMessageBox::No);
  box->setEscapeButton(QMessageBox::No);
  return box;
}

// exec of a QMessageBox returns the standard button that was pressed. Any value other than Yes or
// No maps to Cancel.
QuestionAnswer QtUserInterfaceServices::AnswerOf(int standardButton) {
  switch (standardButton) {
    case QMessageBox::Yes:
      return QuestionAnswer::Yes;
    case QMessageBox::No:
      return QuestionAnswer::No;
    default:
      return QuestionAnswer::Cancel;
  }
}

std::unique_ptr<QFileDialog> QtUserInterfaceServices::BuildFileDialog(const FileDialogRequest& request, bool save,
                                                                      QWidget* parent) {
  auto dialog = std::make_unique<QFileDialog>(parent);
  // Qt's own dialog is used, so its QFileSystemModel exists as a child and the name filter below
  // can be found and widened.
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  dialog->setWindowTitle(FromBytes(request.title));
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog->setNameFilter(FromBytes(request.filter));
  if (request.filter == kAllFilesFilter) {
    // Template files often have no extension, and "*.*" only matches names with a dot here; the entry promises
    // all files, so list all of them.
    if (auto* model = dialog->findChild<QFileSystemModel*>()) model->setNameFilters({QStringLiteral("*")});
  }
  // An empty start folder or proposed name leaves Qt's defaults in place.
  if (!request.startFolder.empty()) dialog->setDirectory(FromBytes(request.startFolder));
  if (!request.proposedName.empty()) dialog->selectFile(FromBytes(request.proposedName));
  return dialog;
}

// parent_ is a QPointer, so if the main window is destroyed it reads as null and the boxes open
// without a parent.
QWidget* QtUserInterfaceServices::Owner() const {
  // A message about a dialog's input stands over that dialog, not over the main window behind it.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return parent_;
}

void QtUserInterfaceServices::ShowMessage(std::string_view text, MessageIcon icon, std::string_view caption) {
  BuildMessageBox(text, icon, caption, Owner())->exec();
}

void QtUserInterfaceServices::ShowMessageWithCause(std::string_view text, std::string_view cause, MessageIcon icon,
                                                   std::string_view caption) {
  std::unique_ptr<QMessageBox> box = BuildMessageBox(text, icon, caption, Owner());
  // An empty cause leaves the message alone in the box. The cause is decoded as a file name with
  // FromBytes, unlike the message text, which goes through MessageText.
  if (!cause.empty()) box->setInformativeText(FromBytes(cause));
  box->exec();
}

QuestionAnswer QtUserInterfaceServices::AskYesNoCancel(std::string_view text, std::string_view caption) {
  return AnswerOf(BuildQuestionBox(text, caption, Owner())->exec());
}

bool QtUserInterfaceServices::AskYesNo(std::string_view text, std::string_view caption) {
  return BuildYesNoBox(text, caption, Owner())->exec() == QMessageBox::Yes;
}

std::optional<std::string> QtUserInterfaceServices::AskOpenFileName(const FileDialogRequest& request) {
  // File dialogs stand over the main window, never over the modal dialog that Owner() would pick.
  return RunFileDialog(*BuildFileDialog(request, false, parent_));
}

std::optional<std::string> QtUserInterfaceServices::AskSaveFileName(const FileDialogRequest& request) {
  return RunFileDialog(*BuildFileDialog(request, true, parent_));
}

std::optional<std::string> QtUserInterfaceServices::AskTextTemplatePath(const TextTemplateDialogRequest& request) {
  // ChosenPath is read only after the dialog has been accepted.
  CTextFileNamePath dialog(request, parent_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.ChosenPath();
}

}  // namespace zarvo
