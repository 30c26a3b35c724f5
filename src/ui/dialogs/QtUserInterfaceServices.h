#pragma once

#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <memory>
#include <string>
#include <string_view>

#include "UserInterfaceServices.h"

namespace zarvo {

// File paths and texts travel through the program as 8-bit byte strings: paths in the system's file name encoding;
// messages as UTF-8 when they are (a path inside), otherwise byte by byte as Latin-1.
QString FromBytes(std::string_view bytes);
std::string ToBytes(const QString& path);
QString MessageText(std::string_view bytes);

// The document's questions and messages as modal Qt dialogs over the main window. The Build* functions make the
// dialogs without running them, so their texts and options can be checked.
class QtUserInterfaceServices final : public UserInterfaceServices {
 public:
  void SetParentWindow(QWidget* parent) { parent_ = parent; }

  void ShowMessage(std::string_view text, MessageIcon icon, std::string_view caption) override;
  // The cause as the box's informative text, under the message.
  void ShowMessageWithCause(std::string_view text, std::string_view cause, MessageIcon icon,
                            std::string_view caption) override;
  QuestionAnswer AskYesNoCancel(std::string_view text, std::string_view caption) override;
  bool AskYesNo(std::string_view text, std::string_view caption) override;
  std::optional<std::string> AskOpenFileName(const FileDialogRequest& request) override;
  std::optional<std::string> AskSaveFileName(const FileDialogRequest& request) override;
  std::optional<std::string> AskTextTemplatePath(const TextTemplateDialogRequest& request) override;

  static std::unique_ptr<QMessageBox> BuildMessageBox(std::string_view text, MessageIcon icon,
                                                      std::string_view caption, QWidget* parent);
  static std::unique_ptr<QMessageBox> BuildQuestionBox(std::string_view text, std::string_view caption,
                                                       QWidget* parent);
  // Yes and No only, No by default: the question before something that loses data.
  static std::unique_ptr<QMessageBox> BuildYesNoBox(std::string_view text, std::string_view caption, QWidget* parent);
  static QuestionAnswer AnswerOf(int standardButton);
  static std::unique_ptr<QFileDialog> BuildFileDialog(const FileDialogRequest& request, bool save, QWidget* parent);

 private:
  QWidget* Owner() const;

  QPointer<QWidget> parent_;
};

}  // namespace zarvo
