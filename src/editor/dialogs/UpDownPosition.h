#pragma once
// The position of a number edit's up/down control. The control keeps a position within its range; the arrows and
// the Up and Down keys step it and write it into the edit, stopping at the ends. What the user types counts only
// when it is a whole number within the range: anything else leaves the last valid position, which is what the
// dialog takes.
#include <algorithm>
#include <optional>
#include <string_view>

namespace zarvo {

// The whole number a text holds (blanks around it and a sign allowed), or none.
std::optional<int> ParseWholeNumber(std::string_view text);

class UpDownPosition {
 public:
  UpDownPosition(int minimum, int maximum, int position)
      : minimum_(minimum), maximum_(maximum), position_(std::clamp(position, minimum, maximum)) {}

  // The edit's number when it is valid; none otherwise.
  std::optional<int> Parse(std::string_view text) const;
  // The position once the edit holds `text`.
  int Take(std::string_view text);
  // One arrow press (or several): from the edit's text, clamped to the range; the edit then shows the result.
  int StepBy(std::string_view text, int steps);

  int Position() const { return position_; }
  int Minimum() const { return minimum_; }
  int Maximum() const { return maximum_; }

 private:
  int minimum_;
  int maximum_;
  int position_;
};

}  // namespace zarvo
