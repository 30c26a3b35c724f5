#include "PageTransfer.h"

#include "JsCanvas.h"
#include "PageBridge.h"
#include "session/EditorSession.h"
#include "transfer/TransferProgress.h"

namespace zarvo {
namespace {

void zarvo_page_transfer_bar_open(int id, int left, int top, int right, int bottom, int minimum, int maximum) {
  page::Call<contract::callback::OpenBar>(id, left, top, right, bottom, minimum, maximum);
}
void zarvo_page_transfer_bar_step(int position) { page::Call<contract::callback::StepBar>(position); }
void zarvo_page_transfer_bar_close() { page::Call<contract::callback::CloseBar>(); }
// The canvas's width in the low 16 bits, its height in the high.
int zarvo_page_transfer_view_size() { return page::Call<contract::callback::ViewSize>(); }
void zarvo_page_transfer_running(int running) { page::Call<contract::callback::TransferRunning>(running != 0); }

}  // namespace

PageTransfer::PageTransfer() : platform_{backends_.Services(), {}, PortPolicy::Browser} {}

void PageTransfer::CommandRunning(bool running) {
  // The questions are modal dialogs of their own; the rest of the page takes no input until the command is over.
  zarvo_page_transfer_running(running ? 1 : 0);
}

void PageTransfer::ShowProgress(const TransferProgressEvent& event, const EditorSession& session) {
  // The page's own repaints wait while the module's call is suspended, so the display is drawn here, at once, over
  // what the canvas shows; the view's next full paint (at the command's end) takes over from it.
  JsCanvas canvas;
  switch (event.kind) {
    case TransferProgressEvent::Kind::Open: {
      // The whole view first: what the command changed before the transfer (the port's name) shows with it.
      const int size = zarvo_page_transfer_view_size();
      session.Paint(canvas, size & 0xFFFF, size >> 16);
      using namespace progress;
      zarvo_page_transfer_bar_open(kBarId, kBarLeft, kBarTop, kBarRight, kBarBottom, kBarMinimum, kBarMaximum);
      break;
    }
    case TransferProgressEvent::Kind::Step:
      PaintTransferProgress(canvas, session.Transfer()->Progress());
      zarvo_page_transfer_bar_step(event.packagesDone);
      break;
    case TransferProgressEvent::Kind::Close:
      PaintTransferProgress(canvas, session.Transfer()->Progress());
      zarvo_page_transfer_bar_close();
      break;
  }
}

}  // namespace zarvo
