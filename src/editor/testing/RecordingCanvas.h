/*
 * Test double that records every Canvas call without drawing anything. Each kind of shape goes
 * into its own vector of plain structs with defaulted equality, so tests can compare whole
 * entries. A shared order list keeps the sequence of calls across all kinds, and the query helpers
 * search the recorded texts and lines.
 */
#pragma once
// Test double of Canvas: keeps every drawing operation in order, so tests can ask what was drawn where.
#include <optional>
#include <string>
#include <vector>

#include "view/Canvas.h"

namespace zarvo::testing {

struct DrawnRectangle {
  int left, top, right, bottom;
  Rgb fill;
  Pen border;
  friend bool operator==(const DrawnRectangle&, const DrawnRectangle&) = default;
};

struct DrawnLine {
  int x1, y1, x2, y2;
  Pen pen;
  friend bool operator==(const DrawnLine&, const DrawnLine&) = default;
};

struct DrawnPolygon {
  std::vector<Point> corners;
  Rgb fill;
  std::optional<Pen> outline;
  friend bool operator==(const DrawnPolygon&, const DrawnPolygon&) = default;
};

struct DrawnEllipse {
  int left, top, right, bottom;
  Rgb fill;
  Pen border;
  friend bool operator==(const DrawnEllipse&, const DrawnEllipse&) = default;
};

// face defaults to View, so only ProgressText entries carry TextFace::Progress.
struct DrawnText {
  int x, y;
  std::string bytes;
  Rgb colour;
  Rgb background;
  TextFace face = TextFace::View;
  friend bool operator==(const DrawnText&, const DrawnText&) = default;
};

class RecordingCanvas final : public Canvas {
 public:
  // One entry per call, in call order. The n-th Text entry here corresponds to Texts()[n], and the
  // same holds for each other kind.
  enum class Kind { Rectangle, Line, Text, Polygon, Ellipse };

  void Rectangle(int left, int top, int right, int bottom, Rgb fill, Pen border) override {
    rectangles_.push_back({left, top, right, bottom, fill, border});
    order_.push_back(Kind::Rectangle);
  }
  void Line(int x1, int y1, int x2, int y2, Pen pen) override {
    lines_.push_back({x1, y1, x2, y2, pen});
    order_.push_back(Kind::Line);
  }
  void Text(int x, int y, std::string_view bytes, Rgb colour, Rgb background) override {
    texts_.push_back({x, y, std::string(bytes), colour, background});
    order_.push_back(Kind::Text);
  }
  void ProgressText(int x, int y, std::string_view bytes, Rgb colour, Rgb background) override {
    // Stored with the ordinary texts and recorded as Kind::Text. Tests tell the two apart by face.
    texts_.push_back({x, y, std::string(bytes), colour, background, TextFace::Progress});
    order_.push_back(Kind::Text);
  }
  void Polygon(std::span<const Point> corners, Rgb fill, std::optional<Pen> outline) override {
    // The points are copied because the span does not outlive the call.
    polygons_.push_back({std::vector<Point>(corners.begin(), corners.end()), fill, outline});
    order_.push_back(Kind::Polygon);
  }
  void Ellipse(int left, int top, int right, int bottom, Rgb fill, Pen border) override {
    ellipses_.push_back({left, top, right, bottom, fill, border});
    order_.push_back(Kind::Ellipse);
  }

  const std::vector<DrawnRectangle>& Rectangles() const { return rectangles_; }
  const std::vector<DrawnLine>& Lines() const { return lines_; }
  const std::vector<DrawnText>& Texts() const { return texts_; }
  const std::vector<DrawnPolygon>& Polygons() const { return polygons_; }
  const std::vector<DrawnEllipse>& Ellipses() const { return ellipses_; }
  const std::vector<Kind>& Order() const { return order_; }

  // The last text drawn at exactly this top-left point.
  std::optional<DrawnText> TextAt(int x, int y) const {
    // Scans from the newest entry, so a text later drawn at the same point replaces the earlier
    // one.
    for (auto it = texts_.rbegin(); it != texts_.rend(); ++it)
      if (it->x == x && it->y == y) return *it;
    return std::nullopt;
  }

  // Lines drawn between these two points, in either direction.
  std::vector<DrawnLine> LinesBetween(int x1, int y1, int x2, int y2) const {
    std::vector<DrawnLine> found;
    for (const DrawnLine& line : lines_) {
      const bool forward = line.x1 == x1 && line.y1 == y1 && line.x2 == x2 && line.y2 == y2;
      // The backward case catches a line drawn from the second point to the first. A line from a
      // point to itself matches both tests but is pushed only once.
      const bool backward = line.x1 == x2 && line.y1 == y2 && line.x2 == x1 && line.y2 == y1;
      if (forward || backward) found.push_back(line);
    }
    return found;
  }

  // Empties every vector together, so later Order() indices stay aligned with the per-kind
  // vectors.
  void Clear() {
    rectangles_.clear();
    lines_.clear();
    texts_.clear();
    polygons_.clear();
    ellipses_.clear();
    order_.clear();
  }

 private:
  std::vector<DrawnRectangle> rectangles_;
  std::vector<DrawnLine> lines_;
  std::vector<DrawnText> texts_;
  std::vector<DrawnPolygon> polygons_;
  std::vector<DrawnEllipse> ellipses_;
  std::vector<Kind> order_;
};

}  // namespace zarvo::testing
