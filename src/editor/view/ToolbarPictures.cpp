/*
 * Draws the toolbar's 16-pixel pictures and the program's keyboard from plain shapes on any
 * Canvas. Small helpers turn Canvas rectangles and polygons into filled boxes, framed boxes,
 * square-ended strokes, diagonals and letter masks; each picture places them at fixed coordinates,
 * and where shapes overlap, the one drawn later covers the earlier one. HasToolbarPicture and
 * DrawToolbarPicture name the same eighteen commands, so a new picture needs its command added to
 * both switches.
 */
#include "view/ToolbarPictures.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace zarvo {
namespace {

constexpr Rgb kPictureInk{0, 0, 0};
constexpr Rgb kPicturePaper{255, 255, 255};
constexpr Rgb kPictureBlue{0, 0, 160};
constexpr Rgb kPictureRed{192, 0, 0};
constexpr Rgb kPictureGreen{0, 128, 0};
constexpr Rgb kPictureGrey{128, 128, 128};
constexpr Rgb kPictureYellow{240, 200, 40};
constexpr Rgb kPictureLightYellow{250, 225, 110};
constexpr Rgb kPictureKeyboardGrey{200, 200, 200};

// A box of w x h pixels from (x, y), one colour throughout.
void FillBox(Canvas& canvas, int x, int y, int width, int height, Rgb colour) {
  // The outline uses the fill colour, so the box shows as one solid colour.
  canvas.Rectangle(x, y, x + width, y + height, colour, Pen{colour, 1});
}

// A box whose ink outline runs through (x, y) and (x + w, y + h), filled inside.
void FramedBox(Canvas& canvas, int x, int y, int width, int height, Rgb fill) {
  // The extra pixel on right and bottom puts the outline's far side at x + width, y + height:
  // FramedBox(1, 1, 13, 13) spans pixels 1 to 14.
  canvas.Rectangle(x, y, x + width + 1, y + height + 1, fill, Pen{kPictureInk, 1});
}

// A horizontal or vertical stroke from one end pixel to the other, both included, `width` pixels across, reaching
// past its ends as a square-ended pen does: half the width before the first pixel, the rest after the last.
void StraightStroke(Canvas& canvas, int x1, int y1, int x2, int y2, Rgb colour, int width = 1) {
  const int before = width / 2;
  // Two pixels wide from (8, 1) to (8, 6): before = 1, length = 5 + 1 + 1 + 0 = 7, so the box
  // covers rows 0..6 and columns 7..8.
  const int length = std::abs(x2 - x1) + std::abs(y2 - y1) + 1 + before + (width - 1) / 2;
  // Equal y values make the stroke horizontal; any other pair is drawn vertical at x1.
  if (y1 == y2) {
    FillBox(canvas, std::min(x1, x2) - before, y1 - before, length, width, colour);
  } else {
    FillBox(canvas, x1 - before, std::min(y1, y2) - before, width, length, colour);
  }
}

// `count` pixels on a diagonal from (x, y), one row down per pixel, `stepX` (+1 or -1) across.
void DiagonalPixels(Canvas& canvas, int x, int y, int count, int stepX, Rgb colour) {
  // Each pixel is a 1 x 1 box.
  for (int i = 0; i < count; ++i) FillBox(canvas, x + i * stepX, y + i, 1, 1, colour);
}

template <std::size_t N>
void PolygonShape(Canvas& canvas, const std::array<Point, N>& corners, Rgb fill, bool outlined = true) {
  // Passing no pen leaves the shape without an ink outline, as the arrow heads are drawn.
  canvas.Polygon(corners, fill, outlined ? std::optional<Pen>(Pen{kPictureInk, 1}) : std::nullopt);
}

// Letters are drawn from pixel masks ('#' ink), row by row from (x, y): a face at this size differs from one system
// to the next, and a mask keeps the few letters the buttons carry alike on every canvas.
void LetterMask(Canvas& canvas, int x, int y, std::initializer_list<std::string_view> rows, Rgb colour) {
  int row = 0;
  for (const std::string_view line : rows) {
    // Each run of '#' becomes one box, and the search goes on from the run's end: " ####" at x = 2
    // gives one box at x = 3, four wide.
    for (std::size_t from = line.find('#'); from != std::string_view::npos; from = line.find('#', from)) {
      std::size_t to = line.find_first_not_of('#', from);
      // A run reaching the end of the string ends at its size.
      if (to == std::string_view::npos) to = line.size();
      FillBox(canvas, x + static_cast<int>(from), y + row, static_cast<int>(to - from), 1, colour);
      from = to;
    }
    // Every string is one pixel row, so an all-blank string still moves the next row down.
    ++row;
  }
}

void PagePicture(Canvas& canvas) {
  // The polygon leaves out the corner beyond (10, 1) and (13, 4); the two strokes then draw the
  // edges of that cut in ink.
  PolygonShape(canvas, std::array{Point{3, 1}, Point{10, 1}, Point{13, 4}, Point{13, 14}, Point{3, 14}}, kPicturePaper);
  StraightStroke(canvas, 10, 1, 10, 4, kPictureInk);
  StraightStroke(canvas, 10, 4, 13, 4, kPictureInk);
}

void FolderPicture(Canvas& canvas) {
  PolygonShape(canvas, std::array{Point{1, 4}, Point{5, 4}, Point{6, 5}, Point{12, 5}, Point{12, 13}, Point{1, 13}},
               kPictureYellow);
  // The lighter polygon is drawn second so it covers the lower part of the first.
  PolygonShape(canvas, std::array{Point{3, 8}, Point{15, 8}, Point{12, 13}, Point{1, 13}}, kPictureLightYellow);
}

void FloppyPicture(Canvas& canvas) {
  FramedBox(canvas, 1, 1, 13, 13, kPictureBlue);
  // The two inner boxes are drawn after the blue one and lie over it.
  FramedBox(canvas, 4, 1, 7, 5, kPicturePaper);
  FramedBox(canvas, 4, 9, 7, 5, kPictureGrey);
}

// A keyboard outline with two rows of keys and a space bar, its outline through (x, y) and (x + w, y + h).
void KeyboardPicture(Canvas& canvas, int x, int y, int width, int height) {
  FramedBox(canvas, x, y, width, height, kPictureKeyboardGrey);
  // Keys are at least one pixel wide; for KeyboardPicture(1, 8, 14, 7) keyWidth is 1, right is 14,
  // and the marks fall at x = 3, 5, 7, 9, 11, five to a row at y = 10 and y = 13.
  const int keyWidth = std::max(1, width / 8);
  const int right = x + width - 1;
  const int bottom = y + height - 1;
  for (int row = 0; row < 2; ++row) {
    for (int key = x + 2; key + keyWidth <= right - 1; key += keyWidth + 1) {
      FillBox(canvas, key, y + 2 + row * 3, keyWidth, 1, kPictureInk);
    }
  }
  // The bar stays three pixels inside each side of the outline.
  FillBox(canvas, x + 3, bottom - 2, width - 6, 1, kPictureInk);
}

void ArrowPicture(Canvas& canvas, bool intoKeyboard) {
  const Rgb colour = intoKeyboard ? kPictureRed : kPictureGreen;
  KeyboardPicture(canvas, 1, 8, 14, 7);
  // A shaft two pixels wide over columns 7..8, rows 0..6, above the keyboard drawn from y = 8.
  StraightStroke(canvas, 8, 1, 8, 6, colour, 2);
  // The head points down to (8, 8) in red toward the keyboard, or up to (8, 0) in green away from
  // it; WriteIntoKeyboard passes true, ReadFromKeyboard false.
  if (intoKeyboard) {
    PolygonShape(canvas, std::array{Point{4, 4}, Point{12, 4}, Point{8, 8}}, colour, false);
  } else {
    PolygonShape(canvas, std::array{Point{4, 4}, Point{12, 4}, Point{8, 0}}, colour, false);
  }
}

void CrossPicture(Canvas& canvas) {
  FramedBox(canvas, 1, 1, 13, 13, kPicturePaper);
  // Two strokes three pixels wide, corner to corner.
  DiagonalPixels(canvas, 3, 3, 9, 1, kPictureRed);
  DiagonalPixels(canvas, 4, 3, 8, 1, kPictureRed);
  DiagonalPixels(canvas, 3, 4, 8, 1, kPictureRed);
  // The same three lines mirrored, from (11, 3) down-left to (3, 11).
  DiagonalPixels(canvas, 11, 3, 9, -1, kPictureRed);
  DiagonalPixels(canvas, 10, 3, 8, -1, kPictureRed);
  DiagonalPixels(canvas, 11, 4, 8, -1, kPictureRed);
}

}  // namespace

// The list must match the cases DrawToolbarPicture draws.
bool HasToolbarPicture(CommandId id) {
  using namespace command;
  switch (id) {
    case New:
    case Load:
    case Save:
    case Rs232Protocol:
    case KeyboardProperties:
    case ReaderProperties:
    case ReadFromKeyboard:
    case WriteIntoKeyboard:
    case ClearKey:
    case SetAsciiMode:
    case SetScanCodeMode:
    case InsertCapsCode:
    case InsertDelayTime:
    case EnterLevelSeparator:
    case EnterShiftLevel:
    case SelectScanCode:
    case EnterAsciiCode:
    case SwitchAsciiDisplay:
      return true;
    default:
      return false;
  }
}

// A command without a picture draws nothing and leaves the square transparent.
void DrawToolbarPicture(Canvas& canvas, CommandId id) {
  using namespace command;
  switch (id) {
    case New:
      PagePicture(canvas);
      break;
    case Load:
      FolderPicture(canvas);
      break;
    case Save:
      FloppyPicture(canvas);
      break;
    case Rs232Protocol:
      PolygonShape(canvas, std::array{Point{1, 4}, Point{14, 4}, Point{12, 11}, Point{3, 11}}, kPictureGrey);
      // Five paper dots on the upper row at x = 3..11 and four on the lower at x = 4..10, each
      // lower dot between two upper ones.
      for (int x = 3; x <= 11; x += 2) FillBox(canvas, x, 6, 1, 1, kPicturePaper);
      for (int x = 4; x <= 10; x += 2) FillBox(canvas, x, 9, 1, 1, kPicturePaper);
      break;
    case KeyboardProperties:
      KeyboardPicture(canvas, 0, 5, 15, 8);
      // Two 5-pixel diagonals, from (11, 0) and (10, 1), lie side by side as one red stroke two
      // pixels wide above the keyboard.
      DiagonalPixels(canvas, 11, 0, 5, 1, kPictureRed);
      DiagonalPixels(canvas, 10, 1, 5, 1, kPictureRed);
      break;
    case ReaderProperties:
      FramedBox(canvas, 0, 3, 15, 10, kPicturePaper);
      FillBox(canvas, 1, 5, 14, 3, kPictureInk);
      FillBox(canvas, 2, 10, 6, 1, kPictureBlue);
      break;
    case ReadFromKeyboard:
      ArrowPicture(canvas, false);
      break;
    case WriteIntoKeyboard:
      ArrowPicture(canvas, true);
      break;
    case ClearKey:
      CrossPicture(canvas);
      break;
    case SetAsciiMode:
      // Each string is one pixel row from the given corner; blanks leave their pixels untouched.
      LetterMask(canvas, 2, 4,
           {"    ##", "   ####", "   ####", "  ##  ##", "  ##  ##", " ##    ##", " ########", " ##    ##",
            "##      ##"},
           kPictureBlue);
      break;
    case SetScanCodeMode:
      LetterMask(canvas, 2, 4,
           {" ####   ####", "##  #  ##  #", "##    ##", " ###  ##", "   ## ##", "#  ##  ##  #", "####    ####"},
           kPictureGreen);
      break;
    case InsertCapsCode:
      LetterMask(canvas, 1, 4,
           {"   ##", "  ####", "  ####  #####", " ##  ##     ##", " ######  #####", " ##  ## ##  ##",
            "##    ########"},
           kPictureInk);
      break;
    case InsertDelayTime:
      // The two strokes meet at (8, 8), one reaching up to row 3 and one right to column 11.
      canvas.Ellipse(1, 1, 15, 15, kPicturePaper, Pen{kPictureInk, 1});
      StraightStroke(canvas, 8, 3, 8, 8, kPictureInk);
      StraightStroke(canvas, 8, 8, 11, 8, kPictureInk);
      break;
    case EnterLevelSeparator:
      // A two-pixel bar down the middle with a short bar on either side at rows 7..8.
      FillBox(canvas, 7, 1, 2, 14, kPictureBlue);
      FillBox(canvas, 2, 7, 4, 2, kPictureBlue);
      FillBox(canvas, 10, 7, 4, 2, kPictureBlue);
      break;
    case EnterShiftLevel:
      PolygonShape(canvas,
                   std::array{Point{8, 1}, Point{15, 8}, Point{11, 8}, Point{11, 14}, Point{5, 14}, Point{5, 8},
                              Point{1, 8}},
                   kPicturePaper);
      break;
    case SelectScanCode:
      FramedBox(canvas, 1, 1, 13, 13, kPicturePaper);
      // Ink lines at y = 4, 7 and 10; the blue line then covers the middle one and reaches one
      // pixel further on each side.
      for (int y = 4; y <= 11; y += 3) StraightStroke(canvas, 4, y, 11, y, kPictureInk);
      StraightStroke(canvas, 3, 7, 12, 7, kPictureBlue);
      break;
    case EnterAsciiCode:
      LetterMask(canvas, 3, 4,
           {"   ## ##", "   #  #", " ########", "  ## ##", "  ## ##", "########", "  #  #", " ## ##", " ## ##"},
           kPictureBlue);
      break;
    case SwitchAsciiDisplay:
      LetterMask(canvas, 2, 4,
           {" ###    ###", "## ##  ## ##", "## ##  ## ##", "## ##   ####", "## ##     ##", "## ##    ###",
            " ###   ####"},
           kPictureRed);
      break;
    default:
      break;
  }
}

// The same keyboard drawing as the arrows use, fifteen pixels wide and nine high from y = 4.
void DrawProgramPicture(Canvas& canvas) { KeyboardPicture(canvas, 0, 4, 15, 9); }

}  // namespace zarvo
