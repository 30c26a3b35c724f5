/*
 * Writes a legend sheet as one SVG document per page. LegendSvgPages hands an SvgCanvas to
 * DrawLegendSheet. The canvas builds each page in one string from BeginPage to EndPage, then moves
 * it into the caller's vector. Every number goes through Number and every text through
 * EscapedUtf8, so equal sheets give equal bytes.
 */
#include <cmath>
#include <string>

#include "LegendSheet.h"

namespace zarvo::legends {
namespace {

// Thousandths of a millimetre, written by hand: the same bytes whatever locale the process runs in and whichever
// standard library (the page's is emscripten's).
std::string Number(double value) {
  // Rounding to whole thousandths first means the sign and both parts come from one integer. 19.05
  // gives 19050, written "19.05"; -1.5 gives "-1.5"; -0.0004 rounds to 0 and prints "0" with no
  // sign.
  long long thousandths = std::llround(value * 1000);
  std::string text;
  if (thousandths < 0) {
    text = "-";
    thousandths = -thousandths;
  }
  text += std::to_string(thousandths / 1000);
  long long fraction = thousandths % 1000;
  if (fraction != 0) {
    std::string digits = std::to_string(fraction);
    // Restoring leading zeros makes 50 thousandths read ".05", not ".5". The fraction is non-zero,
    // so stripping trailing zeros stops on a digit.
    digits.insert(0, 3 - digits.size(), '0');
    while (digits.back() == '0') digits.pop_back();
    text += "." + digits;
  }
  return text;
}

std::string EscapedUtf8(std::string_view latin1) {
  std::string out;
  for (char c : Latin1ToUtf8(latin1)) {
    // Bytes of non-ASCII UTF-8 are all 0x80 or above, so only these ASCII characters can match.
    // Escaping the quote also lets the result sit in an attribute.
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

class SvgCanvas : public LegendCanvas {
 public:
  explicit SvgCanvas(std::vector<std::string>& pages) : pages_(pages) {}

  void BeginPage(double widthMm, double heightMm) override {
    // The viewBox equals the page size, so one user unit is one millimetre. xml:space keeps a
    // label's spaces.
    svg_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
           Number(widthMm) + "mm\" height=\"" + Number(heightMm) + "mm\" viewBox=\"0 0 " + Number(widthMm) + " " +
           Number(heightMm) + "\" font-family=\"DejaVu Sans\" xml:space=\"preserve\">\n";
  }
  void Line(const SheetLine& line) override {
    svg_ += "<line x1=\"" + Number(line.x1) + "\" y1=\"" + Number(line.y1) + "\" x2=\"" + Number(line.x2) +
            "\" y2=\"" + Number(line.y2) + "\" stroke=\"#000\" stroke-width=\"" + Number(line.width) + "\"" +
            (line.dashed ? " stroke-dasharray=\"1.5 1\"" : "") + "/>\n";
  }
  void Rect(const SheetRect& rect) override {
    svg_ += "<rect";
    if (rect.keyPosition >= 0) svg_ += " class=\"label\" data-key=\"" + std::to_string(rect.keyPosition) + "\"";
    svg_ += " x=\"" + Number(rect.x) + "\" y=\"" + Number(rect.y) + "\" width=\"" + Number(rect.w) + "\" height=\"" +
            Number(rect.h) + "\"";
    if (rect.filled) {
      svg_ += " fill=\"#000\"/>\n";
    } else {
      svg_ += " fill=\"none\" stroke=\"#000\" stroke-width=\"" + Number(rect.strokeWidth) + "\"/>\n";
    }
  }
  void Text(const SheetText& text) override {
    // Indexed by the enum's value, so the order must follow TextAnchor's Start, Middle, End. Start
    // is SVG's default and is left out.
    static constexpr const char* kAnchors[] = {"start", "middle", "end"};
    svg_ += "<text x=\"" + Number(text.x) + "\" y=\"" + Number(text.y) + "\" font-size=\"" + Number(text.size) + "\"";
    if (text.anchor != TextAnchor::Start) {
      svg_ += std::string(" text-anchor=\"") + kAnchors[static_cast<int>(text.anchor)] + "\"";
    }
    svg_ += ">" + EscapedUtf8(text.text) + "</text>\n";
  }
  void EndPage() override {
    svg_ += "</svg>\n";
    pages_.push_back(std::move(svg_));
    // Leaves an empty string for the next page.
    svg_.clear();
  }

 private:
  std::vector<std::string>& pages_;
  std::string svg_;
};

}  // namespace

std::vector<std::string> LegendSvgPages(const LegendSheet& sheet) {
  std::vector<std::string> pages;
  SvgCanvas canvas(pages);
  DrawLegendSheet(sheet, canvas);
  return pages;
}

}  // namespace zarvo::legends
