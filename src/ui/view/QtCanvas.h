#pragma once
// The keyboard view's canvas on a QPainter: a widget while the editor runs, an image in tests and benchmarks.
#include <QPainter>

#include "view/Canvas.h"
#include "view/ViewFont.h"

namespace zarvo {

class QtCanvas final : public Canvas {
 public:
  QtCanvas(QPainter& painter, const ViewFont& font);

  void Rectangle(int left, int top, int right, int bottom, Rgb fill, Pen border) override;
  void Line(int x1, int y1, int x2, int y2, Pen pen) override;
  void Text(int x, int y, std::string_view bytes, Rgb colour, Rgb background) override;

 private:
  QPainter& painter_;
  const ViewFont& font_;
};

}  // namespace zarvo
