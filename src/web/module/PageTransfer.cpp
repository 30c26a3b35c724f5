#include "PageTransfer.h"

#include <emscripten.h>

#include "JsCanvas.h"
#include "session/EditorSession.h"
#include "transfer/TransferProgress.h"

namespace zarvo {
namespace {

EM_JS(void, zarvo_page_transfer_bar_open,
      (int id, int left, int top, int right, int bottom, int minimum, int maximum), {
  const transfer = Module['zarvoPage'].transfer;
  if (transfer) transfer.openBar(id, left, top, right, bottom, minimum, maximum);
});
EM_JS(void, zarvo_page_transfer_bar_step, (int position), {
  const transfer = Module['zarvoPage'].transfer;
  if (transfer) transfer.stepBar(position);
});
EM_JS(void, zarvo_page_transfer_bar_close, (), {
  const transfer = Module['zarvoPage'].transfer;
  if (transfer) transfer.closeBar();
});
// The canvas's width in the low 16 bits, its height in the high.
EM_JS(int, zarvo_page_transfer_view_size, (), {
  const transfer = Module['zarvoPage'].transfer;
  return transfer ? transfer.viewSize() : 0;
});
EM_JS(void, zarvo_page_transfer_running, (int running), {
  const transfer = Module['zarvoPage'].transfer;
  if (transfer) transfer.running(running !== 0);
});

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
