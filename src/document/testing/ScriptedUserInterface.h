#pragma once
// Test double of UserInterfaceServices: answers from a script, records everything shown or asked.
// A question with no scripted answer is recorded as unanswered and gets Cancel (dialogs: nullopt), so a test
// that forgets a step fails on Unanswered() instead of hanging or guessing.
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "UserInterfaceServices.h"

namespace zarvo::testing {

struct ShownItem {
  enum class Kind { Message, Question, OpenDialog, SaveDialog, TextTemplateDialog };
  Kind kind;
  std::string text;  // message or question text; dialog title
  MessageIcon icon = MessageIcon::None;
  std::string caption;
  FileDialogRequest fileDialog;          // OpenDialog, SaveDialog
  TextTemplateDialogRequest textDialog;  // TextTemplateDialog
};

class ScriptedUserInterface final : public UserInterfaceServices {
 public:
  // ---- Script.
  ScriptedUserInterface& Answer(QuestionAnswer answer) {
    answers_.push_back(answer);
    return *this;
  }
  // Answer of the next open, save or text template dialog; nullopt = the user cancels.
  ScriptedUserInterface& ChooseFile(std::optional<std::string> path) {
    files_.push_back(std::move(path));
    return *this;
  }

  // ---- Record.
  const std::vector<ShownItem>& Shown() const { return shown_; }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& item : shown_)
      if (item.kind == ShownItem::Kind::Message) texts.push_back(item.text);
    return texts;
  }
  std::vector<std::string> Questions() const {
    std::vector<std::string> texts;
    for (const auto& item : shown_)
      if (item.kind == ShownItem::Kind::Question) texts.push_back(item.text);
    return texts;
  }
  int Unanswered() const { return unanswered_; }
  bool ScriptUsedUp() const { return answers_.empty() && files_.empty(); }
  void ClearRecord() {
    shown_.clear();
    causes_.clear();
  }

  // ---- UserInterfaceServices.
  void ShowMessage(std::string_view text, MessageIcon icon, std::string_view caption) override {
    shown_.push_back({ShownItem::Kind::Message, std::string(text), icon, std::string(caption), {}, {}});
    causes_.emplace_back();
  }
  // The message is recorded as it is; its cause beside it (Causes()).
  void ShowMessageWithCause(std::string_view text, std::string_view cause, MessageIcon icon,
                            std::string_view caption) override {
    ShowMessage(text, icon, caption);
    causes_.back() = std::string(cause);
  }
  // The cause shown with each message, in order; empty for a message without one.
  const std::vector<std::string>& Causes() const { return causes_; }
  QuestionAnswer AskYesNoCancel(std::string_view text, std::string_view caption) override {
    shown_.push_back({ShownItem::Kind::Question, std::string(text), MessageIcon::None, std::string(caption), {}, {}});
    if (answers_.empty()) {
      ++unanswered_;
      return QuestionAnswer::Cancel;
    }
    const QuestionAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  std::optional<std::string> AskOpenFileName(const FileDialogRequest& request) override {
    shown_.push_back({ShownItem::Kind::OpenDialog, request.title, MessageIcon::None, {}, request, {}});
    return NextFile();
  }
  std::optional<std::string> AskSaveFileName(const FileDialogRequest& request) override {
    shown_.push_back({ShownItem::Kind::SaveDialog, request.title, MessageIcon::None, {}, request, {}});
    return NextFile();
  }
  std::optional<std::string> AskTextTemplatePath(const TextTemplateDialogRequest& request) override {
    shown_.push_back({ShownItem::Kind::TextTemplateDialog, request.title, MessageIcon::None, {}, {}, request});
    return NextFile();
  }

 private:
  std::optional<std::string> NextFile() {
    if (files_.empty()) {
      ++unanswered_;
      return std::nullopt;
    }
    auto path = std::move(files_.front());
    files_.pop_front();
    return path;
  }

  std::deque<QuestionAnswer> answers_;
  std::deque<std::optional<std::string>> files_;
  std::vector<ShownItem> shown_;
  std::vector<std::string> causes_;
  int unanswered_ = 0;
};

}  // namespace zarvo::testing
