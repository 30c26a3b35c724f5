#pragma once
// The keyboard view's one font: a bold monospace face whose glyphs fit the 7-pixel columns of the content line.
#include <QFont>
#include <QRawFont>

namespace zarvo {

class ViewFont {
 public:
  // The face the project's set-up installs; any monospace face stands in when it is missing.
  static constexpr const char* kFamily = "DejaVu Sans Mono";
  static constexpr int kPixelSize = 12;

  ViewFont();

  const QFont& Font() const { return font_; }
  const QRawFont& RawFont() const { return rawFont_; }
  // False when no usable face was found and the application's default font is used instead.
  bool IsMonospaceFace() const { return monospace_; }
  // Distance from the top of a 16-pixel text cell to the baseline.
  int Baseline() const { return baseline_; }

 private:
  QFont font_;
  QRawFont rawFont_;
  bool monospace_ = false;
  int baseline_ = 12;
};

}  // namespace zarvo
