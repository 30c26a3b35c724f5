/*
 * Reads back, with regular expressions, the SVG the legend code writes: the page size in
 * millimetres from the svg tag, each label rectangle with its data-key and box, every text
 * element's content with entities undone, and a count of dashed lines. It depends on the exact
 * attribute layout the writer uses (double quotes, width before height), so it is suited only to
 * that output.
 */
#include "SvgLabels.h"

#include <regex>

namespace zarvo::legends::testing {
namespace {

// Gives -1 when the attribute is absent; the leading space keeps "x" from matching inside a longer
// attribute name.
double Attribute(const std::string& element, const std::string& name) {
  const std::regex pattern(" " + name + "=\"([-0-9.]+)");
  std::smatch match;
  if (!std::regex_search(element, match, pattern)) return -1;
  return std::stod(match[1]);
}

// "&amp;" is undone last, so "&amp;lt;" yields the literal "&lt;" instead of "<"; searching again
// from at + 1 skips the character just written.
std::string Unescaped(std::string text) {
  for (const auto& [entity, c] : {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""},
                                  {"&amp;", "&"}}) {
    for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
      text.replace(at, entity.size(), c);
    }
  }
  return text;
}

}  // namespace

SvgPage ParseSvgPage(const std::string& svg) {
  SvgPage page;
  std::smatch match;
  // When the svg tag lacks width and height in mm, in that order, the page size stays 0.
  if (std::regex_search(svg, match, std::regex("<svg [^>]*width=\"([0-9.]+)mm\" height=\"([0-9.]+)mm\""))) {
    page.widthMm = std::stod(match[1]);
    page.heightMm = std::stod(match[2]);
  }
  // Group 2 holds the attributes; group 4 holds a text element's content and is empty for rect and
  // line.
  const std::regex element("<(rect|text|line)([^>]*)>(([^<]*)</text>)?");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it) {
    const std::string kind = (*it)[1];
    const std::string attributes = (*it)[2];
    // Only rectangles with class "label" are cut lines of labels; other rectangles, such as the
    // calibration bars, are ignored.
    if (kind == "rect" && attributes.find("class=\"label\"") != std::string::npos) {
      page.labels.push_back({static_cast<int>(Attribute(attributes, "data-key")), Attribute(attributes, "x"),
                             Attribute(attributes, "y"), Attribute(attributes, "width"),
                             Attribute(attributes, "height")});
    } else if (kind == "text") {
      page.texts.push_back(Unescaped((*it)[4]));
    } else if (kind == "line" && attributes.find("stroke-dasharray") != std::string::npos) {
      ++page.dashedLines;
    }
  }
  return page;
}

}  // namespace zarvo::legends::testing
