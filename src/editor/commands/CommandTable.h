#pragma once
// The editor's command set as data: the menus with their labels, the prompt strings, the toolbar and the shortcut
// table. The frame builds its bars from these tables, and the texts are exactly what users and their manuals know.
#include <optional>
#include <span>
#include <string_view>

#include "commands/CommandIds.h"

namespace zarvo {

struct MenuItem {
  std::string_view label;  // empty: a separator
  CommandId id = 0;
  bool IsSeparator() const { return id == 0; }
};

struct MenuDefinition {
  std::string_view title;
  std::span<const MenuItem> items;
};

// The seven menus, left to right. A tab in a label and the hint after it ("\tCtrl+L") are label text only.
std::span<const MenuDefinition> MenuBarDefinition();

// The whole prompt string of a command: status-bar prompt, a newline, tooltip. Empty when the command has none.
std::string_view PromptString(CommandId id);
// The text before the first newline: shown in the status bar while the command is highlighted.
std::string_view StatusPrompt(CommandId id);
// The text after the first newline; none when the prompt string holds no newline.
std::optional<std::string_view> Tooltip(CommandId id);

// Toolbar buttons in six groups, left to right; 0 stands for the separator between groups.
std::span<const CommandId> ToolbarLayout();

struct Shortcut {
  unsigned modifiers;    // keymodifier bits (input/KeyEvent.h)
  std::string_view key;  // the key as a browser's KeyboardEvent.key names it: "N", "Backspace", "Delete", "F6"
  CommandId id;
};

// The frame's shortcut table, exactly. Its keys are taken whether or not their command can run now (F6 and Shift+F6
// lead to commands without a handler), so they never reach the keyboard view as typing.
std::span<const Shortcut> ShortcutTable();

// Whether a key with these modifiers (keymodifier bits) is one a menu label shows as its hint while no shortcut
// stands behind it (Ctrl+L, Ctrl+D, Ctrl+I, Ctrl+E). Such a key does nothing at all: a user who tries the hint must
// not find a letter typed into the key instead. `key` is named as in the shortcut table.
bool IsLabelOnlyHint(unsigned modifiers, std::string_view key);

}  // namespace zarvo
