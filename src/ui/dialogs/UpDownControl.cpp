/*
 * Pairs a line edit with two arrow buttons that step its number within a range. UpDownPosition
 * holds the range and the last valid value. Each step and each Position call reads the edit's text
 * through it, so typing and stepping share one state. The buttons, and the Up and Down keys
 * pressed in the edit, all end in StepBy.
 */
#include "dialogs/UpDownControl.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zarvo {

UpDownControl::UpDownControl(QLineEdit* buddy, int minimum, int maximum, int position, QWidget* parent)
    : QWidget(parent), buddy_(buddy), position_(minimum, maximum, position) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  up_ = new QToolButton(this);
  down_ = new QToolButton(this);
  for (QToolButton* button : {up_, down_}) {
    button->setArrowType(button == up_ ? Qt::UpArrow : Qt::DownArrow);
    // While a button is held down, it keeps sending clicks.
    button->setAutoRepeat(true);
    // NoFocus keeps the keyboard focus in the edit while the buttons are clicked.
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(button);
  }
  connect(up_, &QToolButton::clicked, this, [this] { StepBy(1); });
  connect(down_, &QToolButton::clicked, this, [this] { StepBy(-1); });
  buddy_->setText(QString::number(position_.Position()));
  // The filter lets the Up and Down keys pressed in the edit step the value.
  buddy_->installEventFilter(this);
}

std::string UpDownControl::EditText() const { return buddy_->text().toLatin1().toStdString(); }

int UpDownControl::Position() const { return position_.Take(EditText()); }

void UpDownControl::StepBy(int steps) {
  // The step starts from the edit's current text, so a number just typed is where the step begins.
  buddy_->setText(QString::number(position_.StepBy(EditText(), steps)));
  buddy_->selectAll();
}

bool UpDownControl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == buddy_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      StepBy(key == Qt::Key_Up ? 1 : -1);
      // The key is consumed, so the edit never sees the arrow keys.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace zarvo
