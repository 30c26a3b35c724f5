// The value dialogs' rules: what an up/down control's edit counts as, the ASCII code check, and dialog units.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "dialogs/DialogUnits.h"
#include "dialogs/UpDownPosition.h"
#include "dialogs/ValueDialogs.h"

namespace zarvo {
namespace {

TEST(DialogRulesTest, OnlyANumberWithinTheRangeMovesTheUpDownPosition) {
  struct Case {
    const char* typed;
    int position;  // after the text, starting from 5 in 1..100
  };
  const Case cases[] = {
      {"42", 42}, {" 42 ", 42}, {"+42", 42}, {"1", 1},    {"100", 100}, {"0", 5},     {"101", 5},
      {"-3", 5},  {"", 5},      {"4x", 5},   {"4.5", 5}, {"99999999999", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    UpDownPosition position(1, 100, 5);
    EXPECT_EQ(position.Take(c.typed), c.position);
    EXPECT_EQ(position.Position(), c.position);
  }
}

TEST(DialogRulesTest, ArrowsStepFromTheEditAndStopAtTheEnds) {
  UpDownPosition position(1, 9, 1);
  EXPECT_EQ(position.StepBy("1", -1), 1);
  EXPECT_EQ(position.StepBy("8", 1), 9);
  EXPECT_EQ(position.StepBy("9", 1), 9);
  // A text that is no number steps from the last valid position.
  EXPECT_EQ(position.StepBy("abc", -1), 8);
  // The start is clamped into the range.
  EXPECT_EQ(UpDownPosition(1, 250, 0).Position(), 1);
  EXPECT_EQ(UpDownPosition(1, 250, 300).Position(), 250);
}

TEST(DialogRulesTest, AsciiCodeTakesOneToTwoHundredFortyAndNamesTheRangeItMissed) {
  struct Case {
    const char* typed;
    std::variant<int, std::string> result;
  };
  const Case cases[] = {
      {"65", 65},
      {" 1 ", 1},
      {"240", 240},
      {"241", std::string("Enter an integer between 1 and 240.")},
      {"0", std::string("Enter an integer between 1 and 240.")},
      {"255", std::string("Enter an integer between 1 and 240.")},
      {"256", std::string("Enter an integer between 0 and 255.")},
      {"-1", std::string("Enter an integer between 0 and 255.")},
      {"", std::string("Enter an integer between 0 and 255.")},
      {"6 5", std::string("Enter an integer between 0 and 255.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(ParseAsciiCode(c.typed), c.result);
  }
}

TEST(DialogRulesTest, DialogUnitsComeFromTheFontsAverageLetterWidthAndHeight) {
  // Carlito at 11 pixels: the 52 letters are 286 pixels wide, 5.5 on average, rounded up to 6; 13 pixels high.
  const DialogUnits units = DialogUnits::FromFontMeasures(286, 13);
  EXPECT_EQ(units.BaseX(), kDesignBaseX);
  EXPECT_EQ(units.BaseY(), kDesignBaseY);
  // A horizontal unit is a quarter of the average width, a vertical one an eighth of the height, rounded.
  EXPECT_EQ(units.X(50), 75);
  EXPECT_EQ(units.Y(14), 23);
  EXPECT_EQ(units.Box(129, 7, 50, 14), (DialogRect{194, 11, 75, 23}));
  // A font narrower than a letter average of 5 pixels: 259 / 26 = 9, (9 + 1) / 2 = 5.
  EXPECT_EQ(DialogUnits::FromFontMeasures(259, 12).BaseX(), 5);
  EXPECT_EQ(DialogUnits(0, 0).BaseX(), 1);
}

TEST(DialogRulesTest, ScanCodeListStartsAtF6AndHoldsTheEmptyEntry) {
  const auto& words = ScanCodeWords();
  EXPECT_EQ(words[0], "[F1]");
  EXPECT_EQ(words[5], scancode::kInitialWord);
  EXPECT_EQ(words[60], "");
  EXPECT_EQ(words[79], "[WWWFavorites]");
}

}  // namespace
}  // namespace zarvo
