#pragma once
// The desktop's side of the Read and Write commands: the core's transfer flow (transfer/KeyboardTransferFlow.h)
// run on a worker thread while this thread keeps the window painted and swallows the user's input to it, and the
// progress bar, a child control of the keyboard view.
#include <QPointer>
#include <QProgressBar>
#include <functional>
#include <memory>

#include "transfer/KeyboardTransferFlow.h"

namespace zarvo {

class CZarvoDoc;
class CZarvoView;
class EditorDialogs;
class UserInterfaceServices;

class KeyboardTransferCommands {
 public:
  KeyboardTransferCommands(CZarvoView& view, CZarvoDoc& document, UserInterfaceServices& ui,
                           EditorDialogs& dialogs, KeyboardLinkPlatform& platform);
  ~KeyboardTransferCommands();
  KeyboardTransferCommands(const KeyboardTransferCommands&) = delete;
  KeyboardTransferCommands& operator=(const KeyboardTransferCommands&) = delete;

  void OnInitialUpdate() { flow_.OnInitialUpdate(); }
  void OnReadFromKB() { flow_.OnReadFromKB(); }
  void OnWriteIntoKB() { flow_.OnWriteIntoKB(); }

  bool PortChosen() const { return flow_.PortChosen(); }
  bool TransferRunning() const { return flow_.TransferRunning(); }
  int WindowsVersion() const { return flow_.WindowsVersion(); }
  const KeyboardLink& Link() const { return flow_.Link(); }
  const TransferProgressState& Progress() const { return flow_.Progress(); }
  QProgressBar* ProgressBar() const { return bar_.data(); }

  void SetFinishedObserver(std::function<void(const TransferReport&)> observer) {
    flow_.SetFinishedObserver(std::move(observer));
  }
  void SetProgressObserver(ProgressObserver observer) { flow_.SetProgressObserver(std::move(observer)); }

 private:
  void ShowProgress(std::string_view step);

  CZarvoView& view_;
  std::unique_ptr<TransferRunner> runner_;
  KeyboardTransferFlow flow_;
  QPointer<QProgressBar> bar_;
};

}  // namespace zarvo
