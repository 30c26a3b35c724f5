#pragma once
// Dialog layouts are given in dialog units, which scale with the dialog's font: a horizontal unit is a quarter of
// the font's average character width, a vertical unit an eighth of its height. Converting with the font the
// dialog really shows keeps labels, edits and buttons in the proportions they were laid out in. The front end
// measures its font; the layouts and this arithmetic are the same on every one.
#include <algorithm>

namespace zarvo {

// A control's place in pixels.
struct DialogRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  friend bool operator==(const DialogRect&, const DialogRect&) = default;
};

class DialogUnits {
 public:
  DialogUnits(int baseX, int baseY) : baseX_(std::max(1, baseX)), baseY_(std::max(1, baseY)) {}
  // From a font's measures: the width of the 52 letters "A".."Z", "a".."z" together and its line height. The
  // average width is rounded, as the dialog manager measures a dialog font.
  static DialogUnits FromFontMeasures(int lettersWidth, int height) {
    return DialogUnits((lettersWidth / 26 + 1) / 2, height);
  }

  int X(int units) const { return (units * baseX_ + 2) / 4; }
  int Y(int units) const { return (units * baseY_ + 4) / 8; }
  DialogRect Box(int x, int y, int width, int height) const { return {X(x), Y(y), X(width), Y(height)}; }

  int BaseX() const { return baseX_; }
  int BaseY() const { return baseY_; }

 private:
  int baseX_;
  int baseY_;
};

// The letters whose average width gives the horizontal base unit.
inline constexpr const char* kDialogUnitLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The dialog layouts were made for "MS Sans Serif" 8 at 96 dots per inch: base units of 6 x 13 pixels. Carlito at 11
// pixels has the same base units (its 52 letters average 5.5 pixels, its height is 13), and every label of the
// layouts fits its control in it, so it is the dialogs' font; the project's set-up installs it. Where it is
// missing, "MS Sans Serif" itself, then any sans serif, stands in.
inline constexpr const char* kDialogFontFamily = "Carlito";
inline constexpr int kDialogFontPixelSize = 11;
inline constexpr int kDesignBaseX = 6;
inline constexpr int kDesignBaseY = 13;

}  // namespace zarvo
