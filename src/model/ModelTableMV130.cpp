#include <array>

#include "ModelTables.h"

// MV130: a plain grid of 22 columns (A..V) and 8 rows, every key 25 x 25 at a pitch of 30.
// List position i is column i / 8 and row i % 8, and edits key number i + 1; the arrow keys
// wrap around at every edge of the grid.

namespace zarvo::model_tables {
namespace {

constexpr int kColumns = 22;
constexpr int kRows = 8;
constexpr int kKeys = kColumns * kRows;
constexpr int kNameLength = 2;

// Storage for the names "A1" .. "V8", which the layout's string views point into.
constexpr std::array<char, kKeys* kNameLength> kNames = [] {
  std::array<char, kKeys * kNameLength> names{};
  for (int i = 0; i < kKeys; ++i) {
    names[static_cast<std::size_t>(i * kNameLength)] = static_cast<char>('A' + i / kRows);
    names[static_cast<std::size_t>(i * kNameLength + 1)] = static_cast<char>('1' + i % kRows);
  }
  return names;
}();

constexpr std::array<KeyLayout, kKeys> MakeGrid() {
  std::array<KeyLayout, kKeys> layout{};
  for (int i = 0; i < kKeys; ++i) {
    const int column = i / kRows;
    const int row = i % kRows;
    KeyLayout& key = layout[static_cast<std::size_t>(i)];
    key.name = std::string_view(kNames.data() + i * kNameLength, kNameLength);
    key.keyNumber = i + 1;
    key.x = 50 + 30 * column;
    key.y = 50 + 30 * row;
    key.w = 25;
    key.h = 25;
    key.neighbour[kLeft] = column == 0 ? i + (kColumns - 1) * kRows : i - kRows;
    key.neighbour[kRight] = column == kColumns - 1 ? i - (kColumns - 1) * kRows : i + kRows;
    key.neighbour[kUp] = row == 0 ? i + (kRows - 1) : i - 1;
    key.neighbour[kDown] = row == kRows - 1 ? i - (kRows - 1) : i + 1;
  }
  return layout;
}

}  // namespace

constexpr std::array<KeyLayout, kKeys> kMV130Layout = MakeGrid();

}  // namespace zarvo::model_tables
