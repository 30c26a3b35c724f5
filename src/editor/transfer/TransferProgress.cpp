/*
 * Paints the keyboard transfer's progress display for the current phase of a
 * TransferProgressState: nothing while hidden; the title, the notice and, after the first package,
 * the percentage while open; and runs of blanks over those same places once closed. PercentText
 * builds the percentage label from a package count.
 */
#include "transfer/TransferProgress.h"

#include "protocol/LinkMessages.h"
#include "view/ViewPainter.h"

namespace zarvo {

std::string PercentText(int packagesDone) {
  if (packagesDone <= 0) return {};
  // Passes the zero-based index of the last finished package, so one package done asks
  // ProgressPercent for 0; zero or a negative count gives an empty label.
  return std::to_string(ProgressPercent(packagesDone - 1)) + "%";
}

void PaintTransferProgress(Canvas& canvas, const TransferProgressState& state) {
  using namespace progress;
  switch (state.phase) {
    case TransferProgressState::Phase::Hidden:
      return;
    case TransferProgressState::Phase::Open:
      canvas.ProgressText(kTitleX, kTitleY, state.title, view::kBlack, view::kGrey);
      canvas.ProgressText(kNoticeX, kNoticeY, kDontTouchNotice, view::kBlack, view::kGrey);
      if (state.packagesDone > 0) {
        canvas.ProgressText(kPercentX, kPercentY, PercentText(state.packagesDone), view::kBlack, view::kGrey);
      }
      return;
    case TransferProgressState::Phase::Closed:
      canvas.ProgressText(kPercentX, kPercentY, std::string(kPercentBlanks, ' '), view::kBlack, view::kGrey);
      // The blank run covers whichever title was drawn: 42 blanks after a write and 40 after a
      // read.
      canvas.ProgressText(kTitleX, kTitleY, std::string(state.writing ? kWriteTitleBlanks : kReadTitleBlanks, ' '),
                  view::kBlack, view::kGrey);
      // The notice is wiped at kNoticeWipeY (400), two pixels below where it was drawn (398).
      canvas.ProgressText(kNoticeX, kNoticeWipeY, std::string(kNoticeBlanks, ' '), view::kBlack, view::kGrey);
      return;
  }
}

}  // namespace zarvo
