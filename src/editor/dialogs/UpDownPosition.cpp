/*
 * Reads a number edit's text and keeps an up/down control's position: ParseWholeNumber reads the
 * digits, Parse applies the range, and Take and StepBy change position_ only from values that pass
 * both.
 */
#include "dialogs/UpDownPosition.h"

#include <cctype>
#include <limits>

namespace zarvo {

// Blanks are trimmed at both ends only, so a blank between digits counts as a non-digit; an empty
// text or a sign alone gives none.
std::optional<int> ParseWholeNumber(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])) != 0) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])) != 0) --end;
  bool negative = false;
  if (begin < end && (text[begin] == '+' || text[begin] == '-')) {
    negative = text[begin] == '-';
    ++begin;
  }
  if (begin == end) return std::nullopt;
  long long value = 0;
  for (std::size_t i = begin; i < end; ++i) {
    if (std::isdigit(static_cast<unsigned char>(text[i])) == 0) return std::nullopt;
    value = value * 10 + (text[i] - '0');
    // Checked after each digit, so "2147483648" gives none, with or without a minus sign.
    if (value > std::numeric_limits<int>::max()) return std::nullopt;
  }
  return static_cast<int>(negative ? -value : value);
}

std::optional<int> UpDownPosition::Parse(std::string_view text) const {
  const std::optional<int> value = ParseWholeNumber(text);
  if (!value || *value < minimum_ || *value > maximum_) return std::nullopt;
  return value;
}

int UpDownPosition::Take(std::string_view text) {
  if (const std::optional<int> typed = Parse(text)) position_ = *typed;
  return position_;
}

int UpDownPosition::StepBy(std::string_view text, int steps) {
  // With range 1..9 and the edit showing "5", three steps give 8 and ten stop at 9; text that is
  // not valid steps from the last position.
  position_ = std::clamp(Take(text) + steps, minimum_, maximum_);
  return position_;
}

}  // namespace zarvo
