#pragma once
// The Qt widgets of a dialog the editor core lays out (dialogs/DialogLayout.h). Buttons, radio buttons, check boxes,
// labels and group boxes are the same in every such dialog; edits and drop-down lists carry each dialog's own
// validators, items and event filters, so the dialog makes those itself.
#include <functional>
#include <map>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "dialogs/DialogFont.h"
#include "dialogs/DialogLayout.h"

class QComboBox;
class QWidget;

namespace zarvo {

// Makes the widget of one Edit or DropDown of the layout, on the dialog; MakeLayoutControls places it.
using OwnControlMaker = std::function<QWidget*(const ControlLayout&)>;

// Makes the layout's controls on the dialog in the layout's order, which is also their tab order, and places them.
// Returns the controls that have an id, with it.
std::vector<std::pair<int, QWidget*>> MakeLayoutControls(QWidget& dialog, std::span<const ControlLayout> layout,
                                                         const QtDialogUnits& units, const OwnControlMaker& makeOwn);

// A drop-down list of the layout with the texts its form gives it.
QComboBox* MakeLayoutList(QWidget& dialog, std::span<const std::string_view> items);

// Shows and enables each control as the dialog's form says for the settings it opened with (`stateOf`, the form's
// StateOf), and gives the dialog its client size.
void ApplyFormStates(QWidget& dialog, const std::map<int, QWidget*>& controls,
                     const std::function<ControlState(int id)>& stateOf, DialogSize clientSize,
                     const QtDialogUnits& units);

}  // namespace zarvo
