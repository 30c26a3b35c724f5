#pragma once
// A dialog resource as data: its controls in creation order (also the order of the Tab key), each with its kind,
// text and place in dialog units. The front ends make their widgets from it, so the desktop and the page show the
// same dialog.
#include <span>
#include <string_view>

namespace zarvo {

enum class ControlKind { Button, DefaultButton, Edit, Radio, Check, Label, Group, DropDown };

struct ControlLayout {
  int id;  // 0: the control has no id
  ControlKind kind;
  const char* text;
  int x, y, width, height;  // dialog units
};

// What a control of the layout is for the settings the dialog opens with: some come and go with them (the
// keyboard's own RS232 port), and a list's texts belong to the settings rather than to the resource.
struct ControlState {
  std::span<const std::string_view> items;  // a drop-down list's texts; none for any other control
  bool shown = true;
  bool enabled = true;
};

// A dialog's client area in dialog units.
struct DialogSize {
  int width, height;
};

}  // namespace zarvo
