#include "dialogs/UpDownControl.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zarvo {

UpDownControl::UpDownControl(QLineEdit* buddy, int minimum, int maximum, int position, QWidget* parent)
    : QWidget(parent), buddy_(buddy), minimum_(minimum), maximum_(maximum),
      position_(std::clamp(position, minimum, maximum)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  up_ = new QToolButton(this);
  down_ = new QToolButton(this);
  for (QToolButton* button : {up_, down_}) {
    button->setArrowType(button == up_ ? Qt::UpArrow : Qt::DownArrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(button);
  }
  connect(up_, &QToolButton::clicked, this, [this] { StepBy(1); });
  connect(down_, &QToolButton::clicked, this, [this] { StepBy(-1); });
  buddy_->setText(QString::number(position_));
  buddy_->installEventFilter(this);
}

std::optional<int> UpDownControl::EditValue() const {
  bool number = false;
  const int value = buddy_->text().trimmed().toInt(&number);
  if (!number || value < minimum_ || value > maximum_) return std::nullopt;
  return value;
}

int UpDownControl::Position() const {
  if (const std::optional<int> typed = EditValue()) position_ = *typed;
  return position_;
}

void UpDownControl::StepBy(int steps) {
  position_ = std::clamp(Position() + steps, minimum_, maximum_);
  buddy_->setText(QString::number(position_));
  buddy_->selectAll();
}

bool UpDownControl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == buddy_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      StepBy(key == Qt::Key_Up ? 1 : -1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace zarvo
