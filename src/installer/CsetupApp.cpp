/*
 * Runs the installer by building its dialog over the given system.
 */
#include "CsetupApp.h"

#include "CsetupDlg.h"

namespace zarvo {

void CsetupApp::InitInstance() {
  CsetupDlg dialog(system_);
  dialog.DoModal();
}

}  // namespace zarvo
