#include "view/QtCanvas.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QPolygon>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdlib>

#include "view/OemGlyphs.h"
#include "view/ViewPainter.h"

namespace zarvo {
namespace {

QColor ToQColor(Rgb colour) { return QColor(colour.red, colour.green, colour.blue); }

QPen ToQPen(Pen pen) {
  QPen qpen(ToQColor(pen.colour));
  qpen.setWidth(pen.width);
  qpen.setCapStyle(Qt::FlatCap);
  return qpen;
}

int Step(int from, int to) { return to > from ? 1 : (to < from ? -1 : 0); }

}  // namespace

QFont ProgressFont() {
  static const QFont font = [] {
    QFont wanted;
    wanted.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
    wanted.setStyleHint(QFont::SansSerif);
    wanted.setWeight(QFont::Normal);
    // The largest size whose ascent and descent together fit the cell.
    for (int pixels = kProgressCellHeight; pixels > 1; --pixels) {
      wanted.setPixelSize(pixels);
      if (QFontMetrics(wanted).height() <= kProgressCellHeight) break;
    }
    return wanted;
  }();
  return font;
}

QtCanvas::QtCanvas(QPainter& painter, const ViewFont& font) : painter_(painter), font_(font) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setFont(font_.Font());
}

void QtCanvas::Rectangle(int left, int top, int right, int bottom, Rgb fill, Pen border) {
  if (right <= left || bottom <= top) return;
  painter_.fillRect(QRect(left, top, right - left, bottom - top), ToQColor(fill));
  painter_.setPen(ToQPen(border));
  painter_.setBrush(Qt::NoBrush);
  // A 1-pixel outline of QRect(l, t, w - 1, h - 1) covers exactly the pixels l..r-1 and t..b-1.
  painter_.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

void QtCanvas::Line(int x1, int y1, int x2, int y2, Pen pen) {
  if (x1 == x2 && y1 == y2) return;
  // The end point belongs to the next segment of an outline, so it is left out, as the view's geometry expects.
  if (x1 != x2 && y1 != y2) {
    painter_.setPen(ToQPen(pen));
    painter_.drawLine(x1, y1, x2 - Step(x1, x2), y2 - Step(y1, y2));
    return;
  }
  // Straight lines are plain fills: a pen of width w covers w pixels across, centred on the line as far as an even
  // width allows.
  const int before = pen.width / 2;
  const int across = std::max(1, pen.width);
  if (y1 == y2) {
    const int left = x1 < x2 ? x1 : x2 + 1;
    painter_.fillRect(QRect(left, y1 - before, std::abs(x2 - x1), across), ToQColor(pen.colour));
  } else {
    const int top = y1 < y2 ? y1 : y2 + 1;
    painter_.fillRect(QRect(x1 - before, top, across, std::abs(y2 - y1)), ToQColor(pen.colour));
  }
}

void QtCanvas::Text(int x, int y, std::string_view bytes, Rgb colour, Rgb background) {
  if (bytes.empty()) return;
  const int count = static_cast<int>(bytes.size());
  painter_.fillRect(QRect(x, y, count * view::kCharacterAdvance, view::kLineHeight), ToQColor(background));

  const QRawFont& raw = font_.RawFont();
  if (!raw.isValid()) return;
  // Every glyph gets its own 7-pixel column whatever the face's own advance is, so the caret under column c
  // always stands under the c-th character. Blanks are the background alone.
  QString glyphs;
  QList<QPointF> positions;
  glyphs.reserve(count);
  positions.reserve(count);
  for (int i = 0; i < count; ++i) {
    const auto byte = static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]);
    if (byte == ' ') continue;
    glyphs.append(QChar(OemGlyph(byte)));
    positions.append(QPointF(i * view::kCharacterAdvance, 0));
  }
  if (glyphs.isEmpty()) return;
  const QList<quint32> indexes = raw.glyphIndexesForString(glyphs);
  if (indexes.size() != positions.size()) return;

  QGlyphRun run;
  run.setRawFont(raw);
  run.setGlyphIndexes(indexes);
  run.setPositions(positions);
  painter_.setPen(ToQColor(colour));
  painter_.drawGlyphRun(QPointF(x, y + font_.Baseline()), run);
}

void QtCanvas::ProgressText(int x, int y, std::string_view bytes, Rgb colour, Rgb background) {
  if (bytes.empty()) return;
  const QFont font = ProgressFont();
  const QFontMetrics metrics(font);
  const QString text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  painter_.fillRect(QRect(x, y, metrics.horizontalAdvance(text), kProgressCellHeight), ToQColor(background));
  painter_.save();
  painter_.setFont(font);
  painter_.setPen(ToQColor(colour));
  painter_.drawText(QPoint(x, y + metrics.ascent()), text);
  painter_.restore();
}

void QtCanvas::Polygon(std::span<const Point> corners, Rgb fill, std::optional<Pen> outline) {
  if (corners.size() < 3) return;
  QPolygon polygon;
  polygon.reserve(static_cast<qsizetype>(corners.size()));
  for (const Point corner : corners) polygon.append(QPoint(corner.x, corner.y));
  painter_.save();
  // The pen's own square ends and joins: an outline through the corner pixels themselves.
  if (outline) {
    painter_.setPen(QPen(ToQColor(outline->colour), outline->width));
  } else {
    painter_.setPen(Qt::NoPen);
  }
  painter_.setBrush(ToQColor(fill));
  painter_.drawPolygon(polygon);
  painter_.restore();
}

void QtCanvas::Ellipse(int left, int top, int right, int bottom, Rgb fill, Pen border) {
  if (right <= left || bottom <= top) return;
  painter_.save();
  painter_.setPen(QPen(ToQColor(border.colour), border.width));
  painter_.setBrush(ToQColor(fill));
  painter_.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
  painter_.restore();
}

}  // namespace zarvo
