/*
 * Answers the document's messages, yes/no questions and file dialogs by asking the page through
 * page::Ask, converting every Latin-1 text to UTF-8 on the way. The file questions all pass their
 * answer through PathOf, which hands a picked path to page::ReceivePickedFile before returning it,
 * so the module has taken the file in (or made its folder) before the caller uses the path. Text
 * templates reuse the same open and save questions with a ".txt" filter and the caller's button
 * text.
 */
#include "PageUserInterfaceServices.h"

#include "PageBridge.h"
#include "PagePickedFiles.h"

namespace zarvo {
namespace {

// No answer gives nullopt and receives nothing; otherwise the file is received before the path is
// returned, because the caller reads or writes that path right after.
std::optional<std::string> PathOf(const std::optional<contract::PickedFile>& answer) {
  if (!answer) return std::nullopt;
  page::ReceivePickedFile(answer->path);
  return answer->path;
}

constexpr std::string_view kTemplateExtension = ".tpl";

}  // namespace

void PageUserInterfaceServices::ShowMessage(std::string_view text, MessageIcon icon, std::string_view caption) {
  page::Ask<contract::request::Message>({page::Latin1ToUtf8(text), icon, page::Latin1ToUtf8(caption)});
}

// An answer that is missing, with no button chosen, is taken as Cancel.
QuestionAnswer PageUserInterfaceServices::AskYesNoCancel(std::string_view text, std::string_view caption) {
  return page::Ask<contract::request::Question>({page::Latin1ToUtf8(text), page::Latin1ToUtf8(caption),
                                                 {QuestionAnswer::Yes, QuestionAnswer::No, QuestionAnswer::Cancel}})
      .value_or(QuestionAnswer::Cancel);
}

// Comparing the optional with Yes makes a missing answer count as No.
bool PageUserInterfaceServices::AskYesNo(std::string_view text, std::string_view caption) {
  return page::Ask<contract::request::Question>(
             {page::Latin1ToUtf8(text), page::Latin1ToUtf8(caption), {QuestionAnswer::Yes, QuestionAnswer::No}}) ==
         QuestionAnswer::Yes;
}

std::optional<std::string> PageUserInterfaceServices::AskOpenFileName(const FileDialogRequest& request) {
  // Only the title is filled in: no proposed name, no button text and an empty filter.
  return PathOf(page::Ask<contract::request::Open>({page::Latin1ToUtf8(request.title), {}, {}, ""}));
}

std::optional<std::string> PageUserInterfaceServices::AskSaveFileName(const FileDialogRequest& request) {
  // A browser's save picker and a download add no extension of their own, where the desktop's dialog shows the
  // template's kind: a name without one is proposed with the template extension.
  std::string proposed = request.proposedName;
  // For example "report" is proposed as "report.tpl", while "report.txt", "v1.2 keys" (any dot at
  // all) and an empty name stay as they are.
  if (!proposed.empty() && proposed.find('.') == std::string::npos) proposed += kTemplateExtension;
  return PathOf(page::Ask<contract::request::Save>(
      {page::Latin1ToUtf8(request.title), page::Latin1ToUtf8(proposed), {}, ""}));
}

std::optional<std::string> PageUserInterfaceServices::AskTextTemplatePath(const TextTemplateDialogRequest& request) {
  const contract::FileQuestion details{page::Latin1ToUtf8(request.title), page::Latin1ToUtf8(request.proposedName),
                                       page::Latin1ToUtf8(request.okButtonText), ".txt"};
  // Import asks for an existing file to open, export for a name to save under; both answers go
  // through PathOf.
  return PathOf(request.direction == TextTemplateDirection::Import ? page::Ask<contract::request::Open>(details)
                                                                   : page::Ask<contract::request::Save>(details));
}

}  // namespace zarvo
