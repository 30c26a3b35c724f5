#pragma once
// The ASCII decimal display shows each character, escaped bracket and function word of an ASCII text as one
// bracketed group. Editing in that display has to find the text behind a group: a word such as "[CR]" is four
// characters of text but one group, so counting groups is no index into the text.
#include <string_view>
#include <vector>

namespace zarvo {

struct TextSpan {
  int begin = 0;
  int end = 0;  // one past the last character
};

// The text each group of ToDecimalDisplay(text) stands for, in the order the groups are shown.
std::vector<TextSpan> DecimalGroups(std::string_view text);

// The text caret in front of group `group` (the number of groups left of the display caret); the end of the text
// for the position after the last group.
int TextCaretBeforeGroup(std::string_view text, int group);

// Groups left of `displayCaret` in a decimal display form: one "]" closes each group.
int GroupsBefore(std::string_view display, int displayCaret);

}  // namespace zarvo
