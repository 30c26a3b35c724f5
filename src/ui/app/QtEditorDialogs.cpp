/*
 * Shows the editor's dialogs modally over the main window. Each method builds its dialog on the
 * stack with parent_ as its parent, runs it with exec, and gives back the dialog's value only when
 * it was accepted, otherwise nullopt or false.
 */
#include "app/QtEditorDialogs.h"

#include "dialogs/CAboutDlg.h"
#include "dialogs/CKeyWordTable.h"
#include "dialogs/CSelectKeyboard.h"
#include "dialogs/NumberDialog.h"
#include "dialogs/QtUserInterfaceServices.h"
#include "settings/CMREdit.h"
#include "settings/CProperty.h"
#include "transfer/CSelectPort.h"
#include "typing/CInputASCIICode.h"
#include "typing/CInputSCanCode.h"
#include "view/ToolbarIcons.h"

namespace zarvo {

bool QtEditorDialogs::ConfirmModelChange() {
  CSelectKeyboard dialog(parent_);
  // Any result other than Rejected counts as a yes.
  return dialog.exec() != QDialog::Rejected;
}

void QtEditorDialogs::ShowAbout() {
  CAboutDlg dialog(ProgramIcon(), parent_);
  dialog.exec();
}

void QtEditorDialogs::ShowKeyWordTable() {
  CKeyWordTable dialog(parent_);
  dialog.exec();
}

std::optional<int> QtEditorDialogs::SelectPort(int preselected) {
  // A preset answer is returned every time, without showing the dialog or using the preselected
  // port.
  if (portAnswer_) return portAnswer_;
  CSelectPort dialog(parent_);
  dialog.SetChoice(preselected);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Choice();
}

std::optional<int> QtEditorDialogs::AskDelayTime() {
  CDelayTime dialog(parent_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Value();
}

std::optional<int> QtEditorDialogs::AskShiftLevel() {
  CShiftLevel dialog(parent_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Value();
}

std::optional<int> QtEditorDialogs::AskAsciiCode() {
  std::function<void(const QString&)> showMessage;
  // Without message services the dialog is given an empty function.
  if (messages_ != nullptr) {
    showMessage = [this](const QString& text) { messages_->Warn(text.toLatin1().toStdString()); };
  }
  CInputASCIICode dialog(parent_, std::move(showMessage));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Code();
}

std::optional<std::string> QtEditorDialogs::AskScanCode() {
  CInputSCanCode dialog(parent_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Word();
}

bool QtEditorDialogs::EditKeyboardProperties(KeyboardSettings& values) {
  CProperty dialog(values, parent_);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The caller's values change only after the dialog is accepted.
  values = dialog.Values();
  return true;
}

bool QtEditorDialogs::EditReaderProperties(ReaderSettings& values) {
  // This fallback service lives until the dialog closes; it gets the dialog as its parent after
  // the dialog is built, so its messages appear over the dialog.
  QtUserInterfaceServices ownMessages;
  CMREdit dialog(values, messages_ != nullptr ? *messages_ : ownMessages, parent_);
  ownMessages.SetParentWindow(&dialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  values = dialog.Values();
  return true;
}

}  // namespace zarvo
