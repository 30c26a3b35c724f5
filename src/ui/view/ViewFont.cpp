#include "view/ViewFont.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <cmath>

#include "view/ViewPainter.h"

namespace zarvo {

ViewFont::ViewFont() {
  QFont wanted(QString::fromLatin1(kFamily));
  wanted.setPixelSize(kPixelSize);
  wanted.setWeight(QFont::Bold);
  wanted.setStyleHint(QFont::Monospace, QFont::PreferDefault);
  wanted.setFixedPitch(true);
  QFontInfo info(wanted);
  monospace_ = info.fixedPitch();
  font_ = wanted;
  if (!monospace_) {
    // The stock default font still draws every glyph; the canvas keeps the 7-pixel columns on its own.
    font_ = QGuiApplication::font();
    font_.setPixelSize(kPixelSize);
    font_.setWeight(QFont::Bold);
  }
  rawFont_ = QRawFont::fromFont(font_);
  if (rawFont_.isValid()) {
    const double textHeight = rawFont_.ascent() + rawFont_.descent();
    baseline_ = static_cast<int>(std::lround((view::kLineHeight - textHeight) / 2.0 + rawFont_.ascent()));
  }
}

}  // namespace zarvo
