#pragma once
// What a test reads back from a legend sheet's SVG: the page size, the labels' cut lines and the texts.
#include <map>
#include <string>
#include <vector>

namespace zarvo::legends::testing {

struct SvgLabel {
  int key;
  double x, y, w, h;
};

struct SvgPage {
  double widthMm = 0, heightMm = 0;
  std::vector<SvgLabel> labels;
  std::vector<std::string> texts;  // UTF-8, in document order
  int dashedLines = 0;
};

SvgPage ParseSvgPage(const std::string& svg);

}  // namespace zarvo::legends::testing
