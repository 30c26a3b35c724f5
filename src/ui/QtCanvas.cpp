#include "QtCanvas.h"

#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QString>

#include "OemGlyphs.h"
#include "ViewPainter.h"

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
  painter_.setPen(ToQPen(pen));
  // The end point belongs to the next segment of an outline, so it is left out as in every pen-plotting API the
  // view's geometry was laid out for.
  const bool straight = x1 == x2 || y1 == y2;
  const int endX = straight ? x2 - Step(x1, x2) : x2;
  const int endY = straight ? y2 - Step(y1, y2) : y2;
  painter_.drawLine(x1, y1, endX, endY);
}

void QtCanvas::Text(int x, int y, std::string_view bytes, Rgb colour, Rgb background) {
  if (bytes.empty()) return;
  const int count = static_cast<int>(bytes.size());
  painter_.fillRect(QRect(x, y, count * view::kCharacterAdvance, view::kLineHeight), ToQColor(background));

  const QRawFont& raw = font_.RawFont();
  if (!raw.isValid()) return;
  const std::u16string glyphs = OemToUtf16(bytes);
  const QList<quint32> indexes =
      raw.glyphIndexesForString(QString::fromUtf16(glyphs.data(), static_cast<qsizetype>(glyphs.size())));
  QList<QPointF> positions;
  positions.reserve(indexes.size());
  // Every glyph gets its own 7-pixel column whatever the face's own advance is, so the caret under column c
  // always stands under the c-th character.
  for (qsizetype i = 0; i < indexes.size(); ++i) positions.append(QPointF(i * view::kCharacterAdvance, 0));

  QGlyphRun run;
  run.setRawFont(raw);
  run.setGlyphIndexes(indexes);
  run.setPositions(positions);
  painter_.setPen(ToQColor(colour));
  painter_.drawGlyphRun(QPointF(x, y + font_.Baseline()), run);
}

}  // namespace zarvo
