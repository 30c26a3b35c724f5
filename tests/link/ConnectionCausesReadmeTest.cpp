// README's Troubleshooting section is the table of connection causes, word for word: a cause added to the table or
// a sentence changed there must be written into the README too.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "protocol/ConnectionCauses.h"

namespace zarvo {
namespace {

// Markdown wraps lines wherever it likes: words count, not line breaks.
std::string Words(const std::string& text) {
  std::istringstream in(text);
  std::string words, word;
  while (in >> word) words += (words.empty() ? "" : " ") + word;
  return words;
}

std::string TroubleshootingSection() {
  std::ifstream readme(ZARVO_README_PATH);
  const std::string text{std::istreambuf_iterator<char>(readme), std::istreambuf_iterator<char>()};
  const std::size_t start = text.find("\n## Troubleshooting");
  if (start == std::string::npos) return {};
  return text.substr(start, text.find("\n## ", start + 1) - start);
}

TEST(ConnectionCausesReadmeTest, EveryCauseIsInTroubleshootingAsTheTableSaysIt) {
  const std::string section = Words(TroubleshootingSection());
  ASSERT_FALSE(section.empty()) << "no Troubleshooting section in " << ZARVO_README_PATH;
  for (const ConnectionCauseEntry& entry : ConnectionCauseTable()) {
    const std::string row = Words("- **" + std::string(entry.title) + ".** " + std::string(entry.recognised) + " " +
                                  ExplainCause(entry.cause));
    EXPECT_NE(section.find(row), std::string::npos) << "README lacks, or words otherwise:\n" << row;
  }
}

TEST(ConnectionCausesReadmeTest, TheRefusalOfAProgramHoldingTheKeyboardIsQuotedAsTheProgramsSayIt) {
  EXPECT_NE(Words(TroubleshootingSection()).find(Words(HeldByProgramMessage("NAME (pid N)"))), std::string::npos);
}

}  // namespace
}  // namespace zarvo
