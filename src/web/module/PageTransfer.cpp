#include "PageTransfer.h"

#include "JsCanvas.h"
#include "PageBridge.h"
#include "commands/CommandIds.h"
#include "transfer/TransferProgress.h"
#include "view/KeyboardView.h"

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
