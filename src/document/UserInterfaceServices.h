#pragma once
// Every question the document asks and every message it shows goes through this one interface, so the whole
// template lifecycle runs headless in tests. The editor implements it with Qt dialogs; tests use
// ScriptedUserInterface (src/document/testing).
#include <optional>
#include <string>
#include <string_view>

#include "ImageAssembly.h"

namespace zarvo {

// The caption of every message box of the editor.
inline constexpr std::string_view kEditorCaption = "Zarvo";

enum class MessageIcon { None, Exclamation, Stop, Information };

// Answer of a Yes / No / Cancel question; closing the question box counts as Cancel.
enum class QuestionAnswer { Yes, No, Cancel };

// Open and save dialogs for template files. Template files have no fixed extension, so all files are listed.
inline constexpr std::string_view kAllFilesFilter = "All Files (*.*)";
inline constexpr std::string_view kOpenDialogTitle = "Open";
inline constexpr std::string_view kSaveAsDialogTitle = "Save As";

struct FileDialogRequest {
  std::string title;
  std::string filter{kAllFilesFilter};
  std::string startFolder;   // folder the dialog opens in; empty = the dialog's own choice
  std::string proposedName;  // file name filled in at the start (save dialog); may be empty
};

// `CTextFileNamePath`: the dialog of Import Text Data and Export Text Data. It is an "open"-style dialog in both
// directions (the chosen file need not exist, the read-only box is hidden); only its OK button text differs.
enum class TextTemplateDirection { Import = 0, Export = 1 };

inline constexpr std::string_view kTextTemplateDialogTitle = "Text File Template Import/Export";
inline constexpr std::string_view kTextTemplateInitialName = "*.txt";
inline constexpr std::string_view kTextTemplateFilter = "Text file template(*.txt)";
inline constexpr std::string_view kImportButtonText = "Import";
inline constexpr std::string_view kExportButtonText = "Export";

struct TextTemplateDialogRequest {
  TextTemplateDirection direction = TextTemplateDirection::Import;
  std::string title{kTextTemplateDialogTitle};
  std::string initialFileName{kTextTemplateInitialName};
  std::string filter{kTextTemplateFilter};
  std::string okButtonText{kImportButtonText};  // "Import" or "Export"
  std::string startFolder;                      // empty = the dialog's own choice
  // Export only: the template's own name with the text extension, for a front end whose dialog takes a name and
  // cannot show the pattern above.
  std::string proposedName;
};

TextTemplateDialogRequest MakeTextTemplateDialogRequest(TextTemplateDirection direction, std::string startFolder = {});

class UserInterfaceServices {
 public:
  virtual ~UserInterfaceServices() = default;

  // A modal message box with an OK button.
  virtual void ShowMessage(std::string_view text, MessageIcon icon, std::string_view caption) = 0;
  // A modal question with Yes, No and Cancel buttons (the save-changes prompt).
  virtual QuestionAnswer AskYesNoCancel(std::string_view text, std::string_view caption) = 0;
  // A modal question with Yes and No buttons only (going on would lose data): true for Yes. Closing it is No.
  // Without a box of its own an implementation asks the Yes / No / Cancel question, Cancel counting as No.
  virtual bool AskYesNo(std::string_view text, std::string_view caption) {
    return AskYesNoCancel(text, caption) == QuestionAnswer::Yes;
  }
  // Full path of the chosen file; nullopt when the user cancels.
  virtual std::optional<std::string> AskOpenFileName(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> AskSaveFileName(const FileDialogRequest& request) = 0;
  // `CTextFileNamePath`: full path (chosen folder and file name); nullopt when the user cancels.
  virtual std::optional<std::string> AskTextTemplatePath(const TextTemplateDialogRequest& request) = 0;

  // A message followed by why it happened and what to do (the keyboard link's causes): the message itself stays as
  // it always was, and the cause comes after it (Qt's informative text, a second paragraph on the page). Without a
  // place of its own for it, an implementation shows both in one box, the cause after a blank line.
  virtual void ShowMessageWithCause(std::string_view text, std::string_view cause, MessageIcon icon,
                                    std::string_view caption) {
    if (cause.empty()) {
      ShowMessage(text, icon, caption);
      return;
    }
    ShowMessage(std::string(text) + "\n\n" + std::string(cause), icon, caption);
  }

  // The editor's usual failure report: exclamation icon, caption "Zarvo".
  void Warn(std::string_view text) { ShowMessage(text, MessageIcon::Exclamation, kEditorCaption); }
  void WarnWithCause(std::string_view text, std::string_view cause) {
    ShowMessageWithCause(text, cause, MessageIcon::Exclamation, kEditorCaption);
  }
};

// Lets the model's checks (CheckImage, CheckKeyTexts) report through the editor's message boxes.
class MessageBoxReporter final : public MessageReporter {
 public:
  explicit MessageBoxReporter(UserInterfaceServices& ui) : ui_(ui) {}
  void Report(std::string_view message) override { ui_.Warn(message); }

 private:
  UserInterfaceServices& ui_;
};

}  // namespace zarvo
