#include "PageTransfer.h"

#include "JsCanvas.h"
#include "PageBridge.h"
#include "protocol/ConnectionCauses.h"
#include "session/EditorSession.h"
#include "transfer/TransferProgress.h"

namespace zarvo {

PageTransfer::PageTransfer() : platform_{backends_.Services(), {}, PortPolicy::Browser} {
  // After "There is no TQ series keyboard connected!": which of the browser's causes fits the search that failed.
  platform_.explainNoUsbKeyboard = [this] { return ExplainCause(backends_.Hid().WhyNoKeyboard()); };
  platform_.explainPackageFailure = [this] {
    return backends_.Hid().DeviceLost() ? ExplainCause(ConnectionCause::DeviceLost) : std::string();
  };
}

void PageTransfer::CommandRunning(bool running) {
  // The questions are modal dialogs of their own; the rest of the page takes no input until the command is over.
  page::Call<contract::callback::TransferRunning>(running);
}

void PageTransfer::ShowProgress(const TransferProgressEvent& event, const EditorSession& session) {
  // The page's own repaints wait while the module's call is suspended, so the display is drawn here, at once, over
  // what the canvas shows; the view's next full paint (at the command's end) takes over from it.
  JsCanvas canvas;
  switch (event.kind) {
    case TransferProgressEvent::Kind::Open: {
      // The whole view first: what the command changed before the transfer (the port's name) shows with it.
      const int size = page::Call<contract::callback::ViewSize>();
      session.Paint(canvas, size & 0xFFFF, size >> 16);
      using namespace progress;
      page::Call<contract::callback::OpenBar>(kBarId, kBarLeft, kBarTop, kBarRight, kBarBottom, kBarMinimum,
                                              kBarMaximum);
      break;
    }
    case TransferProgressEvent::Kind::Step:
      PaintTransferProgress(canvas, session.Transfer()->Progress());
      page::Call<contract::callback::StepBar>(event.packagesDone);
      break;
    case TransferProgressEvent::Kind::Close:
      PaintTransferProgress(canvas, session.Transfer()->Progress());
      page::Call<contract::callback::CloseBar>();
      break;
  }
}

}  // namespace zarvo
