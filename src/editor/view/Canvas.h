#pragma once
// The few drawing operations the keyboard view needs. The view paints only through this, so its picture can be
// checked operation by operation without reading pixels, and the real surface is a QPainter behind it.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zarvo {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend constexpr bool operator==(Rgb, Rgb) = default;
};

struct Pen {
  Rgb colour;
  int width = 1;
  friend constexpr bool operator==(Pen, Pen) = default;
};

struct Point {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(Point, Point) = default;
};

// The faces the view draws text in: its own bold monospace cells, and the proportional face of a transfer's
// progress display ("Arial", or its metric twin where Arial is missing, normal weight, in a 16-pixel cell).
enum class TextFace { View, Progress };

class Canvas {
 public:
  virtual ~Canvas() = default;

  // Fills the pixels left..right-1, top..bottom-1 with `fill` and outlines that area with `border` drawn inside it,
  // so two boxes that share a coordinate touch without overlapping.
  virtual void Rectangle(int left, int top, int right, int bottom, Rgb fill, Pen border) = 0;

  // A straight line from (x1, y1) towards (x2, y2); the end point itself is left for the next segment.
  virtual void Line(int x1, int y1, int x2, int y2, Pen pen) = 0;

  // 8-bit text, one glyph per byte (never decoded as UTF-8), its cell's top-left corner at (x, y), on an opaque
  // background. Every glyph advances the same number of pixels, which the content line's caret arithmetic needs.
  virtual void Text(int x, int y, std::string_view bytes, Rgb colour, Rgb background) = 0;

  // Text in the progress display's face, its cell's top-left corner at (x, y), on an opaque background as wide as
  // the text.
  virtual void ProgressText(int x, int y, std::string_view bytes, Rgb colour, Rgb background) = 0;

  // A closed polygon through the pixels at `corners`, filled with `fill`; with an outline, its edges are drawn over
  // the fill through the corner pixels themselves. The toolbar's pictures are drawn with it.
  virtual void Polygon(std::span<const Point> corners, Rgb fill, std::optional<Pen> outline) = 0;

  // The ellipse that fits the pixels left..right-1, top..bottom-1, filled and outlined inside them as Rectangle's box.
  virtual void Ellipse(int left, int top, int right, int bottom, Rgb fill, Pen border) = 0;
};

}  // namespace zarvo
