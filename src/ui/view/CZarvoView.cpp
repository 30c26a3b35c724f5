#include "view/CZarvoView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "view/QtCanvas.h"
#include "view/ViewPainter.h"

namespace zarvo {
namespace {

QRect ToQRect(view::Box box) { return QRect(box.left, box.top, box.right - box.left, box.bottom - box.top); }

}  // namespace

CZarvoView::CZarvoView(CZarvoDoc& document, UserInterfaceServices& services, QWidget* parent)
    : QWidget(parent), core_(document, services), keyTranslation_(CreateSystemKeyTranslation()) {
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  setFocusPolicy(Qt::StrongFocus);
  // Every paint covers the whole client area, so the toolkit need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  core_.SetRepaintTarget([this](RepaintArea area) {
    switch (area) {
      case RepaintArea::All:
        update();
        break;
      case RepaintArea::ContentLine:
        update(ToQRect(view::kContentLine));
        break;
      case RepaintArea::KeyInformation:
        update(ToQRect(view::kKeyInformationArea));
        break;
    }
  });
}

CZarvoView::~CZarvoView() = default;

bool CZarvoView::HandOn(QKeyEvent* event) {
  const std::optional<KeyEvent> key = keyTranslation_->ToKeyEvent(FactsOf(*event));
  return key && core_.OnKeyEvent(*key);
}

void CZarvoView::keyPressEvent(QKeyEvent* event) {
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
  core_.Paint(canvas, width(), height());
}

void CZarvoView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QPoint point = event->position().toPoint();
    OnLButtonDown(point.x(), point.y());
  }
  QWidget::mousePressEvent(event);
}

}  // namespace zarvo
