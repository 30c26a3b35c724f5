#include "view/DecimalGroups.h"

#include <algorithm>

namespace zarvo {

std::vector<TextSpan> DecimalGroups(std::string_view text) {
  // The same walk as the ASCII text check: escapes first, a "[" opens a word (dropping an open one), a "]"
  // closes it, any other character outside a word is a plain character.
  std::vector<TextSpan> groups;
  const int length = static_cast<int>(text.size());
  int wordStart = -1;
  for (int i = 0; i < length;) {
    const char c = text[static_cast<std::size_t>(i)];
    const bool doubled = i + 1 < length && text[static_cast<std::size_t>(i + 1)] == c;
    if ((c == '[' || c == ']') && doubled) {
      groups.push_back({i, i + 2});
      i += 2;
      continue;
    }
    if (c == '[') {
      wordStart = i;
    } else if (c == ']') {
      if (wordStart >= 0) groups.push_back({wordStart, i + 1});
      wordStart = -1;
    } else if (wordStart < 0) {
      groups.push_back({i, i + 1});
    }
    ++i;
  }
  return groups;
}

int TextCaretBeforeGroup(std::string_view text, int group) {
  const std::vector<TextSpan> groups = DecimalGroups(text);
  if (group < 0) return 0;
  if (group >= static_cast<int>(groups.size())) return static_cast<int>(text.size());
  return groups[static_cast<std::size_t>(group)].begin;
}

int GroupsBefore(std::string_view display, int displayCaret) {
  const int before = std::clamp(displayCaret, 0, static_cast<int>(display.size()));
  return static_cast<int>(std::count(display.begin(), display.begin() + before, ']'));
}

}  // namespace zarvo
