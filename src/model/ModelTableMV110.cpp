#include <array>

#include "ModelTables.h"

// MV110: a row of six wide keys K01..K06 above a row of eleven keys K07..K17.

namespace zarvo::model_tables {
namespace {

// clang-format off
constexpr std::array<KeyRow, 17> kMV110Rows{{
  // pos  key name    key no.   x    y    w    h    Up  Down
  {   0, "K01",       106,  100,  130,   69,   30,    6,    6},
  {   1, "K02",       107,  193,  130,   69,   30,    8,    8},
  {   2, "K03",       108,  286,  130,   69,   30,   10,   10},
  {   3, "K04",       109,  379,  130,   69,   30,   12,   12},
  {   4, "K05",       110,  472,  130,   69,   30,   14,   14},
  {   5, "K06",       111,  565,  130,   69,   30,   16,   16},
  {   6, "K07",       122,  100,  180,   35,   30,    0,    0},
  {   7, "K08",       123,  150,  180,   35,   30,    0,    0},
  {   8, "K09",       124,  200,  180,   35,   30,    1,    1},
  {   9, "K10",       125,  250,  180,   35,   30,    1,    1},
  {  10, "K11",       126,  300,  180,   35,   30,    2,    2},
  {  11, "K12",       127,  350,  180,   35,   30,    2,    2},
  {  12, "K13",       128,  400,  180,   35,   30,    3,    3},
  {  13, "K14",       120,  450,  180,   35,   30,    3,    3},
  {  14, "K15",       119,  500,  180,   35,   30,    4,    4},
  {  15, "K16",       118,  550,  180,   35,   30,    4,    4},
  {  16, "K17",       117,  600,  180,   35,   30,    5,    5},
}};
// clang-format on

static_assert(RowsAreWellFormed(kMV110Rows));

}  // namespace

constexpr std::array<KeyLayout, 17> kMV110Layout = DeriveLayout(kMV110Rows);

}  // namespace zarvo::model_tables
