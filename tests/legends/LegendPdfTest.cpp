/*
 * Turns legend sheets into PDF bytes, writes them into a temporary folder and reads them back with
 * Poppler's command-line tools. pdfinfo gives the page count and paper size, pdftotext the text of
 * every label and of the header, and pdffonts the font's name and whether it is embedded. A second
 * test gives MakeLegendPdf a font path that cannot be loaded and expects failure with that path
 * named in the error.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>

#include "LegendPdf.h"
#include "TempFolder.h"

namespace zarvo::legends {
namespace {

// Runs the command through the shell and returns all it wrote to standard output; if popen fails
// the result is empty, so the callers' find checks fail instead of crashing.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

LegendRequest Request(Paper paper) {
  LegendRequest request;
  request.modelName = "MV110";
  request.date = "2026-12-17";
  request.options.paper = paper;
  // Three keys in one row; "Caf\xE9" is Latin-1, so pdftotext must give it back as the UTF-8
  // "Caf\xC3\xA9" checked below.
  request.keys = {{"A", "TOTAL", 0, 0, 27, 25}, {"B", "Caf\xE9", 30, 0, 27, 25}, {"C", "Void", 60, 0, 57, 25}};
  return request;
}

TEST(LegendPdfTest, PageSizeAndEveryLabelsTextReadBackWithPoppler) {
  struct Case {
    Paper paper;
    std::string pageSize;
  };
  // The page sizes are written as pdfinfo prints them, in points.
  for (const Case& c : {Case{Paper::A4, "595.276 x 841.89 pts (A4)"}, Case{Paper::Letter, "612 x 792 pts (letter)"}}) {
    zarvo::testing::TempFolder folder("legends-pdf");
    const std::string path = folder.Path() + "/sheet.pdf";
    std::string bytes, error;
    ASSERT_TRUE(MakeLegendPdf(MakeLegendSheet(Request(c.paper)), bytes, error)) << error;
    std::ofstream(path, std::ios::binary) << bytes;
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    const std::string info = Output("pdfinfo '" + path + "'");
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +1\n"))) << info;
    EXPECT_NE(info.find(c.pageSize), std::string::npos) << info;
    const std::string text = Output("pdftotext -enc UTF-8 '" + path + "' -");
    // Beside the three labels, the title with the model name, the date and the two captions "50
    // mm" and "2 in" must come out as text.
    for (const char* label : {"TOTAL", "Caf\xC3\xA9", "Void", "Legends MV110", "2026-12-17", "50 mm", "2 in"}) {
      EXPECT_NE(text.find(label), std::string::npos) << label << " in:\n" << text;
    }
    const std::string fonts = Output("pdffonts '" + path + "'");
    EXPECT_NE(fonts.find("DejaVuSans"), std::string::npos) << fonts;
    // pdffonts writes "yes" in its embedded column, so a " yes " anywhere in its output is taken
    // as the font being embedded.
    EXPECT_NE(fonts.find(" yes "), std::string::npos) << "embedded:\n" << fonts;
  }
}

TEST(LegendPdfTest, AFontThatCannotBeLoadedIsAnError) {
  zarvo::testing::TempFolder folder("legends-pdf");
  std::string bytes, error;
  EXPECT_FALSE(MakeLegendPdf(MakeLegendSheet(Request(Paper::A4)), bytes, error, folder.Path() + "/missing.ttf"));
  EXPECT_NE(error.find("missing.ttf"), std::string::npos) << error;
}

}  // namespace
}  // namespace zarvo::legends
