#pragma once
// Dialog layouts are given in dialog units, which scale with the dialog's font: a horizontal unit is a quarter of
// the font's average character width, a vertical unit an eighth of its height. Converting with the font the
// dialog really shows keeps labels, edits and buttons in the proportions they were laid out in.
#include <QFont>
#include <QRect>
#include <QSize>

namespace zarvo {

class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);

  int X(int units) const { return (units * baseX_ + 2) / 4; }
  int Y(int units) const { return (units * baseY_ + 4) / 8; }
  QRect Rect(int x, int y, int width, int height) const { return QRect(X(x), Y(y), X(width), Y(height)); }
  QSize Size(int width, int height) const { return QSize(X(width), Y(height)); }

  int BaseX() const { return baseX_; }
  int BaseY() const { return baseY_; }

 private:
  int baseX_;
  int baseY_;
};

// The dialog layouts were made for "MS Sans Serif" 8 at 96 dots per inch: base units of 6 x 13 pixels. Carlito at 11
// pixels has the same base units (its 52 letters average 5.5 pixels, its height is 13), and every label of the
// layouts fits its control in it, so it is the dialogs' font; the project's set-up installs it. Where it is
// missing, "MS Sans Serif" itself, then any sans serif, stands in.
inline constexpr const char* kDialogFontFamily = "Carlito";
inline constexpr int kDialogFontPixelSize = 11;
inline constexpr int kDesignBaseX = 6;
inline constexpr int kDesignBaseY = 13;

QFont DialogFont();

}  // namespace zarvo
