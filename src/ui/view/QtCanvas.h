#pragma once
// The keyboard view's canvas on a QPainter: a widget while the editor runs, an image in tests and benchmarks.
#include <QPainter>

#include "view/Canvas.h"
#include "view/ViewFont.h"

namespace zarvo {

// The progress display's face: "Arial", normal weight, in a cell 16 pixels high (the font's height, as the
// keyboard tools have always asked for it). Liberation Sans, which has Arial's metrics and is installed by the
// project's set-up, stands in where Arial is missing, so the texts take the same room.
inline constexpr int kProgressCellHeight = 16;
QFont ProgressFont();

class QtCanvas final : public Canvas {
 public:
  QtCanvas(QPainter& painter, const ViewFont& font);

  void Rectangle(int left, int top, int right, int bottom, Rgb fill, Pen border) override;
  void Line(int x1, int y1, int x2, int y2, Pen pen) override;
  void Text(int x, int y, std::string_view bytes, Rgb colour, Rgb background) override;
  void ProgressText(int x, int y, std::string_view bytes, Rgb colour, Rgb background) override;
  void Polygon(std::span<const Point> corners, Rgb fill, std::optional<Pen> outline) override;
  void Ellipse(int left, int top, int right, int bottom, Rgb fill, Pen border) override;

 private:
  QPainter& painter_;
  const ViewFont& font_;
};

}  // namespace zarvo
