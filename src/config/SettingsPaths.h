#pragma once
// The settings of both dialogs under names a script can use: JSON paths such as "keyboard.beep_on_key" or
// "reader.tracks.0.prefix". Changing a value by name is held to what the dialog lets a user do, so a script can
// never store a setting the editor could not have stored.
#include <string>
#include <string_view>
#include <vector>

#include "KeyboardModels.h"
#include "KeyboardSettings.h"
#include "ReaderSettings.h"

namespace zarvo {

struct SettingsValues {
  KeyboardSettings keyboard;
  ReaderSettings reader;
};

// What a list of NAME=VALUE assignments did. On a refusal nothing may be written.
struct SettingsChange {
  bool keyboardChanged = false;  // the keyboard dialog's OK rules are to be applied
  bool readerChanged = false;    // the reader dialog's OK rules are to be applied
  std::string refusal;           // empty when every assignment was taken; else the message, one or more lines
  bool usageError = false;       // the refusal is about the NAME=VALUE form or an unknown name, not the value
};

// Applies the assignments in order. A value is refused with the dialog's own message where the dialog has one
// (the field check of a reader text), and otherwise with a message that says what the dialog would have taken:
// true or false for a check box, the texts of a list or radio group, 1 to 250 for the delay, no more characters
// than the edit box takes, only characters U+0001 to U+00FF (one byte each) in a text. The RS232 port settings
// exist for MV110 and MV130 only, the reader settings only for models with a reader. VALUE texts are UTF-8.
SettingsChange ApplyAssignments(SettingsValues& values, const KeyboardModel& model,
                                const std::vector<std::string>& assignments);

// One value as the JSON output shows it: its path ("keyboard.beep_on_key", "reader.tracks.0.prefix", the names
// --set takes) and the value as JSON text (true, 10, "%B").
struct SettingsLeaf {
  std::string path;
  std::string value;
};

// Every value of SettingsJson but the model's name, in its order, so that two templates' settings can be compared
// value by value under the names a script already knows.
std::vector<SettingsLeaf> SettingsLeaves(const SettingsValues& values, const KeyboardModel& model);

// One JSON object: {"model": ..., "keyboard": {...}, "reader": {...}}; "rs232" for MV110 and MV130 only, "reader"
// for models with a reader only. Texts as the edit boxes show them, bytes 0x80 to 0xFF as U+0080 to U+00FF.
std::string SettingsJson(const SettingsValues& values, const KeyboardModel& model);

// The same settings in the dialogs' own words, one per line ("Enable beeping when a key typed: on").
std::string SettingsLines(const SettingsValues& values, const KeyboardModel& model);

// A byte string (each byte one Latin-1 character) as a JSON string literal, quotes included.
std::string JsonString(std::string_view bytes);

// The image's bytes are Latin-1 characters; command lines and JSON are UTF-8.
std::string Latin1ToUtf8(std::string_view bytes);

}  // namespace zarvo
