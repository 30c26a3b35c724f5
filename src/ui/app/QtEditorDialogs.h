#pragma once

#include <QPointer>
#include <QWidget>

#include "dialogs/EditorDialogs.h"

namespace zarvo {

class UserInterfaceServices;

// The editor's own dialogs as modal Qt dialogs over the main window.
class QtEditorDialogs final : public EditorDialogs {
 public:
  void SetParentWindow(QWidget* parent) { parent_ = parent; }
  // Where the dialogs' own messages go (the reader's field checks, the ASCII code's range messages): the editor's
  // one message service, so a transcript sees them as it sees every other message. Without one they are shown
  // straight over the dialog.
  void SetMessageServices(UserInterfaceServices* services) { messages_ = services; }

  bool ConfirmModelChange() override;
  void ShowAbout() override;
  void ShowKeyWordTable() override;
  std::optional<int> SelectPort(int preselected) override;

  // Scripts and screenshot runs answer the port question in advance (0 PS/2, 1 USB); it is then not shown.
  void AnswerPortQuestion(int choice) { portAnswer_ = choice; }

  std::optional<int> AskDelayTime() override;
  std::optional<int> AskShiftLevel() override;
  std::optional<int> AskAsciiCode() override;
  std::optional<std::string> AskScanCode() override;
  bool EditKeyboardProperties(KeyboardSettings& values) override;
  bool EditReaderProperties(ReaderSettings& values) override;

 private:
  QPointer<QWidget> parent_;
  UserInterfaceServices* messages_ = nullptr;
  std::optional<int> portAnswer_;
};

}  // namespace zarvo
