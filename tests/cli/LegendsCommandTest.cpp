// zarvo-cli legends, run as a script runs it: the files it writes, read back (SVG as text, PDF with poppler's tools).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CliTestSupport.h"
#include "KeyboardModels.h"

namespace zarvo {
namespace {

using ::testing::HasSubstr;

// Each model's shipped text template is read from this folder as NAME.txt, both as the command's
// input and as the source of the names the output is checked against.
const std::string kTemplates = ZARVO_SHIPPED_TEMPLATES_DIR;

// Only the command's standard output is kept, read in 4096-byte pieces until fread returns 0. The
// exit status is ignored and a failed popen gives an empty string, so a missing pdfinfo or
// pdftotext shows up as failed substring checks rather than as an error here.
std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

std::string ReadText(const std::string& path) { return clitest::ReadBytes(path); }

// The key names of a text template: each row's first field, backslash escapes undone.
std::vector<std::string> Names(const std::string& path) {
  std::vector<std::string> names;
  std::istringstream rows(ReadText(path));
  for (std::string row; std::getline(rows, row);) {
    std::string name;
    for (std::size_t i = 0; i < row.size() && row[i] != ',' && row[i] != '\r'; ++i) {
      if (row[i] == '\\' && i + 1 < row.size()) ++i;
      name += row[i];
    }
    names.push_back(name);
  }
  return names;
}

// The search restarts one character after each hit, so every occurrence of the attribute is
// counted once.
int LabelCount(const std::string& svg) {
  int count = 0;
  for (std::size_t at = svg.find("class=\"label\""); at != std::string::npos; at = svg.find("class=\"label\"", at + 1)) {
    ++count;
  }
  return count;
}

// Every model's shipped text template, both arrangements: the PDF's page size and every label's words.
TEST(LegendsCommandTest, ThePdfHoldsEveryKeyNameOfTheTextTemplateOnA4OrLetter) {
  for (const KeyboardModel& model : AllModels()) {
    for (const char* arrange : {"packed", "keyboard"}) {
      const std::string name(model.name);
      SCOPED_TRACE(name + " " + arrange);
      clitest::TempFolder folder("legends-cli");
      const std::string pdf = folder.Path() + "/sheet.pdf";
      // Only the TQ230 is printed on letter paper; every other model uses A4, and pdfinfo's size
      // line is expected to say "(A4)" or "(letter)" to match.
      const std::string paper = model.code == kModelTQ230 ? "letter" : "a4";
      const clitest::RunResult run = clitest::RunCli({"legends", kTemplates + "/" + name + ".txt", "--model", name,
                                                      "--arrange", arrange, "--paper", paper, "--date", "2026-12-17",
                                                      "-o", pdf});
      ASSERT_EQ(run.exitCode, 0) << run.err;
      EXPECT_THAT(run.out, HasSubstr("Wrote " + pdf));
      const std::string info = Shell("pdfinfo '" + pdf + "'");
      EXPECT_THAT(info, HasSubstr(paper == "a4" ? "(A4)" : "(letter)"));
      std::smatch pages;
      // The page count pdfinfo reports must match the command's own summary, including the
      // singular "page" for exactly one page.
      ASSERT_TRUE(std::regex_search(info, pages, std::regex("Pages: +([0-9]+)"))) << info;
      EXPECT_THAT(run.out, HasSubstr(" on " + pages[1].str() + (pages[1] == "1" ? " page" : " pages")));
      std::set<std::string> words;
      // Labels are split into words here and in the loop below, because a label wrapped onto two
      // lines in the PDF no longer appears as one string. Each word only has to be present
      // somewhere, since the set holds each word once.
      std::istringstream text(Shell("pdftotext -raw -enc Latin1 '" + pdf + "' -"));
      for (std::string word; text >> word;) words.insert(word);
      for (const std::string& label : Names(kTemplates + "/" + name + ".txt")) {
        std::istringstream labelWords(label);
        for (std::string word; labelWords >> word;) EXPECT_EQ(words.count(word), 1u) << word;
      }
    }
  }
}

TEST(LegendsCommandTest, SvgIsOneFilePerPageNumberedWhenThereAreSeveral) {
  struct Case {
    std::string model;
    std::string arrange;
    std::vector<std::string> files;
  };
  // An empty file list means the pages are found by probing sheet-1.svg, sheet-2.svg and so on
  // until one is missing, and there must be more than one. TQ480 must give exactly two numbered
  // files. MV110 must give a single unnumbered sheet.svg.
  for (const Case& c : {Case{"TQ480", "packed", {"sheet-1.svg", "sheet-2.svg"}}, Case{"MV130", "packed", {}},
                        Case{"MV110", "packed", {"sheet.svg"}}}) {
    SCOPED_TRACE(c.model);
    clitest::TempFolder folder("legends-cli");
    const clitest::RunResult run =
        clitest::RunCli({"legends", kTemplates + "/" + c.model + ".txt", "--model", c.model, "--arrange", c.arrange,
                         "--date", "2026-12-17", "-o", folder.Path() + "/sheet.svg"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    int labels = 0;
    std::vector<std::string> files = c.files;
    if (files.empty()) {
      for (int page = 1; clitest::Exists(folder.Path() + "/sheet-" + std::to_string(page) + ".svg"); ++page) {
        files.push_back("sheet-" + std::to_string(page) + ".svg");
      }
      EXPECT_GT(files.size(), 1u);
    }
    for (const std::string& file : files) {
      ASSERT_TRUE(clitest::Exists(folder.Path() + "/" + file)) << file;
      labels += LabelCount(ReadText(folder.Path() + "/" + file));
    }
    int named = 0;
    // Rows whose name is empty get no label, so the labels across all pages must equal the
    // non-empty names, and the command's summary must state that count.
    for (const std::string& label : Names(kTemplates + "/" + c.model + ".txt")) named += label.empty() ? 0 : 1;
    EXPECT_EQ(labels, named);
    EXPECT_THAT(run.out, HasSubstr(std::to_string(named) + " labels of the " + c.model));
  }
}

TEST(LegendsCommandTest, ATemplateFileIsLabelledWithTheModelsNamesAndSaysSo) {
  clitest::TempFolder folder("legends-cli");
  const std::string tpl = folder.Path() + "/shop.tpl";
  // import turns the text template into a .tpl file. The legends command then reports that the
  // file holds no key names and labels the keys with the model's own names, such as K17. With
  // --label content that report is absent.
  ASSERT_EQ(clitest::RunCli({"import", kTemplates + "/MV110.txt", "--model", "MV110", "-o", tpl}).exitCode, 0);
  const clitest::RunResult run = clitest::RunCli({"legends", tpl, "--model", "MV110", "-o", folder.Path() + "/a.svg"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("holds no key names: the labels carry the MV110's own key names"));
  EXPECT_THAT(ReadText(folder.Path() + "/a.svg"), HasSubstr(">K17</text>"));
  const clitest::RunResult content =
      clitest::RunCli({"legends", tpl, "--model", "MV110", "--label", "content", "-o", folder.Path() + "/b.svg"});
  ASSERT_EQ(content.exitCode, 0) << content.err;
  EXPECT_THAT(content.out, ::testing::Not(HasSubstr("holds no key names")));
}

TEST(LegendsCommandTest, LabelsThatDoNotFitAreListedInTheOutputAndOnTheSheet) {
  clitest::TempFolder folder("legends-cli");
  std::string text = ReadText(kTemplates + "/MV110.txt");
  // Too long for the largest key of the MV110 at the smallest size, even on two lines.
  std::string name;
  // The name is about 190 characters long, trailing space included. It replaces the first row's
  // name, everything before the first comma, which is key K01. The command's output quotes it in
  // full, while the sheet names only the key.
  for (int i = 0; i < 4; ++i) name += "Hot chocolate with whipped cream and sprinkles ";
  text.replace(0, text.find(','), name);
  clitest::WriteBytes(folder.Path() + "/long.txt", text);
  const clitest::RunResult run =
      clitest::RunCli({"legends", folder.Path() + "/long.txt", "--model", "MV110", "-o", folder.Path() + "/a.svg"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("Does not fit, write by hand: K01 \"" + name + "\""));
  EXPECT_THAT(ReadText(folder.Path() + "/a.svg"), HasSubstr("Does not fit, write by hand: K01"));
}

TEST(LegendsCommandTest, BadUsageAndWrongFilesAreRefused) {
  clitest::TempFolder folder("legends-cli");
  const std::string out = folder.Path() + "/a.svg";
  const std::string tq480 = kTemplates + "/TQ480.txt";
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  };
  // Usage errors exit with 2 and errors about the model or the input file exit with 1. Example:
  // the TQ480 template with --model MV110 fails with "the MV110 has 17 keys". The message may come
  // on either stream, and a.svg must not exist afterwards in any case.
  for (const Case& c : {Case{{tq480, "--model", "TQ999", "-o", out}, 2, "unknown keyboard model"},
                        Case{{tq480, "--model", "TQ480", "-o", folder.Path() + "/a.png"}, 2, ".pdf or .svg"},
                        Case{{tq480, "--model", "TQ480", "--date", "17.12.2026", "-o", out}, 2, "YYYY-MM-DD"},
                        Case{{tq480, "--model", "TQ480", "--pitch", "0", "-o", out}, 2, "--pitch"},
                        Case{{tq480, "--model", "TQ480", "--arrange", "round", "-o", out}, 2, "--arrange"},
                        Case{{tq480, "--model", "MV110", "-o", out}, 1, "the MV110 has 17 keys"},
                        Case{{folder.Path() + "/none.txt", "--model", "TQ480", "-o", out}, 1, "none.txt"}}) {
    std::vector<std::string> args = {"legends"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(clitest::Joined(args));
    const clitest::RunResult run = clitest::RunCli(args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_THAT(run.out + run.err, HasSubstr(c.message));
    EXPECT_FALSE(clitest::Exists(out));
  }
}

}  // namespace
}  // namespace zarvo
