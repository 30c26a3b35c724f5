#pragma once
// The progress display a keyboard transfer draws into the keyboard view: its title, a notice not to touch mouse or
// keyboard, a progress bar and the percentage, at the view pixels the users' guides show.
#include <string>

#include "view/Canvas.h"

namespace zarvo {

struct TransferProgressState {
  enum class Phase {
    Hidden,  // no transfer: nothing drawn
    Open,    // title, notice and, once a package went through, the percentage
    Closed,  // the display has been wiped with blanks; the view's next full repaint takes over
  };
  Phase phase = Phase::Hidden;
  std::string title;
  int packagesDone = 0;
  bool writing = false;  // the write title is longer, so its wipe is too
};

namespace progress {

inline constexpr int kTitleX = 250;
inline constexpr int kTitleY = 360;
inline constexpr int kNoticeX = 200;
inline constexpr int kNoticeY = 398;
inline constexpr int kPercentX = 460;
inline constexpr int kPercentY = 380;
// The bar is a child control of the view: id 102, one step per package.
inline constexpr int kBarId = 102;
inline constexpr int kBarLeft = 200;
inline constexpr int kBarTop = 380;
inline constexpr int kBarRight = 455;
inline constexpr int kBarBottom = 395;
inline constexpr int kBarMinimum = 1;
inline constexpr int kBarMaximum = 64;
// The closing wipe: blanks over the percentage, the title and the notice (one line lower than the notice).
inline constexpr int kPercentBlanks = 13;
inline constexpr int kReadTitleBlanks = 40;
inline constexpr int kWriteTitleBlanks = 42;
inline constexpr int kNoticeBlanks = 66;
inline constexpr int kNoticeWipeY = 400;

}  // namespace progress

// "<n>%" after `packagesDone` packages; empty before the first.
std::string PercentText(int packagesDone);

void PaintTransferProgress(Canvas& canvas, const TransferProgressState& state);

}  // namespace zarvo
