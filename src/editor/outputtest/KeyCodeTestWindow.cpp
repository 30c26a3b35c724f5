#include "outputtest/KeyCodeTestWindow.h"

namespace zarvo {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

}  // namespace

void KeyCodeTestWindow::PaintClient(Canvas& canvas, int width, int height) {
  canvas.Rectangle(0, 0, width, height, kFill, Pen{kBlack, 1});
  canvas.Text(10, 5, "Key Code Test Output:", kBlack, kFill);
  // A raised button face: light on the top and left edges, dark on the bottom and right.
  canvas.Line(kQuitLeft, kQuitBottom, kQuitLeft, kQuitTop, Pen{kWhite, 1});
  canvas.Line(kQuitLeft, kQuitTop, kQuitRight, kQuitTop, Pen{kWhite, 1});
  canvas.Line(kQuitRight, kQuitTop, kQuitRight, kQuitBottom, Pen{kBlack, 1});
  canvas.Line(kQuitRight, kQuitBottom, kQuitLeft, kQuitBottom, Pen{kBlack, 1});
  canvas.Text(580, 7, "Quit", kBlack, kFill);
}

}  // namespace zarvo
