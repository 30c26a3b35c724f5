// What the keyboard view draws, checked operation by operation on a recording canvas.
#include <gtest/gtest.h>

#include <string>

#include "KeyboardViewFixture.h"
#include "testing/RecordingCanvas.h"
#include "view/ViewPainter.h"

namespace zarvo::testing {
namespace {

using view::kBlack;
using view::kBlue;
using view::kBoldPen;
using view::kGreen;
using view::kGrey;
using view::kRed;
using view::kThinBlackPen;
using view::kThinWhitePen;
using view::kWhite;

class ViewPainterTest : public ViewTest {
 protected:
  // Clears the canvas before each paint so every later query sees only this paint's operations,
  // then paints an 800 by 400 view from the fixture's state and document.
  RecordingCanvas& Paint() {
    canvas_.Clear();
    view::PaintView(canvas_, State(), Doc(), 800, 400);
    return canvas_;
  }

  // Switches the document to the model with this code, then resets the view so the next Paint
  // draws that model's keys from a fresh selection.
  void SelectModel(std::int32_t code) {
    Doc().ChangeModel(code);
    View().ResetView();
  }

  // The key name drawn inside the key at a list position.
  DrawnText NameOf(int listPosition) {
    // The name is looked for 3 pixels right of and 2 pixels below the key's top-left corner.
    const KeyLayout& key = Key(listPosition);
    auto text = canvas_.TextAt(key.x + 3, key.y + 2);
    // When no name is drawn there, the failure names the position and an empty DrawnText comes
    // back, so the caller's checks fail instead of dereferencing nothing.
    EXPECT_TRUE(text.has_value()) << "no name drawn for position " << listPosition;
    return text.value_or(DrawnText{});
  }

  // The content line is read just inside the white box whose corner is at (95, 330); an empty
  // string comes back when nothing is drawn there.
  std::string ContentLine() { return canvas_.TextAt(98, 331).value_or(DrawnText{}).bytes; }

  // One canvas per test, reused by every Paint call and cleared at its start.
  RecordingCanvas canvas_;
};

TEST_F(ViewPainterTest, BackgroundIsFilledFirstAndTheFixedTextsStandInPlace) {
  Paint();
  ASSERT_FALSE(canvas_.Order().empty());
  // A rectangle must come first, so the grey fill lies under every text and line drawn after it.
  EXPECT_EQ(canvas_.Order().front(), RecordingCanvas::Kind::Rectangle);
  EXPECT_EQ(canvas_.Rectangles().front(), (DrawnRectangle{0, 0, 800, 400, kGrey, kThinBlackPen}));
  // The second rectangle is the white box the content line is drawn into.
  EXPECT_EQ(canvas_.Rectangles().at(1), (DrawnRectangle{95, 330, 700, 350, kWhite, kThinBlackPen}));

  // Each fixed text with its point and colour; all of them sit on grey, and the last entry is the
  // error line blanked with 99 spaces.
  const struct {
    int x, y;
    std::string text;
    Rgb colour;
  } expected[] = {
      {10, 310, "Key Name:", kBlack},
      {10, 330, "Key content:", kBlack},
      {490, 310, "Total space left (bytes):", kBlack},
      {80, 310, "`", kBlue},
      {280, 310, "ASCII Mode", kBlue},
      {670, 310, "1792", kBlue},
      {35, 25, "Use Mouse or <Shift> + <Arrow> to Select Key.  ", kBlack},
      {620, 2, "Port Name: ", kBlack},
      {35, 2, "Black Key: blank key", kBlack},
      {230, 2, "Blue Key", kBlue},
      {290, 2, ": defined key", kBlack},
      {405, 2, "Green Key", kGreen},
      {470, 2, ": modified key", kBlack},
      {100, 350, std::string(99, ' '), kBlack},
  };
  for (const auto& item : expected) {
    SCOPED_TRACE(item.text);
    auto drawn = canvas_.TextAt(item.x, item.y);
    ASSERT_TRUE(drawn.has_value());
    EXPECT_EQ(drawn->bytes, item.text);
    EXPECT_EQ(drawn->colour, item.colour);
    EXPECT_EQ(drawn->background, kGrey);
  }
  // The content line is the one text drawn on white rather than grey.
  auto content = canvas_.TextAt(98, 331);
  ASSERT_TRUE(content.has_value());
  EXPECT_EQ(content->background, kWhite);
  EXPECT_EQ(content->colour, kBlack);
}

TEST_F(ViewPainterTest, FreshTemplateOfEveryModelShowsAllNamesBlackAnd1792Left) {
  for (const KeyboardModel& model : AllModels()) {
    SCOPED_TRACE(std::string(model.name));
    SelectModel(model.code);
    Paint();
    // A fresh template leaves 1792 bytes, the same for every model.
    EXPECT_EQ(canvas_.TextAt(670, 310)->bytes, "1792");
    for (int i = 0; i < model.keyCount; ++i) {
      const DrawnText name = NameOf(i);
      EXPECT_EQ(name.bytes, model.keys[static_cast<std::size_t>(i)].name);
      EXPECT_EQ(name.colour, kBlack);
      EXPECT_EQ(name.background, kGrey);
    }
    // Keys only of the drawn model: 4 edges each (3 for a TQ's upper Enter half), then the 8 frame lines and the
    // caret.
    const int edges = 4 * model.keyCount - (HasLShapedEnter(model.code) ? 1 : 0);
    EXPECT_EQ(static_cast<int>(canvas_.Lines().size()), edges + 8 + 1);
  }
}

TEST_F(ViewPainterTest, NameColourFollowsBlankAndDefinedMarks) {
  const struct {
    const char* text;
    std::uint8_t defined;
    Rgb colour;
  } cases[] = {
      {"", 1, kBlack}, {"", 0, kBlack}, {"A", 1, kBlue}, {"A", 0, kGreen}, {"[F1]", 0, kGreen},
  };
  const int position = 5;
  // Key numbers start at 1, so the mark arrays are indexed by keyNumber - 1.
  const int keyNumber = Key(position).keyNumber;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The text is written straight into the document, so only Paint can bring the blank mark and
    // the space count up to date.
    TextOfKeyNumber(keyNumber) = c.text;
    Doc().definedMarks[static_cast<std::size_t>(keyNumber - 1)] = c.defined;
    Paint();
    EXPECT_EQ(NameOf(position).colour, c.colour);
  }
  // The paint refreshed the blank mark of the key that holds text, and the space count with it.
  TextOfKeyNumber(keyNumber) = "AB";
  Paint();
  EXPECT_EQ(Doc().blankMarks[static_cast<std::size_t>(keyNumber - 1)], 0);
  // Two bytes of text take the count from 1792 down to 1790.
  EXPECT_EQ(canvas_.TextAt(670, 310)->bytes, "1790");
}

TEST_F(ViewPainterTest, UnselectedKeysHaveLightTopLeftAndDarkBottomRightEdges) {
  Paint();
  const KeyLayout& k = Key(3);
  const int x = k.x, y = k.y, w = k.w, h = k.h;
  // Each edge is matched with its start and end point in the order drawn, and must appear exactly
  // once: top and left in thin white, right and bottom in thin black.
  EXPECT_EQ(canvas_.LinesBetween(x + w, y, x, y), (std::vector<DrawnLine>{{x + w, y, x, y, kThinWhitePen}}));
  EXPECT_EQ(canvas_.LinesBetween(x, y, x, y + h), (std::vector<DrawnLine>{{x, y, x, y + h, kThinWhitePen}}));
  EXPECT_EQ(canvas_.LinesBetween(x + w, y, x + w, y + h),
            (std::vector<DrawnLine>{{x + w, y, x + w, y + h, kThinBlackPen}}));
  EXPECT_EQ(canvas_.LinesBetween(x + w, y + h, x, y + h),
            (std::vector<DrawnLine>{{x + w, y + h, x, y + h, kThinBlackPen}}));

  // The selected key (position 0) is outlined in the 2-pixel pen on all four sides.
  const KeyLayout& s = Key(0);
  for (const auto& line : {canvas_.LinesBetween(s.x + s.w, s.y, s.x, s.y), canvas_.LinesBetween(s.x, s.y, s.x, s.y + s.h),
                           canvas_.LinesBetween(s.x + s.w, s.y, s.x + s.w, s.y + s.h),
                           canvas_.LinesBetween(s.x + s.w, s.y + s.h, s.x, s.y + s.h)}) {
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].pen, kBoldPen);
  }
  // The frame around the keyboard.
  EXPECT_EQ(canvas_.LinesBetween(30, 20, 730, 20).at(0).pen, kThinBlackPen);
  EXPECT_EQ(canvas_.LinesBetween(30, 300, 30, 20).at(0).pen, kThinBlackPen);
  EXPECT_EQ(canvas_.LinesBetween(29, 19, 729, 19).at(0).pen, kThinWhitePen);
  EXPECT_EQ(canvas_.LinesBetween(29, 299, 29, 19).at(0).pen, kThinWhitePen);
}

TEST_F(ViewPainterTest, SelectedEnterOfTheTqModelsIsOneLShapedBoldOutline) {
  for (std::int32_t code : {kModelTQ480, kModelTQ210, kModelTQ230}) {
    SCOPED_TRACE(code);
    SelectModel(code);
    State().selectedPosition = kEnterPosition;
    State().selectedKeyNumber = Doc().KeyNumberAt(kEnterPosition);
    Paint();
    const KeyLayout& enter = Key(kEnterPosition);
    const KeyLayout& upper = Key(kEnterUpperPosition);
    // Enter's top edge stops where the upper half begins, and the upper half has no bottom edge.
    const int cut = enter.x + enter.w - 40;
    EXPECT_EQ(cut, upper.x);
    EXPECT_EQ(canvas_.LinesBetween(cut, enter.y, enter.x, enter.y),
              (std::vector<DrawnLine>{{cut, enter.y, enter.x, enter.y, kBoldPen}}));
    // A full-width top edge of Enter or a bottom edge of the upper half would cross the inside of
    // the L, so neither may be drawn.
    EXPECT_TRUE(canvas_.LinesBetween(enter.x + enter.w, enter.y, enter.x, enter.y).empty());
    EXPECT_TRUE(canvas_.LinesBetween(upper.x + upper.w, upper.y + upper.h, upper.x, upper.y + upper.h).empty());
    // The upper half: its own thin edges, then drawn over in bold after Enter.
    const auto top = canvas_.LinesBetween(upper.x + upper.w, upper.y, upper.x, upper.y);
    const auto left = canvas_.LinesBetween(upper.x, upper.y, upper.x, upper.y + upper.h);
    const auto right = canvas_.LinesBetween(upper.x + upper.w, upper.y, upper.x + upper.w, upper.y + upper.h);
    // Each of the upper half's three drawn edges appears twice: first thin with the other keys,
    // then bold after Enter.
    for (const auto* edge : {&top, &left, &right}) {
      ASSERT_EQ(edge->size(), 2u);
      EXPECT_NE(edge->front().pen, kBoldPen);
      EXPECT_EQ(edge->back().pen, kBoldPen);
    }
  }
}

TEST_F(ViewPainterTest, EnterNotSelectedKeepsItsCutButDrawsTheUpperHalfThin) {
  Paint();
  const KeyLayout& enter = Key(kEnterPosition);
  const KeyLayout& upper = Key(kEnterUpperPosition);
  // Unselected, Enter's top still stops at the cut, drawn in thin white.
  EXPECT_EQ(canvas_.LinesBetween(enter.x + enter.w - 40, enter.y, enter.x, enter.y).at(0).pen, kThinWhitePen);
  for (const auto& line : canvas_.Lines()) {
    // The upper half's top, left and right edges all start at one of its two top corners, so
    // matching the start point is enough to find them.
    const bool onUpper = (line.x1 == upper.x || line.x1 == upper.x + upper.w) && line.y1 == upper.y;
    if (onUpper) {
      EXPECT_NE(line.pen, kBoldPen);
    }
  }
}

// The MV150 has no L-shaped Enter: both positions get all four edges, with the full-width top of
// each present.
TEST_F(ViewPainterTest, MvModelsDrawPositions28And41AsPlainKeys) {
  SelectModel(kModelMV150);
  State().selectedPosition = kEnterPosition;
  State().selectedKeyNumber = Doc().KeyNumberAt(kEnterPosition);
  Paint();
  for (int position : {kEnterUpperPosition, kEnterPosition}) {
    SCOPED_TRACE(position);
    const KeyLayout& k = Key(position);
    // Only the selected Enter is bold; the upper position keeps the thin white top and thin black
    // bottom of any unselected key.
    const Pen dark = position == kEnterPosition ? kBoldPen : kThinBlackPen;
    const Pen light = position == kEnterPosition ? kBoldPen : kThinWhitePen;
    EXPECT_EQ(canvas_.LinesBetween(k.x + k.w, k.y, k.x, k.y).at(0).pen, light);
    EXPECT_EQ(canvas_.LinesBetween(k.x + k.w, k.y + k.h, k.x, k.y + k.h).at(0).pen, dark);
  }
}

class UnknownModelPainterTest : public ViewPainterTest {
 protected:
  // The profile is set in the constructor so the document the fixture builds carries model code
  // 1999, which the first assertion confirms.
  UnknownModelPainterTest() { profile_ = MemoryProfileSettings(1999); }
};

TEST_F(UnknownModelPainterTest, CodeOutsideTheCatalogueDrawsTq480WithThe38PixelCut) {
  ASSERT_EQ(Doc().ModelCode(), 1999);
  Paint();
  const KeyLayout& enter = Key(kEnterPosition);
  // The code stays 1999, yet the key count of 124 and the drawn keys follow the TQ480 layout.
  EXPECT_EQ(Doc().KeyCount(), 124);
  // The cut here is 38 pixels from Enter's right edge, not the 40 the catalogued TQ models use.
  EXPECT_EQ(canvas_.LinesBetween(enter.x + enter.w - 38, enter.y, enter.x, enter.y).size(), 1u);
}

TEST_F(ViewPainterTest, ContentLineShowsAWindowOf85CharactersEndingAtTheCaret) {
  std::string text;
  // The text is 100 digits, "0123456789" repeated, so any window of it is easy to place.
  for (int i = 0; i < 100; ++i) text.push_back(static_cast<char>('0' + i % 10));
  SelectedText() = text;
  State().caret = 100;
  State().caretColumn = 85;
  Paint();
  // With the caret at 100 and its column at 85, the window starts at 100 - 85 = 15 and runs to the
  // end, 85 characters.
  EXPECT_EQ(ContentLine(), text.substr(15));
  // Each column is 7 pixels wide from x = 99, so column 85 puts the 5-pixel bold caret line from
  // 694 to 699 at y = 347.
  EXPECT_EQ(canvas_.LinesBetween(99 + 7 * 85, 347, 104 + 7 * 85, 347),
            (std::vector<DrawnLine>{{694, 347, 699, 347, kBoldPen}}));

  // Caret at the start: the first 85 characters, caret under column 0.
  State().caret = 0;
  State().caretColumn = 0;
  Paint();
  EXPECT_EQ(ContentLine(), text.substr(0, 85));
  EXPECT_EQ(canvas_.LinesBetween(99, 347, 104, 347).size(), 1u);
}

TEST_F(ViewPainterTest, ContentLineReplacesBytesWithoutAScreenGlyphByThePlaceholder) {
  // The placeholder is the single byte 157; every byte without a screen glyph is replaced by one
  // copy of it.
  const std::string p(1, static_cast<char>(157));
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"A\tB", "A" + p + "B"},
      {"x\ry", "x" + p + "y"},
      {std::string("\x81") + "z", p + "z"},
      {std::string("\x01\x1f\x8d\x8f\x90\x9d\xa2\xad\xf8"), p + p + p + p + p + p + p + p + p},
      {std::string("\x80\xe9 ~"), std::string("\x80\xe9 ~")},
      {std::string("ab\0cd", 5), "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    SelectedText() = c.text;
    Paint();
    EXPECT_EQ(ContentLine(), c.shown);
  }
}

TEST_F(ViewPainterTest, AsciiDisplayModeShowsTheDecimalFormOrAnEmptyLine) {
  State().asciiDisplayMode = true;
  SelectedText() = "AB";
  Paint();
  // In decimal mode each byte is shown as its value in brackets, so "AB" becomes "[65][66]".
  EXPECT_EQ(ContentLine(), "[65][66]");
  EXPECT_EQ(canvas_.TextAt(280, 310)->bytes, "ASCII Decimal Mode");

  // The code display caret counts characters of the bracketed form: caret 4 at column 0 starts the
  // window at "[66]".
  State().codeDisplayCaret = 4;
  State().caretColumn = 0;
  Paint();
  EXPECT_EQ(ContentLine(), "[66]");

  // A text holding a bracketed word such as "[F1]" has no decimal form, so the line is empty while
  // the mode text stays.
  SelectedText() = "[F1]x";
  Paint();
  EXPECT_EQ(ContentLine(), "");
  EXPECT_EQ(canvas_.TextAt(280, 310)->bytes, "ASCII Decimal Mode");
}

TEST_F(ViewPainterTest, CaretLeftPastTheEndOfAShorterTextShowsNothingInsteadOfFailing) {
  SelectedText() = "AB";
  // Caret 40 at column 0 would start the window at 40, past the 2-byte text, so nothing is shown.
  State().caret = 40;
  State().caretColumn = 0;
  Paint();
  EXPECT_EQ(ContentLine(), "");
  State().caretColumn = 60;  // first shown character would be before the text
  Paint();
  // Column 60 would start the window at 40 - 60 = -20, so the whole text is shown from its first
  // byte.
  EXPECT_EQ(ContentLine(), "AB");
}

TEST_F(ViewPainterTest, ModeLineAndHelpLineFollowTheSelectedKeysMode) {
  const std::string scanHelp =
      "Use Mouse or <Shift> + <Arrow> to Select Key. Use <ESC> then <Func Key> to Input Function Key Code.";
  const struct {
    std::uint8_t mode;
    bool display;
    const char* modeText;
    std::string help;
  } cases[] = {
      {ViewState::kAsciiMode, false, "ASCII Mode", "Use Mouse or <Shift> + <Arrow> to Select Key.  "},
      {ViewState::kAsciiMode, true, "ASCII Decimal Mode", "Use Mouse or <Shift> + <Arrow> to Select Key.  "},
      {ViewState::kScanCodeMode, false, "ScanCode Mode", scanHelp},
      {ViewState::kScanCodeMode, true, "ScanCode Mode", scanHelp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modeText);
    // The mode is read per key, indexed by selectedKeyNumber - 1.
    State().keyModes[static_cast<std::size_t>(State().selectedKeyNumber - 1)] = c.mode;
    State().asciiDisplayMode = c.display;
    Paint();
    // In scan-code mode the display flag changes neither the mode text nor the longer help line.
    EXPECT_EQ(canvas_.TextAt(280, 310)->bytes, c.modeText);
    EXPECT_EQ(canvas_.TextAt(35, 25)->bytes, c.help);
  }
}

TEST_F(ViewPainterTest, ErrorLineShowsTheWrongWordMessageInRedOrBlanksIt) {
  State().wrongWord = true;
  Paint();
  EXPECT_EQ(*canvas_.TextAt(100, 350), (DrawnText{100, 350, "Wrong function word or scan code word!!", kRed, kGrey}));
  State().wrongWord = false;
  Paint();
  // Clearing the flag blanks the error line with the same 99 spaces the first test expects.
  EXPECT_EQ(canvas_.TextAt(100, 350)->bytes, std::string(99, ' '));
}

TEST_F(ViewPainterTest, PortLineNamesTheChosenPort) {
  Paint();
  EXPECT_EQ(canvas_.TextAt(620, 2)->bytes, "Port Name: ");
  View().SetPort(PortType::Usb, "USB");
  Paint();
  EXPECT_EQ(canvas_.TextAt(620, 2)->bytes, "Port Name: USB");
}

TEST_F(ViewPainterTest, NegativeSpaceIsShownAsANegativeNumber) {
  for (int k = 1; k <= 176; ++k) TextOfKeyNumber(k) = std::string(20, 'x');
  Paint();
  // Each of the 176 key numbers costs one byte plus its text, from a total of 1968: blank keys
  // leave 1968 - 176 = 1792, and 20-byte texts leave 1968 - 176 × 21 = -1728.
  EXPECT_EQ(canvas_.TextAt(670, 310)->bytes, std::to_string(1968 - 176 * 21));
}

}  // namespace
}  // namespace zarvo::testing
