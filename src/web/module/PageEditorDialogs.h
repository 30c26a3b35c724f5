#pragma once
// The editor's own dialogs as the page's HTML dialogs. The page draws them from the layouts and texts sent with
// each request; what OK may take is decided here, by the core's rules, as on the desktop.
#include "dialogs/EditorDialogs.h"

namespace zarvo {

class UserInterfaceServices;

class PageEditorDialogs final : public EditorDialogs {
 public:
  explicit PageEditorDialogs(UserInterfaceServices& services) : services_(services) {}

  bool ConfirmModelChange() override;
  void ShowKeyWordTable() override;
  void ShowAbout() override;
  std::optional<int> SelectPort(int preselected) override;
  std::optional<int> AskDelayTime() override;
  std::optional<int> AskShiftLevel() override;
  std::optional<int> AskAsciiCode() override;
  std::optional<std::string> AskScanCode() override;
  bool EditKeyboardProperties(KeyboardSettings& values) override;
  bool EditReaderProperties(ReaderSettings& values) override;

 private:
  UserInterfaceServices& services_;
};

}  // namespace zarvo
