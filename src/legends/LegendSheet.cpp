/*
 * Turns a model's keys and their texts into printable pages of cut-out key labels.
 * LegendTemplateOf and MakeLegendRequest choose each key's label text, taken from position names
 * or from contents. MakeLegendSheet scales the key rectangles from view pixels to millimetres,
 * picks one text size for the sheet, and pages the labels either as they sit on the keyboard or
 * packed in rows. It keeps whichever orientation gives fewer pages. BuildSheet fits each label's
 * text on one or two lines and lists the labels that do not fit; DrawLegendPage replays a page's
 * shapes onto a canvas.
 */
#include "LegendSheet.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "DejaVuSansWidths.h"

namespace zarvo::legends {
namespace {

// View pixels per key pitch. A 30-pixel key becomes options.pitchMm millimetres, so a pitch of
// 19.05 gives a scale of 0.635 mm per pixel.
constexpr double kViewPixelsPerPitch = 30.0;
constexpr double kMarginMm = 10.0;
// Title, the note on scaling and the two calibration bars.
constexpr double kHeaderMm = 18.0;
// The list of labels whose text did not fit.
constexpr double kFooterMm = 6.0;
// Stroke width of each label's cut rectangle.
constexpr double kCutLineMm = 0.2;
// Packed labels: room between them for the scissors, and below each for its position name.
constexpr double kPackedGapXMm = 2.0;
constexpr double kPackedGapYMm = 3.5;
// Text size of the position name printed under each packed label.
constexpr double kPositionNameSizeMm = 1.8;
// Tolerance for every millimetre comparison, so that a label exactly as wide as the box or area
// still fits despite rounding.
constexpr double kEpsilonMm = 1e-6;
// The sheet's text size is the largest at which this share of the labels fits on one line.
constexpr double kShareAtSheetSize = 0.75;

// Height of one line is the ascender plus the descender, scaled from font units to the size in
// millimetres.
double LineHeight(double size) {
  return size * (kDejaVuSansAscender + kDejaVuSansDescender) / kDejaVuSansUnitsPerEm;
}
double Ascent(double size) { return size * kDejaVuSansAscender / kDejaVuSansUnitsPerEm; }

// Lists the sizes from kMaxTextSizeMm down in steps of kTextSizeStepMm, stopping below
// kMinTextSizeMm and keeping only those no larger than largest. Largest comes first, so the first
// size that fits is the biggest. A largest below the minimum gives an empty list.
std::vector<double> TextSizes(double largest) {
  std::vector<double> sizes;
  for (int step = 0;; ++step) {
    const double size = kMaxTextSizeMm - step * kTextSizeStepMm;
    if (size < kMinTextSizeMm - kEpsilonMm) break;
    if (size <= largest + kEpsilonMm) sizes.push_back(size);
  }
  return sizes;
}

struct InnerBox {
  double w, h;
};

// Fits when the text's width and the height of one line both stay within the inner box.
bool OneLineFits(std::string_view text, double size, InnerBox box) {
  return TextWidthMm(text, size) <= box.w + kEpsilonMm && LineHeight(size) <= box.h + kEpsilonMm;
}

// The split into two lines whose wider line is narrowest: at a space when the text has one, else between any two
// characters.
std::array<std::string, 2> SplitInTwo(const std::string& text) {
  // A space counts only between the first and last character, so a leading or trailing space does
  // not make the split word-wise.
  bool hasSpace = false;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) hasSpace = hasSpace || text[i] == ' ';
  std::array<std::string, 2> best{text, ""};
  double bestWidth = -1;
  // Widths are compared at size 1; they scale linearly with size, so the best split is the same at
  // every size. Example: "Page Down" splits into "Page" and "Down". Four equally wide letters
  // "ABCD" give a wider half of 3, 2 and 3 at i = 1, 2 and 3, so the split is "AB" and "CD".
  for (std::size_t i = 1; i < text.size(); ++i) {
    std::string first, second;
    if (hasSpace) {
      // The space itself is dropped from both lines.
      if (text[i] != ' ' || i + 1 >= text.size()) continue;
      first = text.substr(0, i);
      second = text.substr(i + 1);
    } else {
      first = text.substr(0, i);
      second = text.substr(i);
    }
    const double width = std::max(TextWidthMm(first, 1), TextWidthMm(second, 1));
    // Strict less-than keeps the earliest split among equal widths.
    if (bestWidth < 0 || width < bestWidth) {
      bestWidth = width;
      best = {first, second};
    }
  }
  return best;
}

struct LabelFit {
  bool fits = true;
  double size = 0;
  std::vector<std::string> lines;
};

// Tries one line at every size from sheetSize down, then two lines at every size. An empty text
// counts as fitting with no lines, and a single character is never split.
LabelFit FitLabel(const std::string& text, double sheetSize, InnerBox box) {
  LabelFit fit;
  if (text.empty()) return fit;
  for (double size : TextSizes(sheetSize)) {
    if (OneLineFits(text, size, box)) return {true, size, {text}};
  }
  if (text.size() >= 2) {
    const std::array<std::string, 2> lines = SplitInTwo(text);
    for (double size : TextSizes(sheetSize)) {
      if (OneLineFits(lines[0], size, box) && OneLineFits(lines[1], size, box) &&
          2 * LineHeight(size) <= box.h + kEpsilonMm) {
        return {true, size, {lines[0], lines[1]}};
      }
    }
  }
  // A label that does not fit keeps size 0 and no lines.
  fit.fits = false;
  return fit;
}

struct PlacedLabel {
  std::size_t key;  // index into the request's keys
  double x, y, w, h;  // on the page
};

struct PageLayout {
  std::vector<PlacedLabel> labels;
  std::vector<SheetShape> marks;  // overlap marks
};

// The pages of one arrangement at one orientation, with the page size in millimetres.
struct Paging {
  double pageW, pageH;
  bool landscape;
  std::vector<PageLayout> pages;
};

// The label area lies inside the margins, below the header and above the footer's unfit list.
double AreaLeft() { return kMarginMm; }
double AreaTop() { return kMarginMm + kHeaderMm; }
double AreaWidth(double pageW) { return pageW - 2 * kMarginMm; }
double AreaHeight(double pageH) { return pageH - 2 * kMarginMm - kHeaderMm - kFooterMm; }

struct Span {
  double start, end;
};

// Page breaks along one axis. Staggered rows leave no straight line between the keys of a block, so a break is a
// staircase: a label belongs to the band its start falls in, and a band is as long as the area allows.
std::vector<Span> Bands(std::vector<Span> spans, double length) {
  std::vector<Span> bands;
  // After sorting by start, each span joins the current band while the band, measured from its
  // start to the span's end, stays within length. Example with length 100 and spans 0-19, 19-38,
  // 38-57, 57-76, 76-95 and 95-114: the last span opens a new band, because 114 - 0 exceeds 100.
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
  for (const Span& s : spans) {
    if (!bands.empty() && s.end - bands.back().start <= length + kEpsilonMm) {
      bands.back().end = std::max(bands.back().end, s.end);
    } else {
      bands.push_back(s);
    }
  }
  return bands;
}

// Returns the last band whose start is at or before the span's start. Band starts rise and a span
// never starts before its band's start, so this is the band the span joined.
std::size_t BandOf(const std::vector<Span>& bands, Span span) {
  std::size_t band = 0;
  for (std::size_t i = 0; i < bands.size(); ++i) {
    if (span.start >= bands[i].start - kEpsilonMm) band = i;
  }
  return band;
}

struct MmRect {
  double x, y, w, h;
};

// A cross of two 3 mm strokes centred on (x, y).
void AddCross(std::vector<SheetShape>& marks, double x, double y) {
  constexpr double arm = 1.5;
  marks.push_back(SheetLine{x - arm, y, x + arm, y, 0.15, false});
  marks.push_back(SheetLine{x, y - arm, x, y + arm, 0.15, false});
}

// Lays labels out as they sit on the keyboard, cut into tiles by column bands and row bands, with
// one page for each non-empty tile.
Paging KeyboardPaging(const std::vector<MmRect>& rects, double pageW, double pageH, bool landscape) {
  Paging paging{pageW, pageH, landscape, {}};
  std::vector<Span> xs, ys;
  for (const MmRect& r : rects) {
    xs.push_back({r.x, r.x + r.w});
    ys.push_back({r.y, r.y + r.h});
  }
  const std::vector<Span> columns = Bands(xs, AreaWidth(pageW));
  const std::vector<Span> rows = Bands(ys, AreaHeight(pageH));
  // Tiles in reading order; empty ones print no page.
  std::vector<std::vector<int>> pageOfTile(rows.size(), std::vector<int>(columns.size(), -1));
  std::vector<std::vector<std::vector<std::size_t>>> tiles(rows.size(),
                                                          std::vector<std::vector<std::size_t>>(columns.size()));
  // Each label goes to the tile of its row band and column band, judged by its top-left corner.
  for (std::size_t i = 0; i < rects.size(); ++i) tiles[BandOf(rows, ys[i])][BandOf(columns, xs[i])].push_back(i);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      if (tiles[r][c].empty()) continue;
      // Page numbers follow reading order: rows from top to bottom, and columns from left to right
      // within a row.
      pageOfTile[r][c] = static_cast<int>(paging.pages.size());
      paging.pages.emplace_back();
    }
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      if (pageOfTile[r][c] < 0) continue;
      PageLayout& page = paging.pages[static_cast<std::size_t>(pageOfTile[r][c])];
      // Shifts the tile so that its bands' starts land on the area's top-left corner.
      const double originX = AreaLeft() - columns[c].start;
      const double originY = AreaTop() - rows[r].start;
      for (std::size_t i : tiles[r][c]) {
        page.labels.push_back({i, originX + rects[i].x, originY + rects[i].y, rects[i].w, rects[i].h});
      }
      // Overlap marks: crosses at the same place of the keyboard on both neighbouring pages (where the next band
      // starts), above and below the labels or beside them; laid on each other, they put the pages together.
      const double top = AreaTop() - 2.5;
      // The crosses sit 2.5 mm outside the area's top and the tile's lowest label edge, or outside
      // its left edge and rightmost label edge.
      const double bottom = originY + rows[r].end + 2.5;
      const double left = AreaLeft() - 2.5;
      const double right = originX + columns[c].end + 2.5;
      auto align = [&](std::size_t nr, std::size_t nc, double x, double y, bool vertical) {
        // There is no cross where the neighbouring tile is empty and so has no page.
        const int other = pageOfTile[nr][nc];
        if (other < 0) return;
        const std::string text = "+ align with page " + std::to_string(other + 1);
        if (vertical) {
          AddCross(page.marks, x, top);
          AddCross(page.marks, x, bottom);
          page.marks.push_back(SheetText{x + 2, bottom + 0.8, 2.2, text, TextAnchor::Start});
        } else {
          AddCross(page.marks, left, y);
          AddCross(page.marks, right, y);
          page.marks.push_back(SheetText{left + 2, y - 0.8, 2.2, text, TextAnchor::Start});
        }
      };
      if (c + 1 < columns.size()) align(r, c + 1, originX + columns[c + 1].start, 0, true);
      // On this page the band's own start sits at AreaLeft(), which is the keyboard x that the
      // left neighbour marks at its right side, so the two sets of crosses coincide.
      if (c > 0) align(r, c - 1, AreaLeft(), 0, true);
      if (r + 1 < rows.size()) align(r + 1, c, 0, originY + rows[r + 1].start, false);
      if (r > 0) align(r - 1, c, 0, AreaTop(), false);
    }
  }
  return paging;
}

// Packs labels left to right in rows, kPackedGapXMm apart. A new row starts when the next label
// would pass the area's width, and a new page when it would pass the area's height. A label wider
// or taller than the area still goes at the start of a row or page, because moving on needs x > 0
// or y > 0.
Paging PackedPaging(const std::vector<MmRect>& rects, double pageW, double pageH, bool landscape) {
  Paging paging{pageW, pageH, landscape, {}};
  const double width = AreaWidth(pageW);
  const double height = AreaHeight(pageH);
  double x = 0, y = 0, rowHeight = 0;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const MmRect& r = rects[i];
    if (paging.pages.empty()) paging.pages.emplace_back();
    if (x > 0 && x + r.w > width + kEpsilonMm) {
      x = 0;
      y += rowHeight + kPackedGapYMm;
      rowHeight = 0;
    }
    if (y > 0 && y + r.h > height + kEpsilonMm) {
      paging.pages.emplace_back();
      x = 0;
      y = 0;
      rowHeight = 0;
    }
    paging.pages.back().labels.push_back({i, AreaLeft() + x, AreaTop() + y, r.w, r.h});
    x += r.w + kPackedGapXMm;
    rowHeight = std::max(rowHeight, r.h);
  }
  return paging;
}

std::string FormatMm(double value) {
  // Hundredths at most (19.05), whole millimetres without decimals; by hand, as the SVG's numbers.
  const long long hundredths = std::llround(value * 100);
  std::string text = std::to_string(hundredths / 100);
  if (const long long fraction = hundredths % 100; fraction != 0) {
    text += "." + std::string(fraction < 10 ? "0" : "") + std::to_string(fraction);
    // At most one zero can trail, since a fraction ending in 00 is 0 and is never printed.
    if (text.back() == '0') text.pop_back();
  }
  return text;
}

// The header on every page: a title with the model, the optional template name and date, and the
// pitch. It also carries the page count at the right, the print-scale note and two calibration
// bars.
void AddHeader(std::vector<SheetShape>& shapes, const LegendRequest& request, double pageW, std::size_t page,
               std::size_t pageCount) {
  const double top = kMarginMm;
  std::string title = "Legends " + request.modelName;
  if (!request.templateName.empty()) title += "  -  " + request.templateName;
  if (!request.date.empty()) title += "  -  " + request.date;
  title += "  -  pitch " + FormatMm(request.options.pitchMm) + " mm";
  // The title goes through PrintableLatin1, so any control byte in a name prints as '?'.
  shapes.push_back(SheetText{kMarginMm, top + 4, 3.5, PrintableLatin1(title), TextAnchor::Start});
  shapes.push_back(SheetText{pageW - kMarginMm, top + 4, 3.0,
                             "page " + std::to_string(page + 1) + " of " + std::to_string(pageCount),
                             TextAnchor::End});
  shapes.push_back(SheetText{kMarginMm, top + 8.5, 2.8,
                             "Print at 100% / actual size (no fit to page): the bars below measure 50 mm and 2 in.",
                             TextAnchor::Start});
  // Calibration bars, in alternating filled segments so either end can be read against a rule.
  auto bar = [&shapes, top](double left, double length, int segments, const std::string& caption) {
    const double y = top + 11;
    const double segment = length / segments;
    // Every other segment is filled. Ten segments of 5 mm fill segments 0, 2, 4, 6 and 8, and four
    // segments of 12.7 mm fill segments 0 and 2.
    for (int i = 0; i < segments; i += 2) {
      shapes.push_back(SheetRect{left + i * segment, y, segment, 2, 0, true, -1});
    }
    // The outline spans the whole bar, so the empty segments still show their bounds.
    shapes.push_back(SheetRect{left, y, length, 2, 0.1, false, -1});
    shapes.push_back(SheetText{left + length + 1.5, y + 2, 2.5, caption, TextAnchor::Start});
  };
  bar(kMarginMm, 50, 10, "50 mm");
  // 50.8 mm is 2 inches.
  bar(kMarginMm + 70, 50.8, 4, "2 in");
}

// One footer line naming this page's unfitted labels by position name.
void AddUnfitList(std::vector<SheetShape>& shapes, const std::vector<std::string>& names, double pageW, double pageH) {
  if (names.empty()) return;
  std::string text = "Does not fit, write by hand:";
  for (std::size_t i = 0; i < names.size(); ++i) text += (i == 0 ? " " : ", ") + names[i];
  const double size = 2.5;
  const double width = AreaWidth(pageW);
  if (TextWidthMm(text, size) > width) {
    while (!text.empty() && TextWidthMm(text + " ...", size) > width) text.pop_back();
    text += " ...";
  }
  shapes.push_back(SheetText{kMarginMm, pageH - kMarginMm - 1.5, size, text, TextAnchor::Start});
}

// Turns a paging into shapes. Each page gets a header, each label's cut rectangle, its position
// name when packed, and either its fitted text or an entry in the unfit list; the overlap marks
// and the footer list follow.
LegendSheet BuildSheet(const LegendRequest& request, const std::vector<std::size_t>& keys, const Paging& paging,
                       double sheetSize) {
  const LegendOptions& options = request.options;
  LegendSheet sheet;
  sheet.paper = options.paper;
  sheet.pageWidthMm = paging.pageW;
  sheet.pageHeightMm = paging.pageH;
  sheet.landscape = paging.landscape;
  sheet.fontSizeMm = sheetSize;
  sheet.labelCount = static_cast<int>(keys.size());
  const std::size_t pageCount = paging.pages.size();
  for (std::size_t p = 0; p < pageCount; ++p) {
    SheetPage page;
    AddHeader(page.shapes, request, paging.pageW, p, pageCount);
    std::vector<std::string> unfitHere;
    for (const PlacedLabel& placed : paging.pages[p].labels) {
      // placed.key indexes the filtered list keys, which gives the index into request.keys; the
      // rectangle carries that request index.
      const std::size_t keyIndex = keys[placed.key];
      const LegendKey& key = request.keys[keyIndex];
      page.shapes.push_back(
          SheetRect{placed.x, placed.y, placed.w, placed.h, kCutLineMm, false, static_cast<int>(keyIndex)});
      if (options.arrangement == Arrangement::Packed) {
        page.shapes.push_back(SheetText{placed.x, placed.y + placed.h + kPositionNameSizeMm + 0.6,
                                        kPositionNameSizeMm, PrintableLatin1(key.positionName), TextAnchor::Start});
      }
      const std::string text = PrintableLatin1(key.text);
      // The text must stay insetMm inside every edge of the label.
      const InnerBox box{placed.w - 2 * options.insetMm, placed.h - 2 * options.insetMm};
      const LabelFit fit = FitLabel(text, sheetSize, box);
      if (!fit.fits) {
        // The sheet records the original text, while the page footer shows the printable position
        // name.
        sheet.unfit.push_back({static_cast<int>(keyIndex), key.positionName, key.text});
        unfitHere.push_back(PrintableLatin1(key.positionName));
        continue;
      }
      const double lineHeight = LineHeight(fit.size);
      // The block of lines is centred vertically. Two lines of 4 mm in a 12 mm-high label start at
      // y + 6 - 4 = y + 2.
      const double blockTop = placed.y + placed.h / 2 - lineHeight * static_cast<double>(fit.lines.size()) / 2;
      for (std::size_t line = 0; line < fit.lines.size(); ++line) {
        // Each baseline is the line's top plus the ascent, and x is the label's middle with middle
        // anchoring.
        page.shapes.push_back(SheetText{placed.x + placed.w / 2,
                                        blockTop + static_cast<double>(line) * lineHeight + Ascent(fit.size), fit.size,
                                        fit.lines[line], TextAnchor::Middle});
      }
    }
    // Marks are appended after the labels, so they draw over them.
    for (const SheetShape& mark : paging.pages[p].marks) page.shapes.push_back(mark);
    AddUnfitList(page.shapes, unfitHere, paging.pageW, paging.pageH);
    sheet.pages.push_back(std::move(page));
  }
  return sheet;
}

// Converts Latin-1 to UTF-8. Bytes below 0x80 are kept as they are, and the rest become two bytes;
// for example, 0xE9 gives 0xC3 0xA9.
void AppendUtf8(std::string& out, unsigned char c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::vector<LegendKey> LegendKeysOf(const KeyboardModel& model, int keyCount, const KeyNames& names,
                                    const KeyTexts& texts, LabelSource source) {
  std::vector<LegendKey> keys;
  // Only positions within both keyCount and the model's key list are taken.
  const int count = std::min<int>(keyCount, static_cast<int>(model.keys.size()));
  for (int position = 0; position < count; ++position) {
    const KeyLayout& layout = model.keys[static_cast<std::size_t>(position)];
    LegendKey key;
    key.positionName = std::string(layout.name);
    if (source == LabelSource::Name) {
      // Names are indexed by position and texts by key number - 1. A key number outside
      // 1..kKeyNumberCount leaves the text empty.
      key.text = names[static_cast<std::size_t>(position)];
    } else if (layout.keyNumber >= 1 && layout.keyNumber <= kKeyNumberCount) {
      key.text = texts[static_cast<std::size_t>(layout.keyNumber - 1)];
    }
    // The rectangle stays in view pixels; MakeLegendSheet scales it.
    key.x = layout.x;
    key.y = layout.y;
    key.w = layout.w;
    key.h = layout.h;
    keys.push_back(std::move(key));
  }
  return keys;
}

LegendTemplate LegendTemplateOf(const KeyboardModel& model, int keyCount, const KeyNames& names, const KeyTexts& texts,
                                std::string templateName) {
  LegendTemplate source;
  source.modelName = std::string(model.name);
  source.templateName = std::move(templateName);
  source.byName = LegendKeysOf(model, keyCount, names, texts, LabelSource::Name);
  source.byContent = LegendKeysOf(model, keyCount, names, texts, LabelSource::Content);
  // True when every name equals its position's own name; an empty model also gives true.
  source.modelsOwnNames = std::all_of(source.byName.begin(), source.byName.end(),
                                      [](const LegendKey& key) { return key.text == key.positionName; });
  return source;
}

LegendRequest MakeLegendRequest(const LegendTemplate& source, LabelSource label, const LegendOptions& options,
                                std::string date) {
  LegendRequest request;
  request.modelName = source.modelName;
  request.templateName = source.templateName;
  request.date = std::move(date);
  // The chosen key list is copied into the request.
  request.keys = label == LabelSource::Content ? source.byContent : source.byName;
  request.options = options;
  return request;
}

std::string PrintableLatin1(std::string_view text) {
  std::string printable(text);
  for (char& c : printable) {
    const auto byte = static_cast<unsigned char>(c);
    // Control bytes 0x00-0x1F and 0x7F-0x9F become '?', and every other byte is kept, so the
    // result has the same length.
    if (byte < 0x20 || (byte >= 0x7F && byte < 0xA0)) c = '?';
  }
  return printable;
}

double TextWidthMm(std::string_view latin1, double sizeMm) {
  long units = 0;
  for (char c : latin1) {
    auto byte = static_cast<unsigned char>(c);
    // Applies the same replacement as PrintableLatin1, so the table is always indexed from 0x20
    // up. The width is the sum of the advances, and one em of advances is sizeMm wide.
    if (byte < 0x20 || (byte >= 0x7F && byte < 0xA0)) byte = '?';
    units += kDejaVuSansAdvances[static_cast<std::size_t>(byte - 0x20)];
  }
  return static_cast<double>(units) * sizeMm / kDejaVuSansUnitsPerEm;
}

std::string LegendOptionsProblem(const LegendOptions& options) {
  // The ranges are written negated so that a NaN fails the check too.
  if (!(options.pitchMm >= 5 && options.pitchMm <= 50)) return "--pitch must be between 5 and 50 mm";
  if (!(options.insetMm >= 0 && options.insetMm <= 5)) return "--inset must be between 0 and 5 mm";
  // An empty string means the options are usable.
  return {};
}

LegendSheet MakeLegendSheet(const LegendRequest& request) {
  const LegendOptions& options = request.options;
  const double scale = options.pitchMm / kViewPixelsPerPitch;
  std::vector<std::size_t> keys;
  for (std::size_t i = 0; i < request.keys.size(); ++i) {
    // Blank keys are dropped unless keepBlank is set; keys holds indices into request.keys.
    if (!request.keys[i].text.empty() || options.keepBlank) keys.push_back(i);
  }
  // Packed labels go row by row as the keys sit on the keyboard; the keyboard arrangement keeps the layout's places.
  if (options.arrangement == Arrangement::Packed) {
    // stable_sort keeps the model's order for keys with the same y and x.
    std::stable_sort(keys.begin(), keys.end(), [&](std::size_t a, std::size_t b) {
      const LegendKey& ka = request.keys[a];
      const LegendKey& kb = request.keys[b];
      return ka.y != kb.y ? ka.y < kb.y : ka.x < kb.x;
    });
  }
  std::vector<MmRect> rects;
  double minX = 0, minY = 0;
  for (std::size_t n = 0; n < keys.size(); ++n) {
    const LegendKey& key = request.keys[keys[n]];
    // The smallest x and the smallest y over the kept keys become the origin, so the top-left-most
    // label starts at 0.
    if (n == 0 || key.x < minX) minX = key.x;
    if (n == 0 || key.y < minY) minY = key.y;
  }
  for (std::size_t i : keys) {
    const LegendKey& key = request.keys[i];
    rects.push_back({(key.x - minX) * scale, (key.y - minY) * scale, key.w * scale, key.h * scale});
  }

  // The sheet's size: the largest at which most labels fit on one line.
  double sheetSize = kMinTextSizeMm;
  // Only non-empty texts count toward the share. When there are none, the size stays
  // kMinTextSizeMm.
  std::size_t texts = 0;
  for (std::size_t i : keys) texts += request.keys[i].text.empty() ? 0 : 1;
  for (double size : TextSizes(kMaxTextSizeMm)) {
    std::size_t fitting = 0;
    for (std::size_t n = 0; n < keys.size(); ++n) {
      const std::string text = PrintableLatin1(request.keys[keys[n]].text);
      if (text.empty()) continue;
      const InnerBox box{rects[n].w - 2 * options.insetMm, rects[n].h - 2 * options.insetMm};
      if (OneLineFits(text, size, box)) ++fitting;
    }
    // Example: with 40 texts, the sheet takes the first size, going from largest down, at which 30
    // of them fit on one line. If no size reaches 30, kMinTextSizeMm stays.
    if (texts > 0 && static_cast<double>(fitting) >= kShareAtSheetSize * static_cast<double>(texts)) {
      sheetSize = size;
      break;
    }
  }

  // Any paper other than A4 gets 215.9 by 279.4 mm, which is 8.5 by 11 inches.
  const double shortSide = options.paper == Paper::A4 ? 210.0 : 215.9;
  const double longSide = options.paper == Paper::A4 ? 297.0 : 279.4;
  auto paging = [&](bool landscape) {
    const double w = landscape ? longSide : shortSide;
    const double h = landscape ? shortSide : longSide;
    return options.arrangement == Arrangement::Packed ? PackedPaging(rects, w, h, landscape)
                                                      : KeyboardPaging(rects, w, h, landscape);
  };
  Paging portrait = paging(false);
  Paging landscape = paging(true);
  // Landscape wins only with strictly fewer pages, so a tie keeps portrait.
  const Paging& chosen = landscape.pages.size() < portrait.pages.size() ? landscape : portrait;
  LegendSheet sheet = BuildSheet(request, keys, chosen, sheetSize);
  if (sheet.pages.empty()) {
    // Nothing to label still prints the header: the command says why the sheet is empty.
    SheetPage page;
    AddHeader(page.shapes, request, chosen.pageW, 0, 1);
    sheet.pages.push_back(std::move(page));
  }
  return sheet;
}

void DrawLegendPage(const LegendSheet& sheet, std::size_t page, LegendCanvas& canvas) {
  // A page index past the end draws nothing, not even BeginPage.
  if (page >= sheet.pages.size()) return;
  canvas.BeginPage(sheet.pageWidthMm, sheet.pageHeightMm);
  for (const SheetShape& shape : sheet.pages[page].shapes) {
    // Each shape is a line, a rect or a text, and goes to the matching canvas call in stored
    // order.
    if (const auto* line = std::get_if<SheetLine>(&shape)) canvas.Line(*line);
    if (const auto* rect = std::get_if<SheetRect>(&shape)) canvas.Rect(*rect);
    if (const auto* text = std::get_if<SheetText>(&shape)) canvas.Text(*text);
  }
  canvas.EndPage();
}

void DrawLegendSheet(const LegendSheet& sheet, LegendCanvas& canvas) {
  for (std::size_t page = 0; page < sheet.pages.size(); ++page) DrawLegendPage(sheet, page, canvas);
}

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string out;
  // The output needs at least one byte per input byte, and two for each byte from 0x80 up.
  out.reserve(latin1.size());
  for (char c : latin1) AppendUtf8(out, static_cast<unsigned char>(c));
  return out;
}

}  // namespace zarvo::legends
