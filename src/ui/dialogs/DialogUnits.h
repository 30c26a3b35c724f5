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

// The font the dialogs were laid out for: "MS Sans Serif", 8 points (a similar sans serif where it is missing).
QFont DialogFont();

}  // namespace zarvo
