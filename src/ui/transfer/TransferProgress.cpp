/*
 * Paints the transfer's progress text onto a canvas from a TransferProgressState. While open it
 * shows the title, the do-not-touch notice and, once a package is done, a percentage; once closed
 * it writes blanks over those same places; while hidden it paints nothing.
 */
#include "transfer/TransferProgress.h"

#include "LinkMessages.h"
#include "view/ViewPainter.h"

namespace zarvo {

std::string PercentText(int packagesDone) {
  // No package done yet gives an empty text; for example, 3 packages done gives ProgressPercent(2)
  // followed by "%".
  if (packagesDone <= 0) return {};
  return std::to_string(ProgressPercent(packagesDone - 1)) + "%";
}

void PaintTransferProgress(Canvas& canvas, const TransferProgressState& state) {
  using namespace progress;
  switch (state.phase) {
    case TransferProgressState::Phase::Hidden:
      return;
    case TransferProgressState::Phase::Open:
      canvas.Text(kTitleX, kTitleY, state.title, view::kBlack, view::kGrey);
      canvas.Text(kNoticeX, kNoticeY, kDontTouchNotice, view::kBlack, view::kGrey);
      if (state.packagesDone > 0) {
        canvas.Text(kPercentX, kPercentY, PercentText(state.packagesDone), view::kBlack, view::kGrey);
      }
      return;
    case TransferProgressState::Phase::Closed:
      // The title's blank run is as long as the read or the write title, chosen by `writing`, and
      // the notice is wiped at its wipe row rather than at kNoticeY.
      canvas.Text(kPercentX, kPercentY, std::string(kPercentBlanks, ' '), view::kBlack, view::kGrey);
      canvas.Text(kTitleX, kTitleY, std::string(state.writing ? kWriteTitleBlanks : kReadTitleBlanks, ' '),
                  view::kBlack, view::kGrey);
      canvas.Text(kNoticeX, kNoticeWipeY, std::string(kNoticeBlanks, ' '), view::kBlack, view::kGrey);
      return;
  }
}

}  // namespace zarvo
