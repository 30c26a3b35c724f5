// The toolbar's pictures as both front ends draw them: every button has one, each stays inside its square, and no
// two buttons share a picture.
#include "view/ToolbarPictures.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "commands/CommandTable.h"
#include "testing/RecordingCanvas.h"

namespace zarvo {
namespace {

using testing::RecordingCanvas;

bool InPicture(int x, int y) { return x >= 0 && y >= 0 && x <= kToolbarPictureSize && y <= kToolbarPictureSize; }

// Every operation's coordinates in order, so two pictures compare as what they draw.
std::string Operations(const RecordingCanvas& canvas) {
  std::ostringstream out;
  for (const auto& r : canvas.Rectangles()) {
    out << "R" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ":" << int(r.fill.red) << "/"
        << int(r.fill.green) << "/" << int(r.fill.blue) << ";";
  }
  for (const auto& p : canvas.Polygons()) {
    out << "P";
    for (const Point corner : p.corners) out << corner.x << "," << corner.y << " ";
    out << ":" << int(p.fill.red) << "/" << int(p.fill.green) << "/" << int(p.fill.blue) << ";";
  }
  for (const auto& e : canvas.Ellipses()) {
    out << "E" << e.left << "," << e.top << "," << e.right << "," << e.bottom << ";";
  }
  return out.str();
}

TEST(ToolbarPictures, EveryToolbarButtonHasAPictureWithinItsSquareAndNoTwoAreAlike) {
  std::map<std::string, CommandId> seen;
  int buttons = 0;
  for (const CommandId id : ToolbarLayout()) {
    if (id == 0) continue;  // a separator
    SCOPED_TRACE(id);
    ++buttons;
    EXPECT_TRUE(HasToolbarPicture(id));
    RecordingCanvas canvas;
    DrawToolbarPicture(canvas, id);
    EXPECT_FALSE(canvas.Order().empty()) << "nothing drawn";
    // Lines and text differ from one canvas to another; boxes, polygons and ellipses do not.
    EXPECT_TRUE(canvas.Lines().empty() && canvas.Texts().empty());
    for (const auto& r : canvas.Rectangles()) {
      EXPECT_TRUE(InPicture(r.left, r.top) && InPicture(r.right, r.bottom) && r.left < r.right && r.top < r.bottom)
          << r.left << "," << r.top << " - " << r.right << "," << r.bottom;
    }
    for (const auto& p : canvas.Polygons()) {
      EXPECT_GE(p.corners.size(), 3u);
      // A polygon's outline runs through its corner pixels, so they must lie inside the square.
      for (const Point corner : p.corners) {
        EXPECT_TRUE(InPicture(corner.x, corner.y) && corner.x < kToolbarPictureSize && corner.y < kToolbarPictureSize)
            << corner.x << "," << corner.y;
      }
    }
    for (const auto& e : canvas.Ellipses()) EXPECT_TRUE(InPicture(e.left, e.top) && InPicture(e.right, e.bottom));
    const auto [where, added] = seen.emplace(Operations(canvas), id);
    EXPECT_TRUE(added) << "the same picture as command " << where->second;
  }
  EXPECT_GT(buttons, 10);
}

TEST(ToolbarPictures, CommandsOffTheToolbarDrawNothing) {
  const std::set<CommandId> onToolbar(ToolbarLayout().begin(), ToolbarLayout().end());
  for (const CommandId id : {command::Undo, command::Paste, command::About, command::KeyWordList, CommandId{0}}) {
    SCOPED_TRACE(id);
    if (id != 0) {
      EXPECT_EQ(onToolbar.count(id), 0u);  // 0 is the toolbar's separator
    }
    EXPECT_FALSE(HasToolbarPicture(id));
    RecordingCanvas canvas;
    DrawToolbarPicture(canvas, id);
    EXPECT_TRUE(canvas.Order().empty());
  }
}

TEST(ToolbarPictures, TheProgramPictureIsAKeyboardInsideTheSquare) {
  RecordingCanvas canvas;
  DrawProgramPicture(canvas);
  ASSERT_FALSE(canvas.Rectangles().empty());
  const auto& body = canvas.Rectangles().front();
  EXPECT_EQ(body.border.colour, (Rgb{0, 0, 0}));
  for (const auto& r : canvas.Rectangles()) {
    EXPECT_TRUE(InPicture(r.left, r.top) && InPicture(r.right, r.bottom));
    // Keys and space bar lie within the body.
    EXPECT_TRUE(r.left >= body.left && r.right <= body.right && r.top >= body.top && r.bottom <= body.bottom);
  }
}

}  // namespace
}  // namespace zarvo
