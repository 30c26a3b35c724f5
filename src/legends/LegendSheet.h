#pragma once
// Legend sheets: one paper label per key of a model, at the keyboard's real size, for relegendable key caps.
// The sheet is a value (pages of lines, rectangles and texts in millimetres) that every front end draws through
// LegendCanvas, so the command line, the desktop and the page print the same labels at the same places.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ImageAssembly.h"
#include "KeyboardModels.h"
#include "TextTemplate.h"

namespace zarvo::legends {

enum class Arrangement { Packed, Keyboard };
enum class Paper { A4, Letter };
enum class LabelSource { Name, Content };

struct LegendOptions {
  Arrangement arrangement = Arrangement::Packed;
  Paper paper = Paper::A4;
  // The length of 30 view pixels, the TQ models' key pitch.
  double pitchMm = 19.05;
  // Kept clear inside each label's cut line: the cap's window hides it.
  double insetMm = 1.0;
  // Keys without text get an empty label instead of none.
  bool keepBlank = false;
};

// One key to label: its rectangle in view pixels, as the keyboard view draws it.
struct LegendKey {
  std::string positionName;  // the model's name of the key's place
  std::string text;          // Latin-1
  int x = 0, y = 0, w = 0, h = 0;
};

struct LegendRequest {
  std::string modelName;
  std::string templateName;  // file name shown in the title
  std::string date;          // YYYY-MM-DD
  std::vector<LegendKey> keys;
  LegendOptions options;
};

// The keys of `model` in list order, labelled with the names (by list position) or the key texts (by key number).
std::vector<LegendKey> LegendKeysOf(const KeyboardModel& model, int keyCount, const KeyNames& names,
                                    const KeyTexts& texts, LabelSource source);

// A template as the sheet sees it, both ways of labelling it: what the editor hands its front end's Print Legends.
struct LegendTemplate {
  std::string modelName;
  std::string templateName;
  std::vector<LegendKey> byName;
  std::vector<LegendKey> byContent;
  // The names are the model's own (a template file holds none; only a text template brings the shop's).
  bool modelsOwnNames = false;
};
LegendTemplate LegendTemplateOf(const KeyboardModel& model, int keyCount, const KeyNames& names, const KeyTexts& texts,
                                std::string templateName);
LegendRequest MakeLegendRequest(const LegendTemplate& source, LabelSource label, const LegendOptions& options,
                                std::string date);

enum class TextAnchor { Start, Middle, End };

struct SheetLine {
  double x1, y1, x2, y2, width;
  bool dashed = false;
};
struct SheetRect {
  double x, y, w, h, strokeWidth;
  bool filled = false;
  // A label's cut line names its key's list position; -1 for rulers and marks.
  int keyPosition = -1;
};
struct SheetText {
  double x, y;  // baseline
  double size;  // em size in millimetres
  std::string text;  // Latin-1
  TextAnchor anchor = TextAnchor::Start;
};
using SheetShape = std::variant<SheetLine, SheetRect, SheetText>;

struct SheetPage {
  std::vector<SheetShape> shapes;
};

// A label whose text fits at no size from the minimum up.
struct UnfitLabel {
  int keyPosition;
  std::string positionName;
  std::string text;
};

struct LegendSheet {
  Paper paper = Paper::A4;
  double pageWidthMm = 0, pageHeightMm = 0;
  bool landscape = false;
  double fontSizeMm = 0;  // the size most labels print at
  int labelCount = 0;
  std::vector<SheetPage> pages;
  std::vector<UnfitLabel> unfit;
};

// Text sizes a label may take, in millimetres (em size): labels shrink to the minimum before wrapping.
inline constexpr double kMaxTextSizeMm = 14 * 25.4 / 72;
inline constexpr double kMinTextSizeMm = 5 * 25.4 / 72;
inline constexpr double kTextSizeStepMm = 0.25 * 25.4 / 72;

// Checks the options: a problem's text, empty when they are usable.
std::string LegendOptionsProblem(const LegendOptions& options);
// The sheet, in whichever orientation needs fewer pages (portrait on a tie).
LegendSheet MakeLegendSheet(const LegendRequest& request);

// Text measured with DejaVu Sans's advance widths; characters outside printable Latin-1 as '?'.
double TextWidthMm(std::string_view latin1, double sizeMm);
// Control characters become '?': what the sheet draws and measures.
std::string PrintableLatin1(std::string_view text);

class LegendCanvas {
 public:
  virtual ~LegendCanvas() = default;
  virtual void BeginPage(double widthMm, double heightMm) = 0;
  virtual void Line(const SheetLine& line) = 0;
  virtual void Rect(const SheetRect& rect) = 0;
  virtual void Text(const SheetText& text) = 0;
  virtual void EndPage() = 0;
};
void DrawLegendSheet(const LegendSheet& sheet, LegendCanvas& canvas);
// One page at a time (a preview).
void DrawLegendPage(const LegendSheet& sheet, std::size_t page, LegendCanvas& canvas);

// One SVG document per page, in millimetres; the same sheet gives the same bytes.
std::vector<std::string> LegendSvgPages(const LegendSheet& sheet);
// Latin-1 to UTF-8.
std::string Latin1ToUtf8(std::string_view latin1);

}  // namespace zarvo::legends
