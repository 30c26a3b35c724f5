/*
 * The Qt widget side of the keyboard view. A paint event wraps a QPainter in a QtCanvas with the
 * widget's font and lets the keyboard view draw the whole client area. A left click reaches the
 * keyboard view as a widget coordinate. A key press or release reaches it only when the key
 * translation makes a key of it. Repaint requests become Qt update calls for the whole widget or
 * for one of two fixed areas.
 */
#include "view/CZarvoView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "view/QtCanvas.h"
#include "view/ViewPainter.h"

namespace zarvo {
namespace {

// A box holds edges but QRect wants a width and height: a box from left 10 to right 30 becomes x
// 10, width 20.
QRect ToQRect(view::Box box) { return QRect(box.left, box.top, box.right - box.left, box.bottom - box.top); }

}  // namespace

CZarvoView::CZarvoView(KeyboardView& view, QWidget* parent)
    : QWidget(parent), view_(view), keyTranslation_(CreateSystemKeyTranslation()) {
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  // StrongFocus lets both a click and Tab give the widget focus, which the key handlers need to
  // receive anything.
  setFocusPolicy(Qt::StrongFocus);
  // Every paint covers the whole client area, so the toolkit need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Qt folds update calls into one later paintEvent. A smaller area only limits the region painted
// on screen, because paintEvent still asks the view to paint everything.
void CZarvoView::Repaint(KeyboardView::RepaintArea area) {
  switch (area) {
    case KeyboardView::RepaintArea::All:
      update();
      break;
    case KeyboardView::RepaintArea::ContentLine:
      update(ToQRect(view::kContentLine));
      break;
    case KeyboardView::RepaintArea::KeyInformation:
      update(ToQRect(view::kKeyInformationArea));
      break;
  }
}

CZarvoView::~CZarvoView() = default;

// A translation that yields no key counts as not taken, just like a key the view refuses, so the
// caller passes it on.
bool CZarvoView::HandOn(QKeyEvent* event) {
  const std::optional<KeyEvent> key = keyTranslation_->ToKeyEvent(FactsOf(*event));
  return key && view_.OnKeyEvent(*key);
}

void CZarvoView::keyPressEvent(QKeyEvent* event) {
  // An event the view did not take goes to QWidget, which ignores it so that a parent widget can
  // still see it.
  if (!HandOn(event)) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
}

void CZarvoView::keyReleaseEvent(QKeyEvent* event) {
  if (!HandOn(event)) {
    QWidget::keyReleaseEvent(event);
    return;
  }
  event->accept();
}

bool CZarvoView::focusNextPrevChild(bool /*next*/) { return false; }

void CZarvoView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  QtCanvas canvas(painter, font_);
  view_.Paint(canvas, width(), height());
}

void CZarvoView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // position() is fractional; toPoint rounds it to the whole pixel the view's hit tests use.
    const QPoint point = event->position().toPoint();
    view_.OnLButtonDown(point.x(), point.y());
  }
  QWidget::mousePressEvent(event);
}

}  // namespace zarvo
