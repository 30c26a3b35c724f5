/*
 * Shows the key-code output test as a child window over the keyboard view. The window paints its
 * own border and title bar. ClientArea paints the test's picture and passes clicks on, and a
 * read-only CKeyCodeOutEdit sits inside it. Keys from any of the three go to OnKeyEvent, which
 * turns them into a PC key message with its lock state, gives it to the test and refreshes the
 * text. Update shows and raises the window while the test is active. When the test ends it hides
 * the window and hands focus back to the keyboard view.
 */
#include "outputtest/CKeyCodeOutView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "input/KeyTranslation.h"
#include "input/LockKeys.h"
#include "outputtest/CKeyCodeOutEdit.h"
#include "view/QtCanvas.h"

namespace zarvo {
namespace {

// The client area below the title bar: all the test's coordinates are counted from its corner.
class ClientArea final : public QWidget {
 public:
  ClientArea(CKeyCodeOutView& window, const ViewFont& font) : QWidget(&window), window_(window), font_(font) {
    setObjectName(QStringLiteral("KeyCodeOutClient"));
    setFocusPolicy(Qt::ClickFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QtCanvas canvas(painter, font_);
    CKeyCodeOutView::PaintClient(canvas, width(), height());
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) {
      const QPoint point = event->position().toPoint();
      window_.OnClientClick(point.x(), point.y());
    }
  }
  // The base handler is not called, so the event stays accepted and does not also reach the
  // window's own handler, which would record the key twice.
  void keyPressEvent(QKeyEvent* event) override { window_.OnKeyEvent(*event); }
  void keyReleaseEvent(QKeyEvent* event) override { window_.OnKeyEvent(*event); }

 private:
  CKeyCodeOutView& window_;
  const ViewFont& font_;
};

}  // namespace

CKeyCodeOutView::CKeyCodeOutView(QWidget& keyboardView, KeyCodeTestWindow& test, const LockKeys& lockKeys,
                                 std::unique_ptr<KeyTranslation> translation)
    : QWidget(&keyboardView),
      keyboardView_(keyboardView),
      translation_(translation ? std::move(translation) : CreateSystemKeyTranslation()),
      lockKeys_(lockKeys),
      test_(test) {
  setObjectName(QStringLiteral("KeyCodeTest"));
  setWindowTitle(QString::fromLatin1(kTitle));
  setGeometry(kLeft, kTop, kRight - kLeft, kBottom - kTop);
  setFocusPolicy(Qt::ClickFocus);
  client_ = new ClientArea(*this, font_);
  // The client area is inset by the border on each side and by the caption below the top border;
  // with a width of 400 and a border of 3 it is 394 wide.
  client_->setGeometry(kBorder, kBorder + kCaptionHeight, width() - 2 * kBorder,
                       height() - 2 * kBorder - kCaptionHeight);
  // The text box is a child of the client area, so its kText rectangle is in client coordinates.
  textBox_ = new CKeyCodeOutEdit(*this, client_);
  textBox_->setFont(font_.Font());
  textBox_->setGeometry(kTextLeft, kTextTop, kTextRight - kTextLeft, kTextBottom - kTextTop);
  // The window starts hidden, and Update shows it only once the test is active.
  hide();
}

CKeyCodeOutView::~CKeyCodeOutView() = default;

void CKeyCodeOutView::SetClickHandlers(std::function<void(int x, int y)> clientClick,
                                       std::function<void()> frameClick) {
  clientClick_ = std::move(clientClick);
  frameClick_ = std::move(frameClick);
}

void CKeyCodeOutView::Update() {
  // Refreshing first keeps the text current whether the window is about to show or hide.
  Refresh();
  if (test_.IsActive()) {
    show();
    raise();
    return;
  }
  // If the window is already hidden, the function returns here, so repeated calls while the test
  // is inactive do not take focus from the keyboard view.
  if (isHidden()) return;
  hide();
  keyboardView_.show();
  keyboardView_.setFocus(Qt::OtherFocusReason);
  keyboardView_.update();
}

void CKeyCodeOutView::OnTestKeyDown(const KeyMessage& key) { OnTestKeyDown(key, lockKeys_.State()); }

void CKeyCodeOutView::OnTestKeyDown(const KeyMessage& key, const LockKeyState& locks) {
  test_.OnTestKey(key, locks);
  Refresh();
}

// A key-up only reaches the output and does not refresh the text box.
void CKeyCodeOutView::OnTestKeyUp(const KeyMessage& key) { test_.Output().OnKeyUp(key); }

bool CKeyCodeOutView::OnKeyEvent(const QKeyEvent& event) {
  const KeyEventFacts facts = FactsOf(event);
  // The translation settles the lock state for this event from the event and the state read now,
  // and the same locks go to the test.
  const LockKeyState locks = translation_->LocksAt(facts, lockKeys_.State());
  const std::optional<KeyMessage> key = translation_->Translate(facts, locks);
  // F10 and keys pressed with Alt come as system keys, which the test does not receive.
  if (!key || key->systemKey) return false;
  test_.OnTestKey(*key, locks);
  Refresh();
  return true;
}

void CKeyCodeOutView::OnClientClick(int x, int y) {
  // The text box passes -1, -1; without a handler the click is dropped.
  if (clientClick_) clientClick_(x, y);
}

void CKeyCodeOutView::Refresh() { textBox_->ShowText(QString::fromLatin1(test_.Output().Text())); }

void CKeyCodeOutView::paintEvent(QPaintEvent*) {
  // A child window's title bar, drawn here since a child widget has no frame of the windowing system's.
  QPainter painter(this);
  painter.setPen(Qt::black);
  // The outline is one pixel short on each side, since a one-pixel pen draws it one pixel wider
  // and taller than the size given.
  painter.drawRect(0, 0, width() - 1, height() - 1);
  painter.fillRect(kBorder, kBorder, width() - 2 * kBorder, kCaptionHeight, QColor(Layout::kCaption.red, Layout::kCaption.green, Layout::kCaption.blue));
  QFont caption = font();
  caption.setBold(true);
  painter.setFont(caption);
  painter.setPen(Qt::white);
  painter.drawText(QRect(kBorder + 4, kBorder, width() - 2 * kBorder - 8, kCaptionHeight),
                   Qt::AlignVCenter | Qt::AlignLeft, QString::fromLatin1(kTitle));
}

// The translation result is dropped: an event with no key message is simply not recorded.
void CKeyCodeOutView::keyPressEvent(QKeyEvent* event) { OnKeyEvent(*event); }
void CKeyCodeOutView::keyReleaseEvent(QKeyEvent* event) { OnKeyEvent(*event); }

void CKeyCodeOutView::mousePressEvent(QMouseEvent* event) {
  // A click on the title bar or the border: the window becomes the active view, nothing else.
  if (event->button() == Qt::LeftButton && frameClick_) frameClick_();
}

}  // namespace zarvo
