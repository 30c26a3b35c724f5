#pragma once
// ZARVO_TRANSCRIPT=1: for scripts that drive the editor, every message box text, every step of a keyboard
// transfer's progress display and the outcome and length of every Read and Write are also written to standard
// output, one line each. Without it the editor writes nothing there.
#include <cstdio>
#include <string>
#include <string_view>

#include "UserInterfaceServices.h"
#include "transfer/KeyboardTransferFlow.h"

namespace zarvo {

// One line: newlines inside a text are shown as "\n".
inline void TranscriptLine(std::string_view kind, std::string_view text) {
  std::string line(kind);
  line += ": ";
  for (char c : text) {
    if (c == '\n') {
      line += "\\n";
    } else {
      line += c;
    }
  }
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// The editor's message boxes, each also written to the transcript before it is shown.
class TranscribedUserInterface final : public UserInterfaceServices {
 public:
  explicit TranscribedUserInterface(UserInterfaceServices& shown) : shown_(shown) {}

  void ShowMessage(std::string_view text, MessageIcon icon, std::string_view caption) override {
    TranscriptLine(icon == MessageIcon::Stop ? "stop message" : "message", text);
    shown_.ShowMessage(text, icon, caption);
  }
  void ShowMessageWithCause(std::string_view text, std::string_view cause, MessageIcon icon,
                            std::string_view caption) override {
    TranscriptLine(icon == MessageIcon::Stop ? "stop message" : "message", text);
    if (!cause.empty()) TranscriptLine("informative text", cause);
    shown_.ShowMessageWithCause(text, cause, icon, caption);
  }
  QuestionAnswer AskYesNoCancel(std::string_view text, std::string_view caption) override {
    TranscriptLine("question", text);
    return shown_.AskYesNoCancel(text, caption);
  }
  // The Yes / No question stays a Yes / No question, with its own default, when it is transcribed.
  bool AskYesNo(std::string_view text, std::string_view caption) override {
    TranscriptLine("question", text);
    return shown_.AskYesNo(text, caption);
  }
  std::optional<std::string> AskOpenFileName(const FileDialogRequest& request) override {
    return shown_.AskOpenFileName(request);
  }
  std::optional<std::string> AskSaveFileName(const FileDialogRequest& request) override {
    return shown_.AskSaveFileName(request);
  }
  std::optional<std::string> AskTextTemplatePath(const TextTemplateDialogRequest& request) override {
    return shown_.AskTextTemplatePath(request);
  }

 private:
  UserInterfaceServices& shown_;
};

inline std::string DescribeTransfer(const TransferReport& report) {
  std::string text = report.direction == TransferDirection::Read ? "read " : "write ";
  switch (report.result.status) {
    case TransferStatus::Completed:
      text += "completed";
      break;
    case TransferStatus::PackageFailed:
      text += "failed at package " + std::to_string(report.result.failedPackage);
      break;
    default:
      text += "stopped before the first package";
      break;
  }
  return text + " in " + std::to_string(report.elapsed.count()) + " ms";
}

// A step of the progress display as scripts read it: "open:<title>", "step:<packages done>", "close".
inline std::string DescribeProgress(const TransferProgressEvent& event) {
  switch (event.kind) {
    case TransferProgressEvent::Kind::Open:
      return "open:" + event.title;
    case TransferProgressEvent::Kind::Step:
      return "step:" + std::to_string(event.packagesDone);
    case TransferProgressEvent::Kind::Close:
      break;
  }
  return "close";
}

inline void TranscribeTransfers(KeyboardTransferFlow& transfers) {
  transfers.SetProgressObserver(
      [](const TransferProgressEvent& event) { TranscriptLine("progress", DescribeProgress(event)); });
  transfers.SetFinishedObserver([](const TransferReport& report) { TranscriptLine("transfer", DescribeTransfer(report)); });
}

}  // namespace zarvo
