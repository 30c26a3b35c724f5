#include "view/DecimalGroups.h"

#include <algorithm>

namespace zarvo {

namespace {

// The group index of every character of the text (-1 for a character no group shows), and each group's span.
struct GroupWalk {
  std::vector<int> owner;
  std::vector<TextSpan> groups;
};

GroupWalk WalkGroups(std::string_view text) {
  // The same walk as the ASCII text check: escapes first, a "[" opens a word (dropping an open one), a "]"
  // closes it, any other character outside a word is a plain character.
  GroupWalk walk;
  const int length = static_cast<int>(text.size());
  walk.owner.assign(text.size(), -1);
  std::vector<int> wordCharacters;
  int wordStart = -1;
  for (int i = 0; i < length;) {
    const char c = text[static_cast<std::size_t>(i)];
    const bool doubled = i + 1 < length && text[static_cast<std::size_t>(i + 1)] == c;
    if ((c == '[' || c == ']') && doubled) {
      walk.owner[static_cast<std::size_t>(i)] = walk.owner[static_cast<std::size_t>(i + 1)] =
          static_cast<int>(walk.groups.size());
      walk.groups.push_back({i, i + 2});
      i += 2;
      continue;
    }
    if (c == '[') {
      wordStart = i;
      wordCharacters.assign(1, i);
    } else if (c == ']') {
      if (wordStart >= 0) {
        wordCharacters.push_back(i);
        for (int own : wordCharacters) walk.owner[static_cast<std::size_t>(own)] = static_cast<int>(walk.groups.size());
        walk.groups.push_back({wordStart, i + 1});
      }
      wordStart = -1;
      wordCharacters.clear();
    } else if (wordStart >= 0) {
      wordCharacters.push_back(i);
    } else {
      walk.owner[static_cast<std::size_t>(i)] = static_cast<int>(walk.groups.size());
      walk.groups.push_back({i, i + 1});
    }
    ++i;
  }
  return walk;
}

}  // namespace

std::vector<TextSpan> DecimalGroups(std::string_view text) { return WalkGroups(text).groups; }

int EraseDecimalGroup(std::string& text, int group) {
  const GroupWalk walk = WalkGroups(text);
  if (group < 0 || group >= static_cast<int>(walk.groups.size())) return 0;
  std::string kept;
  kept.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (walk.owner[i] != group) kept.push_back(text[i]);
  }
  const int removed = static_cast<int>(text.size() - kept.size());
  text = std::move(kept);
  return removed;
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
