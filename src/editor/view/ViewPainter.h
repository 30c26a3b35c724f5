#pragma once
// The keyboard view's picture: fixed pixel positions and colours the users' printed guides and screenshots show,
// drawn in one pass from the view state and the document.
#include <string>
#include <string_view>

#include "view/Canvas.h"
#include "view/ViewState.h"

namespace zarvo {

class CZarvoDoc;

namespace view {

inline constexpr Rgb kGrey{220, 220, 220};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kGreen{30, 150, 0};
inline constexpr Rgb kRed{255, 0, 0};

inline constexpr Pen kThinBlackPen{kBlack, 1};
inline constexpr Pen kThinWhitePen{kWhite, 1};
inline constexpr Pen kBoldPen{kBlack, 2};

struct Box {
  int left, top, right, bottom;
};

inline constexpr Box kContentLine{95, 330, 700, 350};
inline constexpr Box kKeyInformationArea{10, 300, 750, 360};
inline constexpr int kContentTextX = 98;
inline constexpr int kContentTextY = 331;
inline constexpr int kCharacterAdvance = 7;  // the caret arithmetic counts on it
inline constexpr int kCaretY = 347;
// Height of one line of text; every glyph cell of the view font is this tall.
inline constexpr int kLineHeight = 16;

inline constexpr std::string_view kAsciiHelpLine = "Use Mouse or <Shift> + <Arrow> to Select Key.  ";
inline constexpr std::string_view kScanCodeHelpLine =
    "Use Mouse or <Shift> + <Arrow> to Select Key. Use <ESC> then <Func Key> to Input Function Key Code.";
inline constexpr int kErrorLineBlanks = 99;

// What the content line shows for the selected key: at most 85 bytes from the first shown character, a 0 byte
// ending it, control bytes and the few others without a screen glyph replaced by the placeholder code.
std::string ContentLineText(const ViewState& state, const CZarvoDoc& document);

// "ScanCode Mode", "ASCII Mode" or "ASCII Decimal Mode".
std::string_view ModeText(const ViewState& state);

// Paints the whole view into a client area of the given size. Reads the state and the document and changes
// nothing but the blank marks, which the space count refreshes on every paint.
void PaintView(Canvas& canvas, const ViewState& state, CZarvoDoc& document, int clientWidth, int clientHeight);

}  // namespace view
}  // namespace zarvo
