#pragma once
// A dialog resource as data: its controls in creation order (also the order of the Tab key), each with its kind,
// text and place in dialog units. The front ends make their widgets from it, so the desktop and the page show the
// same dialog.
namespace zarvo {

enum class ControlKind { Button, DefaultButton, Edit, Radio, Check, Label, Group, DropDown };

struct ControlLayout {
  int id;  // 0: the control has no id
  ControlKind kind;
  const char* text;
  int x, y, width, height;  // dialog units
};

}  // namespace zarvo
