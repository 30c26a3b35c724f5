#pragma once
// The ASCII decimal display shows each character, escaped bracket and function word of an ASCII text as one
// bracketed group. Editing in that display has to find the text behind a group: a word such as "[CR]" is four
// characters of text but one group, so counting groups is no index into the text.
#include <string>
#include <string_view>
#include <vector>

namespace zarvo {

struct TextSpan {
  int begin = 0;
  int end = 0;  // one past the last character
};

// The text each group of ToDecimalDisplay(text) stands for, in the order the groups are shown: from its first
// character to one past its last. A word can hold an escaped bracket ("[De[[lay5]" shows as [91][Delay5]); the
// escape is a group of its own inside the word's span.
std::vector<TextSpan> DecimalGroups(std::string_view text);

// Removes the characters of group `group` and no others (a word keeps the escapes inside it); returns how many
// characters went. Nothing is removed for a group the text does not have.
int EraseDecimalGroup(std::string& text, int group);

// The text caret in front of group `group` (the number of groups left of the display caret); the end of the text
// for the position after the last group.
int TextCaretBeforeGroup(std::string_view text, int group);

// Groups left of `displayCaret` in a decimal display form: one "]" closes each group.
int GroupsBefore(std::string_view display, int displayCaret);

}  // namespace zarvo
