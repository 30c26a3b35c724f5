#pragma once
// The document's questions and messages as the page's HTML dialogs, and its file dialogs as the browser's file
// pickers: a picked file is copied into the module's file system (/files) before the document reads it, and a file
// saved there is handed to the page's picked destination afterwards (PageFiles in the page).
#include "UserInterfaceServices.h"

namespace zarvo {

class PageUserInterfaceServices final : public UserInterfaceServices {
 public:
  void ShowMessage(std::string_view text, MessageIcon icon, std::string_view caption) override;
  QuestionAnswer AskYesNoCancel(std::string_view text, std::string_view caption) override;
  bool AskYesNo(std::string_view text, std::string_view caption) override;
  std::optional<std::string> AskOpenFileName(const FileDialogRequest& request) override;
  std::optional<std::string> AskSaveFileName(const FileDialogRequest& request) override;
  std::optional<std::string> AskTextTemplatePath(const TextTemplateDialogRequest& request) override;
};

}  // namespace zarvo
