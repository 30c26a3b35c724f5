#pragma once
// The keyboard view's canvas in a page: every operation goes to the page's 2D context (Module.zarvoPage.canvas),
// text as the code page 437 glyphs of its bytes, in the fixed 7-pixel columns the caret arithmetic counts on.
#include "view/Canvas.h"

namespace zarvo {

class JsCanvas final : public Canvas {
 public:
  void Rectangle(int left, int top, int right, int bottom, Rgb fill, Pen border) override;
  void Line(int x1, int y1, int x2, int y2, Pen pen) override;
  void Text(int x, int y, std::string_view bytes, Rgb colour, Rgb background) override;
  void ProgressText(int x, int y, std::string_view bytes, Rgb colour, Rgb background) override;
  void Polygon(std::span<const Point> corners, Rgb fill, std::optional<Pen> outline) override;
  void Ellipse(int left, int top, int right, int bottom, Rgb fill, Pen border) override;
};

}  // namespace zarvo
