#pragma once
// Read From KB and Write Into KB on the page: the core's transfer flow on the browser's link (WebHID, the browser's
// clock) with the inline runner, so each pause of a transfer suspends the module's call and the page's event loop
// runs meanwhile. The page is told when a command begins and ends (it refuses the user's input in between and makes
// no call into the module while one waits) and of each step of the progress display, which is drawn here, straight
// onto the canvas, as the desktop draws it into its view.
#include <string_view>

#include "BrowserLinkBackends.h"
#include "transfer/KeyboardTransferFlow.h"
#include "transfer/TransferRunner.h"

namespace zarvo {

class CZarvoDoc;
class EditorDialogs;
class KeyboardView;
class UserInterfaceServices;

class PageTransfer {
 public:
  PageTransfer(KeyboardView& view, CZarvoDoc& document, UserInterfaceServices& ui, EditorDialogs& dialogs);
  ~PageTransfer();
  PageTransfer(const PageTransfer&) = delete;
  PageTransfer& operator=(const PageTransfer&) = delete;

  const KeyboardTransferFlow& Flow() const { return flow_; }

 private:
  void RunCommand(void (KeyboardTransferFlow::*command)());
  void ShowProgress(std::string_view step);

  KeyboardView& view_;
  BrowserLinkBackends backends_;
  KeyboardLinkPlatform platform_;
  InlineTransferRunner runner_;
  KeyboardTransferFlow flow_;
};

}  // namespace zarvo
