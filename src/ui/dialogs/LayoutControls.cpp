/*
 * Turns a layout table into Qt widgets on a dialog and applies a form's enabled and shown states
 * to them. MakeLayoutControls builds the widget for each entry, asks the caller's OwnControlMaker
 * for edits and drop-downs, places every widget through `units` and returns the widgets that carry
 * an id. MakeLayoutList makes a filled drop-down that such a maker can return. ApplyFormStates
 * then takes those widgets keyed by id, sets each one's state and fixes the dialog's size.
 */
#include "dialogs/LayoutControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QWidget>

namespace zarvo {

std::vector<std::pair<int, QWidget*>> MakeLayoutControls(QWidget& dialog, std::span<const ControlLayout> layout,
                                                         const QtDialogUnits& units, const OwnControlMaker& makeOwn) {
  std::vector<std::pair<int, QWidget*>> controls;
  // Group boxes are collected here so that the pass after the loop can push each one under the
  // controls and let mouse clicks through it.
  std::vector<QGroupBox*> groups;
  for (const ControlLayout& control : layout) {
    const QString text = QString::fromLatin1(control.text);
    QWidget* widget = nullptr;
    switch (control.kind) {
      case ControlKind::Button:
      case ControlKind::DefaultButton: {
        auto* button = new QPushButton(text, &dialog);
        button->setDefault(control.kind == ControlKind::DefaultButton);
        widget = button;
        break;
      }
      case ControlKind::Edit:
      case ControlKind::DropDown:
        // The dialog's own maker builds the widget. It must return one, because the geometry below
        // is set on it without a check.
        widget = makeOwn(control);
        break;
      case ControlKind::Radio:
        widget = new QRadioButton(text, &dialog);
        break;
      case ControlKind::Check:
        widget = new QCheckBox(text, &dialog);
        break;
      case ControlKind::Label:
        widget = new QLabel(text, &dialog);
        break;
      case ControlKind::Group: {
        auto* group = new QGroupBox(text, &dialog);
        groups.push_back(group);
        widget = group;
        break;
      }
    }
    // The closed height comes from the widget's own size hint, so the layout's height value is
    // never used for a drop-down.
    if (control.kind == ControlKind::DropDown) {
      // A drop-down list's size in the resource includes its dropped-down list; closed it is one line high.
      widget->setGeometry(units.X(control.x), units.Y(control.y), units.X(control.width), widget->sizeHint().height());
    } else {
      widget->setGeometry(units.Rect(control.x, control.y, control.width, control.height));
    }
    // A control with id 0 is still made and placed but is not returned, so nothing can look it up
    // later.
    if (control.id != 0) controls.emplace_back(control.id, widget);
  }
  // Group boxes only frame their controls: beneath them and transparent for the mouse.
  for (QGroupBox* group : groups) {
    group->lower();
    group->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  return controls;
}

QComboBox* MakeLayoutList(QWidget& dialog, std::span<const std::string_view> items) {
  auto* list = new QComboBox(&dialog);
  for (std::string_view item : items) list->addItem(QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size())));
  return list;
}

void ApplyFormStates(QWidget& dialog, const std::map<int, QWidget*>& controls,
                     const std::function<ControlState(int id)>& stateOf, DialogSize clientSize,
                     const QtDialogUnits& units) {
  // Each id in the map is asked for its state once. A widget that is not in the map keeps the
  // state it was made with.
  for (const auto& [id, control] : controls) {
    const ControlState state = stateOf(id);
    control->setEnabled(state.enabled);
    control->setVisible(state.shown);
  }
  // The fixed client size keeps the user from resizing the dialog away from the layout.
  dialog.setFixedSize(units.Size(clientSize.width, clientSize.height));
}

}  // namespace zarvo
