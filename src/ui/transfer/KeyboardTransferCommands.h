#pragma once
// The keyboard view's side of the keyboard link: the port question at the first initial update, and the Read and
// Write commands with their progress display, messages and what they leave in the document and the view.
//
// A transfer takes 6 to 16 seconds of fixed pauses. It runs on a worker thread while this thread keeps the window
// painted and swallows the user's input to it, so the desktop never sees a frozen window and nothing the user does
// can change the template under a transfer. The document and the view are only ever touched on this thread.
#include <QPointer>
#include <QProgressBar>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "KeyboardLink.h"
#include "transfer/TransferProgress.h"


namespace zarvo {

class CZarvoDoc;
class CZarvoView;
class EditorDialogs;
class UserInterfaceServices;

struct KeyboardLinkPlatform {
  LinkServices services;
  // Ends the editor at once with this exit code and without the usual clean-up: a cancelled port question, a port
  // driver that cannot be opened, a system that cannot tell its version.
  std::function<void(int exitCode)> endProgram;
};

enum class TransferDirection { Read, Write };

// What a finished Read or Write command reports to an observer (scripts' transcripts, measurements).
struct TransferReport {
  TransferDirection direction = TransferDirection::Read;
  TransferResult result;
  std::chrono::milliseconds elapsed{0};  // the whole command, from the handler's start to its end
};

// Steps of the progress display as this thread shows them: "open:<title>", "step:<n packages done>", "close".
using ProgressObserver = std::function<void(std::string_view step)>;

class KeyboardTransferCommands {
 public:
  KeyboardTransferCommands(CZarvoView& view, CZarvoDoc& document, UserInterfaceServices& ui,
                           EditorDialogs& dialogs, KeyboardLinkPlatform& platform);
  ~KeyboardTransferCommands();
  KeyboardTransferCommands(const KeyboardTransferCommands&) = delete;
  KeyboardTransferCommands& operator=(const KeyboardTransferCommands&) = delete;

  // Every initial update of the view: the Windows version code, and the first time the port question.
  void OnInitialUpdate();
  void OnReadFromKB();
  void OnWriteIntoKB();

  bool PortChosen() const { return portChosen_; }
  bool TransferRunning() const { return running_; }
  int WindowsVersion() const { return windowsVersion_; }
  const KeyboardLink& Link() const { return link_; }
  const TransferProgressState& Progress() const { return progress_; }
  QProgressBar* ProgressBar() const { return bar_.data(); }

  void SetFinishedObserver(std::function<void(const TransferReport&)> observer) { finished_ = std::move(observer); }
  void SetProgressObserver(ProgressObserver observer) { progressObserver_ = std::move(observer); }

 private:
  using Transfer = std::function<TransferResult(const TransferCallbacks&)>;
  TransferResult RunTransfer(const Transfer& transfer);
  bool AssembleImage(KeyboardImage& transferImage);
  void OpenProgress(const std::string& title);
  void StepProgress();
  void CloseProgress();
  void FinishRead();
  void FinishWrite();
  void SelectFirstKey();
  void Report(TransferDirection direction, const TransferResult& result, std::chrono::steady_clock::time_point start);
  void TellProgress(std::string_view step);
  void EndProgram();

  CZarvoView& view_;
  CZarvoDoc& document_;
  UserInterfaceServices& ui_;
  EditorDialogs& dialogs_;
  KeyboardLinkPlatform& platform_;
  KeyboardLink link_;
  int windowsVersion_ = 0;
  bool portChosen_ = false;
  bool running_ = false;
  TransferProgressState progress_;
  QPointer<QProgressBar> bar_;
  std::function<void(const TransferReport&)> finished_;
  ProgressObserver progressObserver_;
};

}  // namespace zarvo
