/*
 * Runs each of the editor's own dialogs modally over the parent window. Only a plain rejection
 * counts as refusing the model change.
 */
#include "QtEditorDialogs.h"

#include "CAboutDlg.h"
#include "CSelectKeyboard.h"
#include "CSelectPort.h"

namespace zarvo {

bool QtEditorDialogs::ConfirmModelChange() {
  CSelectKeyboard dialog(parent_);
  return dialog.exec() != QDialog::Rejected;
}

void QtEditorDialogs::ShowAbout() {
  CAboutDlg dialog(parent_);
  dialog.exec();
}

std::optional<int> QtEditorDialogs::SelectPort(int preselected) {
  // A stored answer is returned without opening the dialog.
  if (portAnswer_) return portAnswer_;
  CSelectPort dialog(parent_);
  dialog.SetChoice(preselected);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Choice();
}

}  // namespace zarvo
