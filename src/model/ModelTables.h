#pragma once
// The per-key tables of the keyboard models, kept as data that reads like the printed key
// tables: one row per list position with key name, key number, rectangle and the Up/Down
// neighbours. Left and Right are not stored; they come from the row rule below, worked out
// while compiling.
#include <array>
#include <cstddef>
#include <string_view>

#include "KeyboardModels.h"

namespace zarvo::model_tables {

struct KeyRow {
  int position;  // list position; must equal the row's index (checked while compiling)
  std::string_view name;
  int keyNumber;
  int x, y, w, h;
  int up, down;
};

// Where a model's Left/Right neighbours depart from the plain row rule.
struct RowRuleExceptions {
  // A position kept out of its row (the upper half of the L-shaped Enter): the keys of its
  // row step over it, and it gets the fixed Left/Right below. -1 when none.
  int leftOutPosition = -1;
  int leftOutLeft = -1;
  int leftOutRight = -1;
  // Keys whose top y is joinedRowY count as members of the row at joinedIntoRowY. -1 when none.
  int joinedRowY = -1;
  int joinedIntoRowY = -1;
};

template <std::size_t N>
constexpr bool RowsAreWellFormed(const std::array<KeyRow, N>& rows) {
  constexpr int count = static_cast<int>(N);
  for (int i = 0; i < count; ++i) {
    const KeyRow& row = rows[static_cast<std::size_t>(i)];
    if (row.position != i) return false;
    if (row.keyNumber < 1 || row.keyNumber > 176) return false;
    if (row.up < 0 || row.up >= count || row.down < 0 || row.down >= count) return false;
    if (row.w <= 0 || row.h <= 0) return false;
  }
  return true;
}

// The row rule: keys with the same top y form a row; ordered by x, a key's Left is the key
// before it and its Right the key after it, and the row wraps around at both ends.
template <std::size_t N>
constexpr std::array<KeyLayout, N> DeriveLayout(const std::array<KeyRow, N>& rows, RowRuleExceptions exceptions = {}) {
  constexpr int count = static_cast<int>(N);
  auto rowOf = [&](int i) {
    const int y = rows[static_cast<std::size_t>(i)].y;
    return y == exceptions.joinedRowY ? exceptions.joinedIntoRowY : y;
  };
  auto inRows = [&](int i) { return i != exceptions.leftOutPosition; };

  std::array<KeyLayout, N> layout{};
  for (int i = 0; i < count; ++i) {
    const KeyRow& row = rows[static_cast<std::size_t>(i)];
    KeyLayout& key = layout[static_cast<std::size_t>(i)];
    key.name = row.name;
    key.keyNumber = row.keyNumber;
    key.x = row.x;
    key.y = row.y;
    key.w = row.w;
    key.h = row.h;
    key.neighbour[kUp] = row.up;
    key.neighbour[kDown] = row.down;

    if (!inRows(i)) {
      key.neighbour[kLeft] = exceptions.leftOutLeft;
      key.neighbour[kRight] = exceptions.leftOutRight;
      continue;
    }
    // Nearest member on each side, and the two ends of the row for wrapping around.
    int before = -1, after = -1, first = i, last = i;
    for (int j = 0; j < count; ++j) {
      if (j == i || !inRows(j) || rowOf(j) != rowOf(i)) continue;
      const int x = rows[static_cast<std::size_t>(j)].x;
      if (x < row.x && (before < 0 || x > rows[static_cast<std::size_t>(before)].x)) before = j;
      if (x > row.x && (after < 0 || x < rows[static_cast<std::size_t>(after)].x)) after = j;
      if (x < rows[static_cast<std::size_t>(first)].x) first = j;
      if (x > rows[static_cast<std::size_t>(last)].x) last = j;
    }
    key.neighbour[kLeft] = before >= 0 ? before : last;
    key.neighbour[kRight] = after >= 0 ? after : first;
  }
  return layout;
}

extern const std::array<KeyLayout, 124> kTQ480Layout;
extern const std::array<KeyLayout, 122> kTQ210Layout;
extern const std::array<KeyLayout, 134> kTQ230Layout;
extern const std::array<KeyLayout, 67> kMV150Layout;
extern const std::array<KeyLayout, 17> kMV110Layout;
extern const std::array<KeyLayout, 176> kMV130Layout;

}  // namespace zarvo::model_tables
