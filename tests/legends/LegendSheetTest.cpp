/*
 * Checks the legend sheets MakeLegendSheet builds, mostly by reading back the SVG pages
 * LegendSvgPages writes through ParseSvgPage. The geometry tests run every model and check that
 * each key appears once, at its layout size times pitch / 30, inside the 10 mm margins, and that
 * the keyboard arrangement keeps the layout's relative places. Other tests cover the page header,
 * overlap marks, how label text shrinks, wraps or is listed as unfit, skipping blank keys, Latin-1
 * text, text measuring, repeatable output, option checks and building requests from a model's
 * names and texts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "LegendSheet.h"
#include "SvgLabels.h"

namespace zarvo::legends {
namespace {

using testing::ParseSvgPage;
using testing::SvgPage;

// Slack in millimetres for positions and sizes read back from the SVG.
constexpr double kTolerance = 0.05;
// The clear band, in millimetres, that no label may enter at any page edge.
constexpr double kMargin = 10.0;

// One key per layout position, its text being the position name; keepBlank is set so that no key
// is dropped and every position must show up on the sheet.
LegendRequest RequestFor(const KeyboardModel& model, Arrangement arrangement) {
  LegendRequest request;
  request.modelName = std::string(model.name);
  request.templateName = "shop.txt";
  request.date = "2026-12-17";
  request.options.arrangement = arrangement;
  request.options.keepBlank = true;
  for (int position = 0; position < model.keyCount; ++position) {
    const KeyLayout& layout = model.keys[static_cast<std::size_t>(position)];
    request.keys.push_back({std::string(layout.name), std::string(layout.name), layout.x, layout.y, layout.w, layout.h});
  }
  return request;
}

std::vector<SvgPage> Pages(const LegendSheet& sheet) {
  std::vector<SvgPage> pages;
  for (const std::string& svg : LegendSvgPages(sheet)) pages.push_back(ParseSvgPage(svg));
  return pages;
}

struct GeometryCase {
  Arrangement arrangement;
  Paper paper;
  double pitch;
};

class LegendGeometryTest : public ::testing::TestWithParam<GeometryCase> {};

// Every key of every model once, at the layout's size times the scale, whole on its page and clear of the margins.
TEST_P(LegendGeometryTest, EveryLabelIsItsKeyAtScaleAndNoneIsCutByAPageEdge) {
  const GeometryCase& c = GetParam();
  for (const KeyboardModel& model : AllModels()) {
    SCOPED_TRACE(std::string(model.name));
    LegendRequest request = RequestFor(model, c.arrangement);
    request.options.paper = c.paper;
    request.options.pitchMm = c.pitch;
    // A key's view pixels are scaled so that 30 pixels make one pitch: at 19.05 mm the scale is
    // 0.635, and a key 27 pixels wide becomes 17.145 mm.
    const double scale = c.pitch / 30;
    const LegendSheet sheet = MakeLegendSheet(request);
    // Counts the labels of each key over all pages; the checks below need every key exactly once.
    std::map<int, int> seen;
    for (const SvgPage& page : Pages(sheet)) {
      EXPECT_NEAR(page.widthMm, sheet.pageWidthMm, 1e-9);
      // Pages may be portrait or landscape, so only the short side is compared: 210 mm for A4,
      // 215.9 mm for Letter.
      const double shortSide = c.paper == Paper::A4 ? 210 : 215.9;
      EXPECT_NEAR(std::min(page.widthMm, page.heightMm), shortSide, 1e-9);
      for (const auto& label : page.labels) {
        ASSERT_GE(label.key, 0);
        ASSERT_LT(label.key, model.keyCount);
        const KeyLayout& layout = model.keys[static_cast<std::size_t>(label.key)];
        ++seen[label.key];
        EXPECT_NEAR(label.w, layout.w * scale, kTolerance) << layout.name;
        EXPECT_NEAR(label.h, layout.h * scale, kTolerance) << layout.name;
        EXPECT_GE(label.x, kMargin - kTolerance) << layout.name;
        EXPECT_GE(label.y, kMargin - kTolerance) << layout.name;
        EXPECT_LE(label.x + label.w, page.widthMm - kMargin + kTolerance) << layout.name;
        EXPECT_LE(label.y + label.h, page.heightMm - kMargin + kTolerance) << layout.name;
      }
    }
    EXPECT_EQ(static_cast<int>(seen.size()), model.keyCount);
    for (const auto& [key, count] : seen) EXPECT_EQ(count, 1) << "key " << key;
  }
}

// Both arrangements on both papers at 19.05 mm, plus one smaller and one larger pitch.
INSTANTIATE_TEST_SUITE_P(Arrangements, LegendGeometryTest,
                         ::testing::Values(GeometryCase{Arrangement::Packed, Paper::A4, 19.05},
                                           GeometryCase{Arrangement::Keyboard, Paper::A4, 19.05},
                                           GeometryCase{Arrangement::Packed, Paper::Letter, 19.05},
                                           GeometryCase{Arrangement::Keyboard, Paper::Letter, 19.05},
                                           GeometryCase{Arrangement::Packed, Paper::A4, 18},
                                           GeometryCase{Arrangement::Keyboard, Paper::Letter, 19.5}));

// The keyboard arrangement keeps every label where the view draws its key, relative to the others on its page.
TEST(LegendSheetTest, KeyboardArrangementKeepsTheLayoutsPlacesOnEveryPage) {
  for (const KeyboardModel& model : AllModels()) {
    SCOPED_TRACE(std::string(model.name));
    const LegendSheet sheet = MakeLegendSheet(RequestFor(model, Arrangement::Keyboard));
    // The request leaves the pitch unset, so the default of 19.05 mm is assumed here.
    const double scale = 19.05 / 30;
    for (const SvgPage& page : Pages(sheet)) {
      ASSERT_FALSE(page.labels.empty());
      // The page's first label is the anchor; every other label must sit at its layout offset from
      // it times the scale, so a page may be shifted as a whole but not distorted.
      const auto& first = page.labels.front();
      const KeyLayout& anchor = model.keys[static_cast<std::size_t>(first.key)];
      for (const auto& label : page.labels) {
        const KeyLayout& layout = model.keys[static_cast<std::size_t>(label.key)];
        EXPECT_NEAR(label.x - first.x, (layout.x - anchor.x) * scale, kTolerance) << layout.name;
        EXPECT_NEAR(label.y - first.y, (layout.y - anchor.y) * scale, kTolerance) << layout.name;
      }
    }
  }
}

TEST(LegendSheetTest, OverlapMarksOnlyWhereAKeyboardSpansSeveralPages) {
  // The TQ480 in keyboard arrangement needs more than one page, and each of them must carry an
  // "align with page" mark.
  const LegendSheet tq480 = MakeLegendSheet(RequestFor(*FindModel(kModelTQ480), Arrangement::Keyboard));
  ASSERT_GT(tq480.pages.size(), 1u);
  for (const SvgPage& page : Pages(tq480)) {
    EXPECT_THAT(page.texts, ::testing::Contains(::testing::HasSubstr("align with page")));
  }
  LegendRequest small;
  small.modelName = "MV110";
  small.options.arrangement = Arrangement::Keyboard;
  // Two small keys fit on one page, where no such mark may appear.
  small.keys = {{"A", "Void", 0, 0, 27, 25}, {"B", "Total", 30, 30, 27, 25}};
  const LegendSheet one = MakeLegendSheet(small);
  ASSERT_EQ(one.pages.size(), 1u);
  EXPECT_THAT(Pages(one)[0].texts, ::testing::Not(::testing::Contains(::testing::HasSubstr("align with page"))));
}

TEST(LegendSheetTest, PackedLabelsCarryTheirPositionNameAndNeedNoMorePagesThanTheKeyboard) {
  for (const KeyboardModel& model : AllModels()) {
    SCOPED_TRACE(std::string(model.name));
    LegendRequest request = RequestFor(model, Arrangement::Packed);
    // A one-letter text keeps every label small, so page counts depend only on the arrangement.
    for (auto& key : request.keys) key.text = "x";
    const LegendSheet packed = MakeLegendSheet(request);
    request.options.arrangement = Arrangement::Keyboard;
    EXPECT_LE(packed.pages.size(), MakeLegendSheet(request).pages.size());
    std::multiset<std::string> texts;
    for (const SvgPage& page : Pages(packed)) texts.insert(page.texts.begin(), page.texts.end());
    for (int position = 0; position < model.keyCount; ++position) {
      // Packed labels also print their position name, converted the same way the label text is,
      // since the SVG texts read back are UTF-8.
      const std::string name = Latin1ToUtf8(PrintableLatin1(model.keys[static_cast<std::size_t>(position)].name));
      EXPECT_GE(texts.count(name), 1u) << name;
    }
  }
}

// Each page of the multi-page TQ480 sheet needs the title line of model, template and date, the
// note on printing at actual size, "page p of n", and two calibration outlines 2 mm high: 50 mm
// wide and 50.8 mm (2 inches) wide.
TEST(LegendSheetTest, EveryPageCarriesTitleScalingNoteAndBothCalibrationBars) {
  LegendRequest request = RequestFor(*FindModel(kModelTQ480), Arrangement::Keyboard);
  const LegendSheet sheet = MakeLegendSheet(request);
  const std::vector<std::string> svgs = LegendSvgPages(sheet);
  for (std::size_t p = 0; p < svgs.size(); ++p) {
    const SvgPage page = ParseSvgPage(svgs[p]);
    EXPECT_THAT(page.texts, ::testing::Contains(::testing::HasSubstr("TQ480  -  shop.txt  -  2026-12-17")));
    EXPECT_THAT(page.texts, ::testing::Contains(::testing::HasSubstr("Print at 100% / actual size")));
    EXPECT_THAT(page.texts,
                ::testing::Contains("page " + std::to_string(p + 1) + " of " + std::to_string(svgs.size())));
    EXPECT_THAT(svgs[p], ::testing::HasSubstr("width=\"50\" height=\"2\" fill=\"none\""));
    EXPECT_THAT(svgs[p], ::testing::HasSubstr("width=\"50.8\" height=\"2\" fill=\"none\""));
  }
}

// One key of 27 x 25 view pixels (17.1 x 15.9 mm at the default pitch, 15.1 x 13.9 inside the inset).
struct FitCase {
  std::string text;
  int lines;            // 0: does not fit
  bool atSheetSize;     // printed at the size most labels take
};

class LegendFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(LegendFitTest, ShrinksThenWrapsThenLists) {
  const FitCase& c = GetParam();
  LegendRequest request;
  request.modelName = "TQ480";
  request.options.arrangement = Arrangement::Keyboard;
  // Eight keys in the top row all read "Tot", so their size is the size most labels take; key Q
  // sits one row lower with the text under test.
  for (int i = 0; i < 8; ++i) request.keys.push_back({"K" + std::to_string(i), "Tot", 30 * i, 0, 27, 25});
  request.keys.push_back({"Q", c.text, 0, 30, 27, 25});
  const LegendSheet sheet = MakeLegendSheet(request);
  ASSERT_EQ(sheet.pages.size(), 1u);
  std::vector<const SheetText*> lines;
  double sheetSize = 0;
  for (const SheetShape& shape : sheet.pages[0].shapes) {
    const auto* text = std::get_if<SheetText>(&shape);
    // Only middle-anchored texts are label texts; texts with any other anchor are skipped.
    if (text == nullptr || text->anchor != TextAnchor::Middle) continue;
    if (text->text == "Tot") sheetSize = text->size;
    // The threshold of 45 mm separates Q's lines from the top row's texts.
    if (text->y > 45 && text->text != "Tot") lines.push_back(text);
  }
  EXPECT_NEAR(sheetSize, sheet.fontSizeMm, 1e-9);
  EXPECT_EQ(static_cast<int>(lines.size()), c.lines);
  for (const SheetText* line : lines) {
    // Each line must fit the key's width less the inset: 27 × 19.05 / 30 = 17.145 mm, minus 2 mm,
    // leaves 15.145 mm.
    EXPECT_LE(TextWidthMm(line->text, line->size), 27 * 19.05 / 30 - 2 + 1e-6) << line->text;
    EXPECT_GE(line->size, kMinTextSizeMm - 1e-9);
    // A line is at the sheet size exactly when the case says so; every other case must have
    // shrunk.
    EXPECT_EQ(std::abs(line->size - sheetSize) < 1e-9, c.atSheetSize) << line->text;
  }
  if (c.lines == 0) {
    ASSERT_EQ(sheet.unfit.size(), 1u);
    EXPECT_EQ(sheet.unfit[0].positionName, "Q");
    EXPECT_THAT(ParseSvgPage(LegendSvgPages(sheet)[0]).texts,
                ::testing::Contains(::testing::HasSubstr("Does not fit, write by hand: Q")));
  } else {
    EXPECT_TRUE(sheet.unfit.empty());
  }
}

// "Tea" fits as it is; "Coffee" and "Cappuccino" shrink onto one line; the two-word text and the
// single long word take two lines; the longest text does not fit even at kMinTextSizeMm, so it
// lands in unfit and on the page as "Does not fit, write by hand: Q".
INSTANTIATE_TEST_SUITE_P(Texts, LegendFitTest,
                         ::testing::Values(FitCase{"Tea", 1, true}, FitCase{"Coffee", 1, false},
                                           FitCase{"Cappuccino", 1, false}, FitCase{"Hot chocolate, large", 2, false},
                                           FitCase{"Extrahotchocolate", 2, false},
                                           FitCase{"Hot chocolate with whipped cream and sprinkles", 0, false}));

// Key B's text is empty: without keepBlank it gets no label, and the other labels keep their
// request positions 0 and 2 instead of being renumbered.
TEST(LegendSheetTest, KeysWithoutTextAreSkippedUnlessKeptBlank) {
  LegendRequest request;
  request.modelName = "MV110";
  request.keys = {{"A", "Void", 0, 0, 27, 25}, {"B", "", 30, 0, 27, 25}, {"C", "Total", 60, 0, 27, 25}};
  for (bool keep : {false, true}) {
    request.options.keepBlank = keep;
    const LegendSheet sheet = MakeLegendSheet(request);
    std::vector<int> keys;
    for (const SvgPage& page : Pages(sheet)) {
      for (const auto& label : page.labels) keys.push_back(label.key);
    }
    EXPECT_EQ(keys, keep ? std::vector<int>({0, 1, 2}) : std::vector<int>({0, 2}));
    EXPECT_EQ(sheet.labelCount, keep ? 3 : 2);
  }
}

// Latin-1 bytes come out as UTF-8, the control byte as '?', and '<' and '&' survive the SVG
// escaping because ParseSvgPage undoes it.
TEST(LegendSheetTest, Latin1PrintsAsItselfAndControlCharactersAsQuestionMarks) {
  LegendRequest request;
  request.modelName = "MV110";
  request.keys = {{"A", "Caf\xE9", 0, 0, 27, 25}, {"B", "\xBD kg", 30, 0, 27, 25}, {"C", "a\x01<&", 60, 0, 27, 25}};
  const SvgPage page = ParseSvgPage(LegendSvgPages(MakeLegendSheet(request))[0]);
  EXPECT_THAT(page.texts, ::testing::Contains("Caf\xC3\xA9"));
  EXPECT_THAT(page.texts, ::testing::Contains("\xC2\xBD kg"));
  EXPECT_THAT(page.texts, ::testing::Contains("a?<&"));
}

TEST(LegendSheetTest, TextIsMeasuredWithTheFontsAdvanceWidths) {
  struct Case {
    std::string text;
    double widthAt2048Mm;
  };
  // DejaVu Sans's advances in font units, at a size of 2048 mm.
  for (const Case& c : {Case{" ", 651}, Case{"0123456789", 13030}, Case{"W", 2025}, Case{"\xE9", 1260},
                        Case{"\x01", 1087}, Case{"", 0}}) {
    // At a size of 2048 mm the width in millimetres equals the summed advances; the empty string
    // measures 0.
    EXPECT_NEAR(TextWidthMm(c.text, 2048), c.widthAt2048Mm, 1e-9) << c.text;
  }
}

TEST(LegendSheetTest, TheSameRequestGivesTheSameBytesAndTheInsetNarrowsTheTextBox) {
  LegendRequest request = RequestFor(*FindModel(kModelTQ230), Arrangement::Packed);
  // Two builds of the same request must give identical SVG bytes.
  EXPECT_EQ(LegendSvgPages(MakeLegendSheet(request)), LegendSvgPages(MakeLegendSheet(request)));
  request.keys = {{"A", "Cappuccino", 0, 0, 27, 25}};
  // A larger inset leaves less room inside the key, so the sheet's common font size for
  // "Cappuccino" must drop.
  request.options.insetMm = 0;
  const LegendSheet wide = MakeLegendSheet(request);
  request.options.insetMm = 3;
  const LegendSheet narrow = MakeLegendSheet(request);
  EXPECT_GT(wide.fontSizeMm, narrow.fontSizeMm);
}

TEST(LegendSheetTest, OptionsOutsideTheirRangeAreNamed) {
  LegendOptions options;
  // Default options give an empty string; each problem names the command-line flag that is out of
  // range.
  EXPECT_EQ(LegendOptionsProblem(options), "");
  options.pitchMm = 0;
  EXPECT_THAT(LegendOptionsProblem(options), ::testing::HasSubstr("--pitch"));
  options.pitchMm = 19.05;
  options.insetMm = -1;
  EXPECT_THAT(LegendOptionsProblem(options), ::testing::HasSubstr("--inset"));
}

TEST(LegendSheetTest, LegendKeysTakeNamesByPositionAndContentByKeyNumber) {
  const KeyboardModel& model = *FindModel(kModelMV110);
  KeyNames names{};
  KeyTexts texts{};
  names[0] = "Total";
  const int keyNumber = model.keys[0].keyNumber;
  // Names are indexed by position, texts by the key's keyNumber minus 1.
  texts[static_cast<std::size_t>(keyNumber - 1)] = "[F1]A";
  const auto byName = LegendKeysOf(model, model.keyCount, names, texts, LabelSource::Name);
  const auto byContent = LegendKeysOf(model, model.keyCount, names, texts, LabelSource::Content);
  ASSERT_EQ(byName.size(), static_cast<std::size_t>(model.keyCount));
  EXPECT_EQ(byName[0].text, "Total");
  EXPECT_EQ(byContent[0].text, "[F1]A");
  EXPECT_EQ(byName[0].positionName, model.keys[0].name);
  EXPECT_EQ(byName[0].w, model.keys[0].w);
}

TEST(LegendSheetTest, ATemplateKnowsWhetherItsNamesAreTheModelsOwn) {
  const KeyboardModel& model = *FindModel(kModelMV110);
  KeyNames names{};
  KeyTexts texts{};
  for (int position = 0; position < model.keyCount; ++position) {
    names[static_cast<std::size_t>(position)] = std::string(model.keys[static_cast<std::size_t>(position)].name);
  }
  // modelsOwnNames holds while every name equals the model's position name; changing one name, as
  // below, clears it.
  EXPECT_TRUE(LegendTemplateOf(model, model.keyCount, names, texts, "a.tpl").modelsOwnNames);
  names[3] = "Coffee";
  const LegendTemplate shop = LegendTemplateOf(model, model.keyCount, names, texts, "shop.txt");
  EXPECT_FALSE(shop.modelsOwnNames);
  LegendOptions options;
  options.keepBlank = true;
  const LegendRequest request = MakeLegendRequest(shop, LabelSource::Name, options, "2026-12-17");
  EXPECT_EQ(request.keys[3].text, "Coffee");
  EXPECT_EQ(request.templateName, "shop.txt");
  EXPECT_EQ(request.modelName, "MV110");
  EXPECT_TRUE(request.options.keepBlank);
  // The texts are all empty, so reading by content gives position 3 an empty text even though
  // keepBlank keeps the key.
  EXPECT_EQ(MakeLegendRequest(shop, LabelSource::Content, options, "").keys[3].text, "");
}

}  // namespace
}  // namespace zarvo::legends
