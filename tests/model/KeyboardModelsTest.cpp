/*
 * Pins down the catalogue of keyboard models and their key tables. It covers lookup by code, name
 * and menu command id, the fallback of unknown codes to the TQ480 tables, and the four-direction
 * Neighbour navigation. Invariants that hold for every table run once per model through the
 * ModelTable fixture. The three TQ models get checks on their key names and the two halves of
 * their Enter key, and the MV models get their grid rules. Neighbour is compared with each
 * KeyLayout's own neighbour array, so the function and the tables must agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "KeyboardModels.h"

namespace zarvo {
namespace {

// Goes through ModelTablesFor, so an unknown code yields a TQ480 key; callers pass positions below
// the model's key count.
const KeyLayout& Key(std::int32_t code, int position) {
  return ModelTablesFor(code).keys[static_cast<std::size_t>(position)];
}

// Picks the models whose key at kEnterUpperPosition is left out of the Left/Right rows.
bool IsTQ(std::int32_t code) { return code == kModelTQ480 || code == kModelTQ210 || code == kModelTQ230; }

// ---------------------------------------------------------------- catalogue

TEST(KeyboardCatalogue, EntriesMatchTheModelTable) {
  // One row of the catalogue as it must appear; name doubles as the expected menu caption.
  struct Expected {
    std::int32_t code;
    const char* name;
    int keys;
    std::uint16_t commandId;
    const char* prompt;
    bool magneticReader;
    const char* textTemplate;
  };
  // Rows are in the order AllModels must return them, codes 2013 to 2018.
  const Expected expected[] = {
      {2013, "TQ480", 124, 32811, "Select TQ480 keyboard\nTQ480", true, "TQ480.txt"},
      {2014, "TQ210", 122, 32818, "Select TQ210 keyboard\nTQ210", true, "TQ210.txt"},
      {2015, "TQ230", 134, 32819, "Select TQ230 keyboard\nTQ230", true, "TQ230.txt"},
      {2016, "MV150", 67, 32821, "Select MV150 keyboard\nMV150", true, "MV150.txt"},
      {2017, "MV110", 17, 32822, "Select MV110 Keyboard\nMV110", false, "MV110.txt"},
      {2018, "MV130", 176, 32823, "Select MV130 keyboard\nMV130", false, "MV130.txt"},
  };
  // The sizes must match before indexing both arrays in step.
  const auto models = AllModels();
  ASSERT_EQ(models.size(), std::size(expected));
  for (std::size_t i = 0; i < models.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    const KeyboardModel& model = models[i];
    EXPECT_EQ(model.code, expected[i].code);
    EXPECT_EQ(model.name, expected[i].name);
    EXPECT_EQ(model.menuCaption, expected[i].name);
    EXPECT_EQ(model.keyCount, expected[i].keys);
    EXPECT_EQ(model.keys.size(), static_cast<std::size_t>(expected[i].keys));
    EXPECT_EQ(model.selectCommandId, expected[i].commandId);
    EXPECT_EQ(model.prompt, expected[i].prompt);
    EXPECT_EQ(model.magneticReader, expected[i].magneticReader);
    EXPECT_EQ(model.defaultTextTemplate, expected[i].textTemplate);
    // All three lookups must hand back the catalogue entry itself, compared by address, not an
    // equal copy.
    EXPECT_EQ(FindModel(model.code), &model);
    EXPECT_EQ(FindModelByCommandId(model.selectCommandId), &model);
    EXPECT_EQ(&ModelTablesFor(model.code), &model);
  }
}

TEST(KeyboardCatalogue, MenuListsTheModelsInItsOwnOrder) {
  // The menu order is not the catalogue order: TQ210 and TQ230 come before TQ480, and MV130 before
  // MV150 and MV110.
  const auto order = KeyboardMenuOrder();
  EXPECT_EQ(std::vector<std::int32_t>(order.begin(), order.end()),
            (std::vector<std::int32_t>{2014, 2015, 2013, 2018, 2016, 2017}));
}

// Names match in any letter case; text that is all digits must equal the code of a listed model,
// and leading or trailing spaces, a sign, extra letters and a 20-digit number too large for 32
// bits all give null.
TEST(KeyboardCatalogue, FindsModelsByNameOrCode) {
  const struct {
    const char* text;
    std::int32_t code;  // 0: no model
  } cases[] = {
      {"TQ480", 2013}, {"tq210", 2014}, {"Tq230", 2015}, {"MV150", 2016}, {"MV110", 2017},
      {"MV130", 2018}, {"2013", 2013},  {"2018", 2018},  {"2012", 0},     {"2019", 0},
      {"0", 0},        {"", 0},         {"TQ48", 0},     {"TQ4800", 0},   {" 2013", 0},
      {"2013 ", 0},    {"2013x", 0},    {"-2013", 0},    {"+2013", 0},    {"99999999999999999999", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const KeyboardModel* model = FindModelByNameOrCode(c.text);
    if (c.code == 0) {
      EXPECT_EQ(model, nullptr);
    } else {
      ASSERT_NE(model, nullptr);
      EXPECT_EQ(model->code, c.code);
    }
  }
}

TEST(KeyboardCatalogue, OtherLookupsFindNothing) {
  // Codes and command ids right next to listed ones find nothing, so each lookup needs an exact
  // match.
  for (std::int32_t code : {0, -1, 2012, 2019, 2020}) EXPECT_EQ(FindModel(code), nullptr) << code;
  for (std::uint16_t id : {0, 32810, 32812, 32820, 32824}) EXPECT_EQ(FindModelByCommandId(id), nullptr) << id;
}

// ModelTablesFor never comes back empty-handed: every code FindModel rejects, the int32 extremes
// included, gets the TQ480 entry itself, and HasLShapedEnter and Neighbour follow the same
// fallback.
TEST(KeyboardCatalogue, UnknownCodeUsesTheTQ480Tables) {
  const KeyboardModel& tq480 = *FindModel(kModelTQ480);
  for (std::int32_t code : {0, -1, 1, 2012, 2019, 65535, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(code);
    const KeyboardModel& model = ModelTablesFor(code);
    EXPECT_EQ(&model, &tq480);
    EXPECT_EQ(model.keyCount, 124);
    EXPECT_EQ(model.name, "TQ480");
    EXPECT_TRUE(model.magneticReader);
    EXPECT_TRUE(HasLShapedEnter(code));
    // Navigation follows the TQ480 table as well.
    EXPECT_EQ(Neighbour(code, kLeft, 0), 119);
    EXPECT_EQ(Neighbour(code, kDown, 123), 77);
  }
}

// 2019 and 0 name no model and still count as having the L-shaped Enter, in line with their use of
// the TQ480 tables.
TEST(KeyboardCatalogue, LShapedEnterBelongsToEveryCodeButTheMVModels) {
  const std::map<std::int32_t, bool> cases = {{2013, true},  {2014, true},  {2015, true}, {2016, false},
                                              {2017, false}, {2018, false}, {2019, true}, {0, true}};
  for (const auto& [code, expected] : cases) EXPECT_EQ(HasLShapedEnter(code), expected) << code;
}

// ---------------------------------------------------------------- neighbours

TEST(Neighbour, OutOfRangeArgumentsYieldZero) {
  // For every model, a position below zero or at or past keyCount yields 0 in each direction
  // instead of a neighbour.
  for (const KeyboardModel& model : AllModels()) {
    SCOPED_TRACE(model.name);
    for (int direction = kLeft; direction <= kDown; ++direction) {
      // 176 is out of range even for MV130, the largest model, whose positions run 0..175.
      for (int position : {-1, -1000, model.keyCount, model.keyCount + 1, 176, INT32_MAX, INT32_MIN}) {
        EXPECT_EQ(Neighbour(model.code, direction, position), 0) << direction << " " << position;
      }
    }
    // Directions outside the four named ones also yield 0.
    for (int direction : {-1, 4, 100}) EXPECT_EQ(Neighbour(model.code, direction, 1), 0) << direction;
  }
  // An unknown code counts positions against the TQ480 key count.
  EXPECT_NE(Neighbour(2019, kUp, 123), 0);
  EXPECT_EQ(Neighbour(2019, kUp, 124), 0);
}

TEST(Neighbour, EdgeCasesOfTheModels) {
  // One position of one model with its expected neighbour in each of the four directions.
  const struct {
    std::int32_t code;
    int position;
    int left, right, up, down;
  } cases[] = {
      {kModelMV130, 0, 168, 8, 7, 1},        // "A1" wraps to "V1" and "A8"
      {kModelMV130, 175, 167, 7, 174, 168},  // "V8" wraps to "A8" and "V1"
      {kModelTQ480, 0, 119, 1, 77, 15},      // "`": Left wraps to "K25"
      {kModelTQ480, 28, 27, 29, 28, 28},     // upper half of the Enter
      {kModelTQ210, 28, 27, 29, 28, 28},      {kModelTQ230, 28, 27, 29, 28, 28},
      {kModelTQ480, 94, 93, 111, 107, 64},     // "F17" runs on into "K17"
      {kModelTQ480, 113, 112, 77, 110, 116},   // "K19" wraps to "ESC"
      {kModelTQ480, 77, 113, 78, 123, 0},      // "ESC" wraps back to "K19"
      {kModelTQ480, 111, 94, 112, 108, 114},   // "K17"
      {kModelTQ480, 114, 116, 115, 111, 117},  // "K20".."K22" stay a row of their own
      {kModelTQ480, 123, 110, 95, 54, 77},     // KeyLock opens its top row
      {kModelTQ210, 121, 121, 121, 71, 120},   // KeyLock alone in its row
      {kModelTQ230, 133, 133, 133, 71, 132},  {kModelMV150, 66, 66, 66, 53, 0},
      {kModelMV110, 0, 5, 1, 6, 6},           {kModelMV110, 16, 15, 6, 5, 5},
  };
  // The row comments name the keys by their labels in the tables.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " position " << c.position);
    EXPECT_EQ(Neighbour(c.code, kLeft, c.position), c.left);
    EXPECT_EQ(Neighbour(c.code, kRight, c.position), c.right);
    EXPECT_EQ(Neighbour(c.code, kUp, c.position), c.up);
    EXPECT_EQ(Neighbour(c.code, kDown, c.position), c.down);
  }
}

// On the TQ models, Right from 27 skips the upper Enter half at 28 and lands on the next key to
// its right in the same row; e.g. TQ480 goes from 27 to 65, and Left from 65 comes back to 27.
TEST(Neighbour, RowsStepOverTheUpperHalfOfTheEnter) {
  const struct {
    std::int32_t code;
    int afterEnter;  // first key right of position 28 in its row
  } cases[] = {{kModelTQ480, 65}, {kModelTQ210, 75}, {kModelTQ230, 75}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Neighbour(c.code, kRight, 27), c.afterEnter);
    EXPECT_EQ(Neighbour(c.code, kLeft, c.afterEnter), 27);
    // The key reached must sit on the same y as position 28 and lie further right, so it is really
    // the next key of that row.
    EXPECT_EQ(Key(c.code, c.afterEnter).y, Key(c.code, 28).y);
    EXPECT_GT(Key(c.code, c.afterEnter).x, Key(c.code, 28).x);
  }
}

// ---------------------------------------------------------------- invariants of every table

class ModelTable : public testing::TestWithParam<std::int32_t> {
 protected:
  // Dereferences FindModel without a check, which holds only for the six codes the suite is
  // instantiated with.
  const KeyboardModel& model() const { return *FindModel(GetParam()); }
  const KeyLayout& key(int position) const { return model().keys[static_cast<std::size_t>(position)]; }
  int count() const { return model().keyCount; }
  // The row a key belongs to for Left/Right; the TQ480 function row takes in K17..K19.
  int rowOf(int position) const {
    const int y = key(position).y;
    // Keys at y 80 are counted into the row at y 95; the row of any other key is just its y.
    return GetParam() == kModelTQ480 && y == 80 ? 95 : y;
  }
  // The upper Enter half belongs to no Left/Right row, since the rows step over it.
  bool leftOut(int position) const { return IsTQ(GetParam()) && position == kEnterUpperPosition; }
};

// Neighbour must match the stored neighbour array and stay within 0..keyCount-1, so navigation
// never leaves the model.
TEST_P(ModelTable, EveryNeighbourIsAPositionOfTheModel) {
  for (int i = 0; i < count(); ++i) {
    for (int direction = kLeft; direction <= kDown; ++direction) {
      const int next = Neighbour(GetParam(), direction, i);
      EXPECT_EQ(next, key(i).neighbour[direction]);
      EXPECT_GE(next, 0) << i << " " << direction;
      EXPECT_LT(next, count()) << i << " " << direction;
    }
  }
}

// Key numbers must lie in 1..176 and be unique. The one exception is TQ210 and TQ230, where
// exactly the two Enter halves share one.
TEST_P(ModelTable, KeyNumbersAreValidAndDistinct) {
  std::map<int, std::vector<int>> positionsOfKeyNumber;
  for (int i = 0; i < count(); ++i) {
    EXPECT_GE(key(i).keyNumber, 1) << i;
    EXPECT_LE(key(i).keyNumber, 176) << i;
    positionsOfKeyNumber[key(i).keyNumber].push_back(i);
  }
  const bool sharedEnter = GetParam() == kModelTQ210 || GetParam() == kModelTQ230;
  for (const auto& [keyNumber, positions] : positionsOfKeyNumber) {
    // Positions are pushed in ascending order, so the shared pair compares as the upper half (28)
    // first and then the Enter (41).
    if (sharedEnter && positions == std::vector<int>{kEnterUpperPosition, kEnterPosition}) continue;
    EXPECT_EQ(positions.size(), 1u) << "key number " << keyNumber;
  }
}

// Every key must have a positive size, and no two keys may overlap.
TEST_P(ModelTable, KeysDoNotOverlap) {
  for (int i = 0; i < count(); ++i) {
    EXPECT_GT(key(i).w, 0);
    EXPECT_GT(key(i).h, 0);
    for (int j = i + 1; j < count(); ++j) {
      const KeyLayout& a = key(i);
      const KeyLayout& b = key(j);
      // The test uses half-open rectangles, so keys whose edges only touch, such as a.x + a.w ==
      // b.x, do not count as overlapping.
      const bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
      EXPECT_FALSE(overlap) << i << " and " << j;
    }
  }
}

// Following Right from the leftmost key of a row visits its keys by rising x and comes back
// after as many steps as the row has keys; Left walks the same circle backwards.
TEST_P(ModelTable, LeftAndRightWalkEachRowInCircles) {
  std::map<int, std::vector<int>> rows;
  for (int i = 0; i < count(); ++i) {
    // Keys are grouped by rowOf, and the upper Enter half is left out.
    if (!leftOut(i)) rows[rowOf(i)].push_back(i);
  }
  for (const auto& [rowY, members] : rows) {
    SCOPED_TRACE(testing::Message() << "row y " << rowY);
    std::vector<int> byX = members;
    std::sort(byX.begin(), byX.end(), [&](int a, int b) { return key(a).x < key(b).x; });
    // Strictly rising x after sorting means no two keys of one row share an x.
    for (std::size_t k = 1; k < byX.size(); ++k) EXPECT_LT(key(byX[k - 1]).x, key(byX[k]).x);
    // The walk starts at the leftmost key. Each Right step must reach the next key in x order, and
    // that key's Left must point back. After as many steps as the row has keys, the last key's
    // Right must wrap to the first.
    int at = byX.front();
    for (std::size_t k = 0; k < byX.size(); ++k) {
      EXPECT_EQ(at, byX[k]);
      const int right = key(at).neighbour[kRight];
      EXPECT_EQ(key(right).neighbour[kLeft], at);
      at = right;
    }
    EXPECT_EQ(at, byX.front());
  }
}

// Exactly one key named KeyLock on the TQ models and MV150, at the listed position; MV110 and
// MV130 have none.
TEST_P(ModelTable, NamesAndTheKeyLockKey) {
  std::vector<int> keyLocks;
  for (int i = 0; i < count(); ++i) {
    if (key(i).name == "KeyLock") keyLocks.push_back(i);
  }
  // Each entry maps a model code to the position and key number of its KeyLock key.
  const std::map<std::int32_t, std::pair<int, int>> keyLock = {
      {kModelTQ480, {123, 161}}, {kModelTQ210, {121, 161}}, {kModelTQ230, {133, 161}}, {kModelMV150, {66, 114}}};
  const auto found = keyLock.find(GetParam());
  if (found == keyLock.end()) {
    EXPECT_TRUE(keyLocks.empty());
  } else {
    ASSERT_EQ(keyLocks, std::vector<int>{found->second.first});
    EXPECT_EQ(key(found->second.first).keyNumber, found->second.second);
  }
}

INSTANTIATE_TEST_SUITE_P(AllSix, ModelTable,
                         testing::Values(kModelTQ480, kModelTQ210, kModelTQ230, kModelMV150, kModelMV110, kModelMV130),
                         [](const testing::TestParamInfo<std::int32_t>& info) {
                           // Test names show the model name instead of the numeric code.
                           return std::string(FindModel(info.param)->name);
                         });

// ---------------------------------------------------------------- the TQ models

TEST(TQModels, NothingLeadsToTheUpperHalfOfTheEnter) {
  // No key of a TQ model leads into the upper Enter half in any direction; the cursor reaches
  // Enter only at kEnterPosition.
  for (std::int32_t code : {kModelTQ480, kModelTQ210, kModelTQ230}) {
    const KeyboardModel& model = *FindModel(code);
    for (int i = 0; i < model.keyCount; ++i) {
      if (i == kEnterUpperPosition) continue;
      for (int direction = kLeft; direction <= kDown; ++direction) {
        EXPECT_NE(Neighbour(code, direction, i), kEnterUpperPosition) << code << " " << i << " " << direction;
      }
    }
  }
}

// Builds prefix plus each number from first to last inclusive, e.g. ("F", 1, 3) gives F1, F2, F3;
// if first is above last the list is empty.
std::vector<std::string> Sequence(const char* prefix, int first, int last) {
  std::vector<std::string> names;
  for (int n = first; n <= last; ++n) names.push_back(prefix + std::to_string(n));
  return names;
}

// Names by list position written out block by block; the table rows give them one key at a
// time, so a slip in either shows here.
TEST(TQModels, KeyNamesByKeyboardBlock) {
  // clang-format off
  const std::vector<std::string> common = {
      "`", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "=", "\\", "BS",    // 0-14
      "Tab", "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "{", "}", "",        // 15-28
      "CapsLk", "A", "S", "D", "F", "G", "H", "J", "K", "L", ":", "\"", "Enter",    // 29-41
      "Shift", "Z", "X", "C", "V", "B", "N", "M", "<", ">", "?", "Shift",           // 42-53
      "Ctl", "Win", "Alt", "Space", "Alt", "Win", "Men", "Ctl"};                    // 54-61
  // clang-format on
  ASSERT_EQ(common.size(), 62u);
  // Takes its first argument by value and appends each block to that copy, so common stays intact
  // for the next model.
  auto join = [](std::vector<std::string> a, const std::vector<std::vector<std::string>>& rest) {
    for (const auto& part : rest) a.insert(a.end(), part.begin(), part.end());
    return a;
  };
  // Each TQ model is the 62 shared keys followed by its own blocks. The totals match keyCount:
  // 62+16+17+28+1 = 124 for TQ480, 62+22+37+1 = 122 for TQ210 and 62+28+43+1 = 134 for TQ230.
  const std::map<std::int32_t, std::vector<std::string>> expected = {
      {kModelTQ480, join(common, {{"Num", "-", "+", "7", "8", "9", "4", "5", "6", "1", "2", "3", "0", ".", "CR", "ESC"},
                                  Sequence("F", 1, 17),
                                  Sequence("K", 1, 28),
                                  {"KeyLock"}})},
      {kModelTQ210, join(common, {{"<-", "v", "->", "0", ".", "^", "1",   "2", "3", "CR", "4",
                                   "5",  "6", "7",  "8", "9", "+", "Num", "/", "*", "-",  "ESC"},
                                  Sequence("F", 1, 37),
                                  {"KeyLock"}})},
      {kModelTQ230, join(common, {{"<-",  "v",   "->", "0", ".", "^", "1",   "2",   "3",   "CR",  "4", "5", "6", "Del",
                                   "End", "PgD", "7",  "8", "9", "+", "Ins", "Hom", "PgU", "Num", "/", "*", "-", "ESC"},
                                  Sequence("F", 1, 43),
                                  {"KeyLock"}})},
  };
  for (const auto& [code, names] : expected) {
    SCOPED_TRACE(code);
    const KeyboardModel& model = *FindModel(code);
    // The sizes must match first, so the loop below stays inside both lists.
    ASSERT_EQ(names.size(), static_cast<std::size_t>(model.keyCount));
    for (int i = 0; i < model.keyCount; ++i)
      EXPECT_EQ(model.keys[static_cast<std::size_t>(i)].name, names[static_cast<std::size_t>(i)]) << i;
  }
}

// TQ210 and TQ230 give both halves one key number and TQ480 gives them two. On each TQ model the
// upper half is 40 by 30 at y 170, and the Enter is 57 wide at y 200; e.g. TQ480 gives 462 + 40 =
// 445 + 57 = 502.
TEST(TQModels, EnterHalvesAndTheirKeyNumbers) {
  const struct {
    std::int32_t code;
    int upperKeyNumber, enterKeyNumber;
    int upperX, enterX;
  } cases[] = {{kModelTQ480, 29, 52, 462, 445}, {kModelTQ210, 82, 82, 487, 470}, {kModelTQ230, 15, 15, 459, 442}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const KeyLayout& upper = Key(c.code, kEnterUpperPosition);
    const KeyLayout& enter = Key(c.code, kEnterPosition);
    EXPECT_EQ(upper.name, "");
    EXPECT_EQ(upper.keyNumber, c.upperKeyNumber);
    EXPECT_EQ(upper.x, c.upperX);
    EXPECT_EQ(upper.y, 170);
    EXPECT_EQ(upper.w, 40);
    EXPECT_EQ(upper.h, 30);
    EXPECT_EQ(enter.name, "Enter");
    EXPECT_EQ(enter.keyNumber, c.enterKeyNumber);
    EXPECT_EQ(enter.x, c.enterX);
    EXPECT_EQ(enter.y, 200);
    EXPECT_EQ(enter.w, 57);
    // The two halves line up on the right into one L-shaped outline.
    EXPECT_EQ(upper.x + upper.w, enter.x + enter.w);
  }
}

// ---------------------------------------------------------------- the MV models

TEST(MVModels, MV110RowsFollowTheirPitch) {
  // K01..K06 lie on y 130 at a pitch of 93, and K07..K17 on y 180 at a pitch of 50; e.g. k = 8 is
  // K09 at x 100 + 50 * 2 = 200.
  for (int k = 0; k < 17; ++k) {
    SCOPED_TRACE(k);
    const KeyLayout& key = Key(kModelMV110, k);
    // Numbers below 10 get a leading zero, so k = 0 is K01.
    const std::string name = (k + 1 < 10 ? "K0" : "K") + std::to_string(k + 1);
    EXPECT_EQ(key.name, name);
    if (k < 6) {
      EXPECT_EQ(key.x, 100 + 93 * k);
      EXPECT_EQ(key.y, 130);
      EXPECT_EQ(key.w, 69);
    } else {
      EXPECT_EQ(key.x, 100 + 50 * (k - 6));
      EXPECT_EQ(key.y, 180);
      EXPECT_EQ(key.w, 35);
    }
    EXPECT_EQ(key.h, 30);
  }
}

TEST(MVModels, MV150SidesAreNamedByColumnAndRow) {
  // "L" and "R" keys carry their column then their row; the left block starts at x 100, the
  // right one at x 420, with a pitch of 40 both ways from y 95.
  int seen = 0;
  for (const KeyLayout& key : FindModel(kModelMV150)->keys) {
    // Only three-character names that start with L or R are checked; other keys, such as KeyLock,
    // are skipped.
    if (key.name.size() != 3 || (key.name[0] != 'L' && key.name[0] != 'R')) continue;
    ++seen;
    // The two digits give a zero-based column and row, so R23 must sit at x 420 + 40 = 460 and y
    // 95 + 2 * 40 = 175.
    const int column = key.name[1] - '1';
    const int row = key.name[2] - '1';
    SCOPED_TRACE(std::string(key.name));
    EXPECT_EQ(key.x, (key.name[0] == 'L' ? 100 : 420) + 40 * column);
    EXPECT_EQ(key.y, 95 + 40 * row);
    EXPECT_EQ(key.w, 35);
    EXPECT_EQ(key.h, 30);
  }
  // Exactly 50 side keys must have been checked, so a key that no longer fits the naming pattern
  // is still caught.
  EXPECT_EQ(seen, 50);
}

// Position i is column i / 8 and row i % 8, with key number i + 1; e.g. i = 9 is B2 at x 80, y 80.
TEST(MVModels, MV130GridByRule) {
  const KeyboardModel& model = *FindModel(kModelMV130);
  std::set<std::string> names;
  for (int i = 0; i < 176; ++i) {
    SCOPED_TRACE(i);
    const KeyLayout& key = model.keys[static_cast<std::size_t>(i)];
    const int column = i / 8;
    const int row = i % 8;
    // The name is a column letter from A followed by a row digit from 1.
    const char name[] = {static_cast<char>('A' + column), static_cast<char>('1' + row), '\0'};
    EXPECT_EQ(key.name, name);
    EXPECT_EQ(key.keyNumber, i + 1);
    EXPECT_EQ(key.x, 50 + 30 * column);
    EXPECT_EQ(key.y, 50 + 30 * row);
    EXPECT_EQ(key.w, 25);
    EXPECT_EQ(key.h, 25);
    names.insert(std::string(key.name));
  }
  // 176 distinct names show that no two positions share a name.
  EXPECT_EQ(names.size(), 176u);
  EXPECT_EQ(model.keys[8].name, "B1");
  EXPECT_EQ(model.keys[175].name, "V8");
  // Up and Down wrap inside a column.
  EXPECT_EQ(Neighbour(kModelMV130, kUp, 16), 23);
  EXPECT_EQ(Neighbour(kModelMV130, kDown, 23), 16);
  EXPECT_EQ(Neighbour(kModelMV130, kDown, 20), 21);
}

}  // namespace
}  // namespace zarvo
