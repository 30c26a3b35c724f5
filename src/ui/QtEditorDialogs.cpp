#include "QtEditorDialogs.h"

#include "CAboutDlg.h"
#include "CSelectKeyboard.h"

namespace zarvo {

bool QtEditorDialogs::ConfirmModelChange() {
  CSelectKeyboard dialog(parent_);
  return dialog.exec() != QDialog::Rejected;
}

void QtEditorDialogs::ShowAbout() {
  CAboutDlg dialog(parent_);
  dialog.exec();
}

}  // namespace zarvo
