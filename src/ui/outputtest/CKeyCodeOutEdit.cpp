#include "outputtest/CKeyCodeOutEdit.h"

#include <QKeyEvent>
#include <QScrollBar>

#include "outputtest/CKeyCodeOutView.h"

namespace zarvo {

CKeyCodeOutEdit::CKeyCodeOutEdit(CKeyCodeOutView& window, QWidget* parent) : QPlainTextEdit(parent), window_(window) {
  setObjectName(QStringLiteral("KeyCodeOutEdit"));
  setReadOnly(true);
  // Read-only, yet the arrow keys still move a caret through the text, as in any read-only edit box.
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape(QFrame::Box);
  setFocusPolicy(Qt::ClickFocus);
}

void CKeyCodeOutEdit::ShowText(const QString& text) {
  if (toPlainText() != text) setPlainText(text);
  // The newest keys are the ones being checked, so the end of the text stays in sight.
  moveCursor(QTextCursor::End);
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

bool CKeyCodeOutEdit::event(QEvent* event) {
  // An edit box claims Ctrl+C and the like for itself; the frame's shortcuts must take their keys first here too,
  // so they never show up in the test's text.
  if (event->type() == QEvent::ShortcutOverride) {
    event->ignore();
    return false;
  }
  return QPlainTextEdit::event(event);
}

void CKeyCodeOutEdit::keyPressEvent(QKeyEvent* event) {
  window_.OnKeyEvent(*event);
  QPlainTextEdit::keyPressEvent(event);
  // Written down once: a key the read-only box has no use for must not go on to the window as well.
  event->accept();
}

void CKeyCodeOutEdit::keyReleaseEvent(QKeyEvent* event) {
  window_.OnKeyEvent(*event);
  QPlainTextEdit::keyReleaseEvent(event);
  event->accept();
}

void CKeyCodeOutEdit::mousePressEvent(QMouseEvent* event) {
  // A click into the text box is a click into the test window: it becomes the active view.
  window_.OnClientClick(-1, -1);
  QPlainTextEdit::mousePressEvent(event);
}

}  // namespace zarvo
