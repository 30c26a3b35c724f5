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

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kCaption{0, 0, 128};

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
  void keyPressEvent(QKeyEvent* event) override { window_.OnKeyEvent(*event); }
  void keyReleaseEvent(QKeyEvent* event) override { window_.OnKeyEvent(*event); }

 private:
  CKeyCodeOutView& window_;
  const ViewFont& font_;
};

}  // namespace

CKeyCodeOutView::CKeyCodeOutView(QWidget& keyboardView, const LockKeys& lockKeys,
                                 std::unique_ptr<KeyTranslation> translation)
    : QWidget(&keyboardView),
      keyboardView_(keyboardView),
      translation_(translation ? std::move(translation) : CreateSystemKeyTranslation()),
      lockKeys_(lockKeys) {
  setObjectName(QStringLiteral("KeyCodeTest"));
  setWindowTitle(QString::fromLatin1(kTitle));
  setGeometry(kLeft, kTop, kRight - kLeft, kBottom - kTop);
  setFocusPolicy(Qt::ClickFocus);
  client_ = new ClientArea(*this, font_);
  client_->setGeometry(kBorder, kBorder + kCaptionHeight, width() - 2 * kBorder,
                       height() - 2 * kBorder - kCaptionHeight);
  textBox_ = new CKeyCodeOutEdit(*this, client_);
  textBox_->setFont(font_.Font());
  textBox_->setGeometry(kTextLeft, kTextTop, kTextRight - kTextLeft, kTextBottom - kTextTop);
  output_.Reset();
  hide();
}

CKeyCodeOutView::~CKeyCodeOutView() = default;

void CKeyCodeOutView::SetActivationListener(std::function<void(CommandTarget*)> listener) {
  activationListener_ = std::move(listener);
}

void CKeyCodeOutView::Start() {
  output_.Clear();
  Refresh();
  show();
  raise();
  active_ = true;
}

bool CKeyCodeOutView::OnKeyboardViewKey(const KeyMessage& key, const LockKeyState& locks) {
  if (!active_) return false;
  Dispatch(key, locks);
  return true;
}

void CKeyCodeOutView::Dispatch(const KeyMessage& key, const LockKeyState& locks) {
  if (key.IsRelease()) {
    OnTestKeyUp(key);
  } else {
    OnTestKeyDown(key, locks);
  }
}

void CKeyCodeOutView::OnTestKeyDown(const KeyMessage& key) { OnTestKeyDown(key, lockKeys_.State()); }

void CKeyCodeOutView::OnTestKeyDown(const KeyMessage& key, const LockKeyState& locks) {
  output_.OnKeyDown(key, locks.capsLock);
  Refresh();
}

void CKeyCodeOutView::OnTestKeyUp(const KeyMessage& key) { output_.OnKeyUp(key); }

bool CKeyCodeOutView::OnKeyEvent(const QKeyEvent& event) {
  const KeyEventFacts facts = FactsOf(event);
  const LockKeyState locks = translation_->LocksAt(facts, lockKeys_.State());
  const std::optional<KeyMessage> key = translation_->Translate(facts, locks);
  // F10 and keys pressed with Alt come as system keys, which the test does not receive.
  if (!key || key->systemKey) return false;
  Dispatch(*key, locks);
  return true;
}

void CKeyCodeOutView::OnClientClick(int x, int y) {
  const bool inQuitBox = x > kQuitLeft && x < kQuitRight && y > kQuitTop && y < kQuitBottom;
  if (!inQuitBox) {
    if (activationListener_) activationListener_(this);
    return;
  }
  hide();
  active_ = false;
  keyboardView_.show();
  keyboardView_.setFocus(Qt::OtherFocusReason);
  if (activationListener_) activationListener_(keyboardViewTarget_);
  keyboardView_.update();
}

void CKeyCodeOutView::Refresh() { textBox_->ShowText(QString::fromLatin1(output_.Text())); }

void CKeyCodeOutView::PaintClient(Canvas& canvas, int width, int height) {
  canvas.Rectangle(0, 0, width, height, kFill, Pen{kBlack, 1});
  canvas.Text(10, 5, "Key Code Test Output:", kBlack, kFill);
  // A raised button face: light on the top and left edges, dark on the bottom and right.
  canvas.Line(kQuitLeft, kQuitBottom, kQuitLeft, kQuitTop, Pen{kWhite, 1});
  canvas.Line(kQuitLeft, kQuitTop, kQuitRight, kQuitTop, Pen{kWhite, 1});
  canvas.Line(kQuitRight, kQuitTop, kQuitRight, kQuitBottom, Pen{kBlack, 1});
  canvas.Line(kQuitRight, kQuitBottom, kQuitLeft, kQuitBottom, Pen{kBlack, 1});
  canvas.Text(580, 7, "Quit", kBlack, kFill);
}

void CKeyCodeOutView::paintEvent(QPaintEvent*) {
  // A child window's title bar, drawn here since a child widget has no frame of the windowing system's.
  QPainter painter(this);
  painter.setPen(Qt::black);
  painter.drawRect(0, 0, width() - 1, height() - 1);
  painter.fillRect(kBorder, kBorder, width() - 2 * kBorder, kCaptionHeight, QColor(kCaption.red, kCaption.green, kCaption.blue));
  QFont caption = font();
  caption.setBold(true);
  painter.setFont(caption);
  painter.setPen(Qt::white);
  painter.drawText(QRect(kBorder + 4, kBorder, width() - 2 * kBorder - 8, kCaptionHeight),
                   Qt::AlignVCenter | Qt::AlignLeft, QString::fromLatin1(kTitle));
}

void CKeyCodeOutView::keyPressEvent(QKeyEvent* event) { OnKeyEvent(*event); }
void CKeyCodeOutView::keyReleaseEvent(QKeyEvent* event) { OnKeyEvent(*event); }

void CKeyCodeOutView::mousePressEvent(QMouseEvent* event) {
  // A click on the title bar or the border: the window becomes the active view, nothing else.
  if (event->button() == Qt::LeftButton && activationListener_) activationListener_(this);
}

}  // namespace zarvo
