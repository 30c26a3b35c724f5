#include "PageTransfer.h"

#include <emscripten.h>

#include "JsCanvas.h"
#include "commands/CommandIds.h"
#include "transfer/TransferProgress.h"
#include "view/KeyboardView.h"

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

PageTransfer::PageTransfer(KeyboardView& view, CZarvoDoc& document, UserInterfaceServices& ui,
                           EditorDialogs& dialogs)
    : view_(view),
      platform_{backends_.Services(), {}, /*inBrowser=*/true},
      flow_(view, document, ui, dialogs, platform_, runner_) {
  flow_.SetProgressDisplay([this](std::string_view step) { ShowProgress(step); });
  view_.SetInitialUpdateHandler([this] { flow_.OnInitialUpdate(); });
  view_.SetOverlayPainter([this](Canvas& canvas) { PaintTransferProgress(canvas, flow_.Progress()); });
  view_.SetCommandHandler(command::ReadFromKeyboard, [this] { RunCommand(&KeyboardTransferFlow::OnReadFromKB); });
  view_.SetCommandHandler(command::WriteIntoKeyboard, [this] { RunCommand(&KeyboardTransferFlow::OnWriteIntoKB); });
}

PageTransfer::~PageTransfer() {
  view_.SetInitialUpdateHandler({});
  view_.SetOverlayPainter({});
  view_.SetCommandHandler(command::ReadFromKeyboard, {});
  view_.SetCommandHandler(command::WriteIntoKeyboard, {});
}

void PageTransfer::RunCommand(void (KeyboardTransferFlow::*command)()) {
  // From the click to the end: the port question, the unsaved-work question, the chooser and the transfer. The
  // questions are modal dialogs of their own; the rest of the page takes no input until the command is over.
  zarvo_page_transfer_running(1);
  (flow_.*command)();
  zarvo_page_transfer_running(0);
}

void PageTransfer::ShowProgress(std::string_view step) {
  // The page's own repaints wait while the module's call is suspended, so the display is drawn here, at once, over
  // what the canvas shows; the view's next full paint (at the command's end) takes over from it.
  JsCanvas canvas;
  if (step.starts_with("open:")) {
    // The whole view first: what the command changed before the transfer (the port's name) shows with it.
    const int size = zarvo_page_transfer_view_size();
    view_.Paint(canvas, size & 0xFFFF, size >> 16);
  } else {
    PaintTransferProgress(canvas, flow_.Progress());
  }
  if (step.starts_with("open:")) {
    using namespace progress;
    zarvo_page_transfer_bar_open(kBarId, kBarLeft, kBarTop, kBarRight, kBarBottom, kBarMinimum, kBarMaximum);
  } else if (step.starts_with("step:")) {
    zarvo_page_transfer_bar_step(flow_.Progress().packagesDone);
  } else {
    zarvo_page_transfer_bar_close();
  }
}

}  // namespace zarvo
