// Selecting keys with the mouse and the arrow keys, and placing the caret in the content line.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include "KeyCodec.h"
#include "KeyboardViewFixture.h"

namespace zarvo::testing {
namespace {

using Area = KeyboardView::RepaintArea;

class KeySelectionTest : public ViewTest {
 protected:
  void SelectModel(std::int32_t code) {
    Doc().ChangeModel(code);
    View().ResetView();
    repaints_.clear();
  }
};

// Hit-testing treats a key's border as outside it. For a key at x with width w, a click at x or at
// x + w misses, and only x + 1 through x + w - 1 select it. The same rule holds vertically.
TEST_F(KeySelectionTest, OnlyClicksStrictlyInsideAKeySelectIt) {
  const KeyLayout& k = Key(1);
  const KeyLayout& next = Key(2);
  // The gap case clicks one pixel right of key 1's border. If the two keys touched, that pixel
  // could fall inside key 2 and select it, so the case would test nothing.
  ASSERT_GT(next.x, k.x + k.w + 1) << "positions 1 and 2 should have a gap between them";
  const struct {
    const char* where;
    int x, y;
    bool selects;
  } cases[] = {
      {"left border", k.x, k.y + 5, false},
      {"right border", k.x + k.w, k.y + 5, false},
      {"top border", k.x + 5, k.y, false},
      {"bottom border", k.x + 5, k.y + k.h, false},
      {"gap to the next key", k.x + k.w + 1, k.y + 5, false},
      {"outside the keyboard", 5, 200, false},
      {"just inside the top-left corner", k.x + 1, k.y + 1, true},
      {"just inside the bottom-right corner", k.x + k.w - 1, k.y + k.h - 1, true},
  };
  // Each case starts from position 0. A hit then shows up as position 1, and a miss leaves 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    State().selectedPosition = 0;
    State().selectedKeyNumber = Doc().KeyNumberAt(0);
    repaints_.clear();
    View().OnLButtonDown(c.x, c.y);
    EXPECT_EQ(State().selectedPosition, c.selects ? 1 : 0);
    // A hit repaints the whole view once. A miss must not repaint at all.
    EXPECT_EQ(repaints_, c.selects ? std::vector<Area>{Area::All} : std::vector<Area>{});
  }
}

// A click on another key resets both caret fields to 0. It takes the key's mode from its stored
// text: "[F1][F2]" holds only bracketed words and comes out in scan-code mode.
TEST_F(KeySelectionTest, ClickSetsTheKeyModeFromItsTextAndResetsTheCaret) {
  const int target = 7;
  const int keyNumber = Key(target).keyNumber;
  TextOfKeyNumber(keyNumber) = "[F1][F2]";
  State().caret = 2;
  State().caretColumn = 2;
  State().codeDisplayCaret = 3;
  State().asciiDisplayMode = true;
  ClickKey(target);
  EXPECT_EQ(State().selectedPosition, target);
  EXPECT_EQ(State().selectedKeyNumber, keyNumber);
  EXPECT_EQ(State().keyModes[static_cast<std::size_t>(keyNumber - 1)], ViewState::kScanCodeMode);
  EXPECT_EQ(State().caret, 0);
  EXPECT_EQ(State().caretColumn, 0);
  EXPECT_EQ(State().codeDisplayCaret, 3) << "the code-display caret is left alone by a click";
  EXPECT_FALSE(State().asciiDisplayMode) << "another key switches the display mode off";

  // Clicking the selected key again: caret home, display mode kept.
  TextOfKeyNumber(keyNumber) = "AB";
  State().asciiDisplayMode = true;
  State().caret = 2;
  State().caretColumn = 2;
  ClickKey(target);
  EXPECT_EQ(State().keyModes[static_cast<std::size_t>(keyNumber - 1)], ViewState::kAsciiMode);
  EXPECT_TRUE(State().asciiDisplayMode);
  EXPECT_EQ(State().caret, 0);
  EXPECT_EQ(State().caretColumn, 0);
}

// The upper half of Enter has a position of its own. On the TQ models a click there selects
// Enter's position, while on the MV models it stays on the upper-half position.
TEST_F(KeySelectionTest, UpperHalfOfEnterSelectsEnterOnTqModelsOnly) {
  const struct {
    std::int32_t code;
    int selected;
  } cases[] = {
      {kModelTQ480, kEnterPosition},
      {kModelTQ210, kEnterPosition},
      {kModelTQ230, kEnterPosition},
      {1999, kEnterPosition},  // a code outside the catalogue is drawn and hit-tested as a TQ480
      {kModelMV150, kEnterUpperPosition},
      {kModelMV130, kEnterUpperPosition},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    SelectModel(c.code);
    ClickKey(kEnterUpperPosition);
    EXPECT_EQ(State().selectedPosition, c.selected);
    EXPECT_EQ(State().selectedKeyNumber, Doc().KeyNumberAt(c.selected));
  }
  // TQ480's two halves carry different key numbers; the selection is Enter's.
  SelectModel(kModelTQ480);
  ClickKey(kEnterUpperPosition);
  // The selected key number is Enter's, 52, not the number stored for the upper half.
  EXPECT_EQ(State().selectedKeyNumber, 52);
}

// Leaving a key whose text does not parse is refused. The selection, caret and text stay, nothing
// repaints, and exactly one exclamation message box appears with the program's caption.
TEST_F(KeySelectionTest, InvalidTextKeepsTheSelectionAndShowsTheMessage) {
  SelectedText() = "[F1";
  State().caret = 3;
  State().caretColumn = 3;
  ClickKey(5);
  EXPECT_EQ(State().selectedPosition, 0);
  EXPECT_EQ(State().caret, 3);
  EXPECT_TRUE(repaints_.empty());
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].kind, ShownItem::Kind::Message);
  EXPECT_EQ(ui_.Shown()[0].text, "Wrong function word or scan code word!!");
  EXPECT_EQ(ui_.Shown()[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(ui_.Shown()[0].caption, "Zarvo");
  EXPECT_EQ(SelectedText(), "[F1") << "the text is not altered";

  // Placing the caret in the content line is still allowed.
  View().OnLButtonDown(110, 340);
  EXPECT_EQ(State().caret, 1);
  EXPECT_EQ(ui_.Shown().size(), 1u);
}

// One content-line click. The fields before the click are the text, the display mode and the three
// caret fields, plus x. The fields after are the expected caret, code-display caret and column.
struct CaretCase {
  const char* name;
  std::string text;
  bool display;
  int caret, codeDisplayCaret, column;  // before
  int x;
  int wantCaret, wantCodeDisplayCaret, wantColumn;
};

// Without this, gtest prints a parameter it can't format as raw bytes. This makes failure messages
// name the case instead.
void PrintTo(const CaretCase& c, std::ostream* os) { *os << c.name; }

class CaretPlacementTest : public ViewTest, public ::testing::WithParamInterface<CaretCase> {};

// A click in the content line only moves the carets. The selected key and display mode stay, and
// only the content line repaints.
TEST_P(CaretPlacementTest, ClickInTheContentLinePlacesTheCaret) {
  const CaretCase& c = GetParam();
  SelectedText() = c.text;
  State().asciiDisplayMode = c.display;
  State().caret = c.caret;
  State().codeDisplayCaret = c.codeDisplayCaret;
  State().caretColumn = c.column;
  const int selected = State().selectedPosition;
  View().OnLButtonDown(c.x, 340);
  EXPECT_EQ(State().caret, c.wantCaret);
  EXPECT_EQ(State().codeDisplayCaret, c.wantCodeDisplayCaret);
  EXPECT_EQ(State().caretColumn, c.wantColumn);
  EXPECT_EQ(State().selectedPosition, selected);
  EXPECT_EQ(State().asciiDisplayMode, c.display);
  EXPECT_EQ(repaints_, std::vector<Area>{Area::ContentLine});
}

// Builds count letters cycling a to z, so long texts come without needing a literal.
std::string Digits(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text.push_back(static_cast<char>('a' + i % 26));
  return text;
}

// By these cases, columns are 7 pixels wide from x 99, so x = 99 + 7 * n lands in column n. In a
// scrolled text the first shown character is caret - column. For example, caret 100 at column 85
// shows from 15, so column 10 gives caret 25. In display form each character takes a group of four
// columns, and a click snaps back to its group's start, which the code-display caret takes too.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaretPlacementTest,
    ::testing::Values(
        CaretCase{"beyond a short text", "ABC", false, 0, 0, 0, 130, 3, 0, 3},
        CaretCase{"inside a short text", "ABC", false, 0, 0, 0, 110, 1, 0, 1},
        CaretCase{"left edge is column 0", "ABC", false, 2, 0, 2, 96, 0, 0, 0},
        CaretCase{"right edge is column 85", Digits(100), false, 0, 0, 0, 699, 85, 0, 85},
        CaretCase{"scrolled long text", Digits(100), false, 100, 0, 85, 99 + 7 * 10, 25, 0, 10},
        CaretCase{"empty text", "", false, 0, 0, 0, 300, 0, 0, 0},
        // The end of a scrolled text stands left of the click: the caret stops at the end, never beyond it.
        CaretCase{"beyond the end of a scrolled long text", Digits(89), false, 10, 0, 5, 699, 89, 0, 84},
        CaretCase{"beyond the end of a scrolled short text", "ABC", false, 3, 0, 1, 99 + 7 * 2, 3, 0, 1},
        CaretCase{"display form snaps to the group start", "AB", true, 0, 0, 0, 140, 1, 4, 4},
        CaretCase{"display form on a group start", "AB", true, 0, 0, 0, 99 + 7 * 4, 1, 4, 4},
        CaretCase{"display form beyond its end", "AB", true, 0, 0, 0, 600, 2, 8, 8},
        CaretCase{"display form inside the first group", "AB", true, 0, 0, 0, 120, 0, 0, 0},
        CaretCase{"display form with a function word", "A[CR]B", true, 0, 0, 0, 99 + 7 * 6, 1, 4, 4},
        CaretCase{"display form of an invalid text", "[F1]x", true, 0, 0, 0, 200, 0, 0, 0}),
    [](const ::testing::TestParamInfo<CaretCase>& info) {
      // gtest parameter names may hold only letters, digits and underscores, so spaces and dashes
      // in the case names become '_'.
      std::string name = info.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// Each point lies one pixel outside the content line on one side: x 95 and 700, y 330 and 350.
// None may move the caret or repaint.
TEST_F(KeySelectionTest, ContentLineBoundsAreStrict) {
  SelectedText() = "ABC";
  for (auto [x, y] : {std::pair{95, 340}, std::pair{700, 340}, std::pair{300, 330}, std::pair{300, 350}}) {
    // Packs both coordinates into one number; for example, (95, 340) traces as 95340.
    SCOPED_TRACE(x * 1000 + y);
    repaints_.clear();
    View().OnLButtonDown(x, y);
    EXPECT_EQ(State().caret, 0);
    EXPECT_TRUE(repaints_.empty());
  }
}

// Up from position 0 reaches ESC at 77. Unlike a click, arrow navigation also zeroes the
// code-display caret and switches display mode off. The key's mode comes from its text, here
// scan-code from "[F5]".
TEST_F(KeySelectionTest, NavigateMovesToTheNeighbourAndResetsCaretsAndDisplayMode) {
  const int escPosition = 77;
  TextOfKeyNumber(Doc().KeyNumberAt(escPosition)) = "[F5]";
  State().caret = 1;
  State().codeDisplayCaret = 4;
  State().caretColumn = 1;
  SelectedText() = "A";
  State().asciiDisplayMode = true;
  View().Navigate(kUp);
  EXPECT_EQ(State().selectedPosition, escPosition);
  EXPECT_EQ(Doc().keyNames[static_cast<std::size_t>(escPosition)], "ESC");
  EXPECT_EQ(State().selectedKeyNumber, Doc().KeyNumberAt(escPosition));
  EXPECT_EQ(State().caret, 0);
  EXPECT_EQ(State().codeDisplayCaret, 0);
  EXPECT_EQ(State().caretColumn, 0);
  EXPECT_FALSE(State().asciiDisplayMode);
  EXPECT_EQ(State().keyModes[static_cast<std::size_t>(State().selectedKeyNumber - 1)], ViewState::kScanCodeMode);
  EXPECT_EQ(repaints_, std::vector<Area>{Area::All});

  // Around TQ480 from "`": Left is K25, Right is "1", Down is Tab.
  const struct {
    int direction, to;
  } moves[] = {{kLeft, 119}, {kRight, 1}, {kDown, 15}};
  // Each move restarts at position 0, so each target is that key's own neighbour.
  for (const auto& m : moves) {
    SCOPED_TRACE(m.direction);
    State().selectedPosition = 0;
    State().selectedKeyNumber = Doc().KeyNumberAt(0);
    View().Navigate(m.direction);
    EXPECT_EQ(State().selectedPosition, m.to);
  }
}

// With an unparsable text the arrow keys stay on the key. They only set the wrong-word flag and
// repaint everything, with no message box.
TEST_F(KeySelectionTest, NavigateAwayFromAnInvalidTextSetsTheWrongWordFlagOnly) {
  SelectedText() = "[CR][F1]";
  ASSERT_FALSE(IsValidKeyText(SelectedText()));
  State().caret = 2;
  View().Navigate(kRight);
  EXPECT_EQ(State().selectedPosition, 0);
  EXPECT_EQ(State().caret, 2);
  EXPECT_TRUE(State().wrongWord);
  EXPECT_EQ(repaints_, std::vector<Area>{Area::All});
  EXPECT_TRUE(ui_.Shown().empty()) << "the arrow keys report on the error line, not in a message box";

  // A mouse click does not clear the flag.
  SelectedText() = "";
  ClickKey(3);
  EXPECT_EQ(State().selectedPosition, 3);
  EXPECT_TRUE(State().wrongWord);
}

// Checks every starting position and every arrow direction on each TQ model. Starting on the upper
// half itself is skipped, since only arrival there is forbidden.
TEST_F(KeySelectionTest, NavigationNeverLandsOnTheUpperHalfOfEnter) {
  for (std::int32_t code : {kModelTQ480, kModelTQ210, kModelTQ230}) {
    SCOPED_TRACE(code);
    SelectModel(code);
    for (int position = 0; position < Doc().KeyCount(); ++position) {
      for (int direction = kLeft; direction <= kDown; ++direction) {
        if (position == kEnterUpperPosition) continue;
        State().selectedPosition = position;
        State().selectedKeyNumber = Doc().KeyNumberAt(position);
        View().Navigate(direction);
        ASSERT_NE(State().selectedPosition, kEnterUpperPosition) << position << " " << direction;
      }
    }
  }
}

}  // namespace
}  // namespace zarvo::testing
