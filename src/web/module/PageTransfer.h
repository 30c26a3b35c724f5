#pragma once
// The page's part of Read From KB and Write Into KB, which the editor session runs: the browser's link (WebHID, the
// browser's clock) with the inline runner, so each pause of a transfer suspends the module's call and the page's
// event loop runs meanwhile. The page is told when a command begins and ends (it refuses the user's input in between
// and makes no call into the module while one waits) and of each step of the progress display, which is drawn here,
// straight onto the canvas, as the desktop draws it into its view.
#include "BrowserLinkBackends.h"
#include "transfer/KeyboardTransferFlow.h"
#include "transfer/TransferRunner.h"

namespace zarvo {

class EditorSession;

class PageTransfer {
 public:
  PageTransfer();
  PageTransfer(const PageTransfer&) = delete;
  PageTransfer& operator=(const PageTransfer&) = delete;

  KeyboardLinkPlatform& Platform() { return platform_; }
  TransferRunner& Runner() { return runner_; }

  // One step of the progress display over the view of `session`.
  void ShowProgress(const TransferProgressEvent& event, const EditorSession& session);
  // From the click to the end of a Read or Write: the port question, the unsaved-work question, the chooser and the
  // transfer.
  static void CommandRunning(bool running);

 private:
  BrowserLinkBackends backends_;
  KeyboardLinkPlatform platform_;
  InlineTransferRunner runner_;
};

}  // namespace zarvo
