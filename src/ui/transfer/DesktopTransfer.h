#pragma once
// The desktop's part of Read From KB and Write Into KB, which the editor session runs: the transfer on a worker
// thread while this thread keeps the window painted and swallows the user's input to it, and the progress bar, a
// child control of the keyboard view.
#include <QPointer>
#include <QProgressBar>
#include <memory>

#include "transfer/KeyboardTransferFlow.h"
#include "transfer/TransferRunner.h"

class QWidget;

namespace zarvo {

class DesktopTransfer {
 public:
  // `window` refuses the user's input while a transfer runs; its thread runs the flow.
  explicit DesktopTransfer(QWidget& window);
  ~DesktopTransfer();
  DesktopTransfer(const DesktopTransfer&) = delete;
  DesktopTransfer& operator=(const DesktopTransfer&) = delete;

  TransferRunner& Runner() { return *runner_; }
  // One step of the progress display: the bar over `keyboardView` opens, steps and goes, and the display's area of
  // the view is repainted.
  void ShowProgress(const TransferProgressEvent& event, QWidget& keyboardView);
  QProgressBar* ProgressBar() const { return bar_.data(); }

 private:
  std::unique_ptr<TransferRunner> runner_;
  QPointer<QProgressBar> bar_;
};

}  // namespace zarvo
