// zarvo-cli models / layout, run as a separate process.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CliTestSupport.h"
#include "KeyboardModels.h"

namespace zarvo {
namespace {

using clitest::RunCli;
using clitest::RunResult;

// A strict reader of one CSV record per line: quoted fields with doubled quotes inside.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  bool quoted = false, wasQuoted = false;
  // Inside quotes, commas and newlines are kept as text and a doubled quote gives one quote.
  // Example: """" opens, turns the middle pair into one quote, and closes, giving a single ".
  // Characters after a closing quote are appended unquoted.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"' && field.empty() && !wasQuoted) {
      quoted = wasQuoted = true;
    } else if (c == ',' || c == '\n') {
      record.push_back(field);
      field.clear();
      wasQuoted = false;
      if (c == '\n') {
        records.push_back(record);
        record.clear();
      }
    } else {
      field += c;
    }
  }
  // EXPECT rather than ASSERT, so the records parsed so far are still returned to the caller.
  EXPECT_FALSE(quoted) << "unterminated quoted field";
  EXPECT_TRUE(record.empty() && field.empty()) << "last line not terminated";
  return records;
}

TEST(ModelCommands, ModelsListsTheCatalogueInMenuOrder) {
  const RunResult run = RunCli({"models"});
  EXPECT_EQ(run.exitCode, 0);
  // The whole output is compared byte for byte, order and final newline included, and nothing may
  // be written to stderr.
  EXPECT_EQ(run.out,
            "2014 TQ210 122 1\n"
            "2015 TQ230 134 1\n"
            "2013 TQ480 124 1\n"
            "2018 MV130 176 0\n"
            "2016 MV150 67 1\n"
            "2017 MV110 17 0\n");
  EXPECT_EQ(run.err, "");
}

TEST(ModelCommands, LayoutPrintsEveryKeyOfEveryModel) {
  for (const KeyboardModel& model : AllModels()) {
    SCOPED_TRACE(model.name);
    const RunResult byName = RunCli({"layout", std::string(model.name)});
    ASSERT_EQ(byName.exitCode, 0) << byName.err;
    // The numeric code must be accepted like the name and must give exactly the same CSV.
    const RunResult byCode = RunCli({"layout", std::to_string(model.code)});
    EXPECT_EQ(byCode.exitCode, 0);
    EXPECT_EQ(byCode.out, byName.out);

    const auto records = ParseCsv(byName.out);
    // One header record plus one record per key, position p being record p + 1.
    ASSERT_EQ(records.size(), static_cast<std::size_t>(model.keyCount) + 1);
    EXPECT_EQ(records[0], (std::vector<std::string>{"position", "name", "key_number", "x", "y", "w", "h", "left",
                                                    "right", "up", "down"}));
    for (int position = 0; position < model.keyCount; ++position) {
      const KeyLayout& key = model.keys[static_cast<std::size_t>(position)];
      // Every number is printed in plain decimal as std::to_string gives it, and the neighbours
      // come in the order left, right, up, down.
      const std::vector<std::string> expected = {std::to_string(position),
                                                 std::string(key.name),
                                                 std::to_string(key.keyNumber),
                                                 std::to_string(key.x),
                                                 std::to_string(key.y),
                                                 std::to_string(key.w),
                                                 std::to_string(key.h),
                                                 std::to_string(key.neighbour[kLeft]),
                                                 std::to_string(key.neighbour[kRight]),
                                                 std::to_string(key.neighbour[kUp]),
                                                 std::to_string(key.neighbour[kDown])};
      EXPECT_EQ(records[static_cast<std::size_t>(position) + 1], expected) << "position " << position;
    }
  }
}

TEST(ModelCommands, LayoutQuotesOnlyWhereNeeded) {
  const RunResult run = RunCli({"layout", "tq480"});
  ASSERT_EQ(run.exitCode, 0);
  std::istringstream lines(run.out);
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  // TQ480 has 124 keys, so there are 124 rows plus the header.
  ASSERT_EQ(rows.size(), 125u);
  EXPECT_EQ(rows[1], "0,`,14,55,140,27,25,119,1,77,15");
  // A backslash is written bare, the name is empty for position 28, and a name that is one double
  // quote is quoted and the quote doubled, giving """".
  EXPECT_EQ(rows[14], "13,\\,88,445,140,27,25,12,14,90,41");
  EXPECT_EQ(rows[28], "27,},89,432,170,27,25,26,65,12,41");
  EXPECT_EQ(rows[29], "28,,29,462,170,40,30,27,29,28,28");
  EXPECT_EQ(rows[41], "40,\"\"\"\",72,415,200,27,25,39,41,26,52");
}

TEST(ModelCommands, LayoutRefusesWhatIsNoModel) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"layout", "TQ999"}, "unknown keyboard model \"TQ999\""},
      {{"layout", "2019"}, "unknown keyboard model \"2019\""},
      {{"layout", ""}, "unknown keyboard model \"\""},
      {{"layout"}, "MODEL is required"},
      {{"layout", "TQ480", "MV110"}, "The following argument was not expected: MV110"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const RunResult run = RunCli(c.args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace zarvo
