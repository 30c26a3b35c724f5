#include "PageUserInterfaceServices.h"

#include "PageBridge.h"
#include "PagePickedFiles.h"

namespace zarvo {
namespace {

std::string_view IconName(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Exclamation:
      return "exclamation";
    case MessageIcon::Stop:
      return "stop";
    case MessageIcon::Information:
      return "information";
    case MessageIcon::None:
      break;
  }
  return "none";
}

std::optional<std::string> PathOf(const nlohmann::json& answer) {
  if (!answer.is_object() || !answer.contains("path") || !answer["path"].is_string()) return std::nullopt;
  std::string path = answer["path"].get<std::string>();
  page::ReceivePickedFile(path);
  return path;
}

}  // namespace

void PageUserInterfaceServices::ShowMessage(std::string_view text, MessageIcon icon, std::string_view caption) {
  page::Ask("message", {{"text", page::Latin1ToUtf8(text)},
                        {"icon", IconName(icon)},
                        {"caption", page::Latin1ToUtf8(caption)}});
}

QuestionAnswer PageUserInterfaceServices::AskYesNoCancel(std::string_view text, std::string_view caption) {
  const nlohmann::json answer =
      page::Ask("question", {{"text", page::Latin1ToUtf8(text)}, {"caption", page::Latin1ToUtf8(caption)},
                             {"buttons", {"Yes", "No", "Cancel"}}});
  if (answer == "Yes") return QuestionAnswer::Yes;
  if (answer == "No") return QuestionAnswer::No;
  return QuestionAnswer::Cancel;
}

bool PageUserInterfaceServices::AskYesNo(std::string_view text, std::string_view caption) {
  const nlohmann::json answer = page::Ask(
      "question", {{"text", page::Latin1ToUtf8(text)}, {"caption", page::Latin1ToUtf8(caption)},
                   {"buttons", {"Yes", "No"}}});
  return answer == "Yes";
}

std::optional<std::string> PageUserInterfaceServices::AskOpenFileName(const FileDialogRequest& request) {
  return PathOf(page::Ask("open", {{"title", page::Latin1ToUtf8(request.title)}, {"accept", ""}}));
}

std::optional<std::string> PageUserInterfaceServices::AskSaveFileName(const FileDialogRequest& request) {
  return PathOf(page::Ask("save", {{"title", page::Latin1ToUtf8(request.title)},
                                   {"proposedName", page::Latin1ToUtf8(request.proposedName)},
                                   {"accept", ""}}));
}

std::optional<std::string> PageUserInterfaceServices::AskTextTemplatePath(const TextTemplateDialogRequest& request) {
  const nlohmann::json details{{"title", page::Latin1ToUtf8(request.title)},
                               {"proposedName", ""},
                               {"okButtonText", page::Latin1ToUtf8(request.okButtonText)},
                               {"accept", ".txt"}};
  return PathOf(page::Ask(request.direction == TextTemplateDirection::Import ? "open" : "save", details));
}

}  // namespace zarvo
