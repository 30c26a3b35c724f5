#pragma once

#include <optional>

namespace zarvo {

// The editor's own modal dialogs that are not questions of the document: behind this interface so the commands
// that open them run headless in tests.
class EditorDialogs {
 public:
  virtual ~EditorDialogs() = default;

  // `CSelectKeyboard`: selecting a model clears the template, so the user confirms first. True unless the user
  // answers "No" or closes the dialog.
  virtual bool ConfirmModelChange() = 0;

  // `CAboutDlg`, modal.
  virtual void ShowAbout() = 0;

  // `CSelectPort`, asked once at start-up with `preselected` (0 "PS/2", 1 "USB") chosen: the chosen index, or
  // nullopt when the user cancels.
  virtual std::optional<int> SelectPort(int preselected) = 0;
};

}  // namespace zarvo
