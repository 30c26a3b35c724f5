/*
 * These tests cover the text template format. ParseTextTemplateRow splits one row into a name and
 * a text at the first unescaped comma, and a backslash escapes the next character.
 * TextTemplateParser takes file bytes in pieces of any size and counts every row. It keeps rows
 * only up to the capacity given to its constructor, and it stops at a 0xFF byte.
 * FormatTextTemplate writes one escaped row per list position of a keyboard model, and its output
 * is read back through the parser.
 */
#include "TextTemplate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KeyboardModels.h"

namespace zarvo {
namespace {

// One input row together with the name and text it should split into.
struct RowCase {
  std::string row;
  std::string name;
  std::string text;
};

TEST(TextTemplateRowTest, SplitsAndUnescapesFields) {
  // Brackets have no meaning to the row parser. In the last case the explicit lengths keep the
  // high bytes exactly as they are written.
  const std::vector<RowCase> cases = {
      {"K1,abc", "K1", "abc"},
      {"F1", "F1", ""},                             // no comma: a name and an empty text
      {"", "", ""},                                 // an empty row
      {",", "", ""},
      {"a\\,b,a\\,b\\\\c", "a,b", "a,b\\c"},        // escaped comma and backslash in both fields
      {"n,t,third", "n", "t"},                      // a third field is read and not used
      {"n,t,third,fourth,fifth", "n", "t"},         // text after a third comma is ignored
      {"n,t\\", "n", "t"},                          // a backslash at the end of the row is dropped
      {"\\K\\1,\\[x\\]", "K1", "[x]"},              // a backslash takes any next character literally
      {"n,[[a]],[F1][Delay5]", "n", "[[a]]"},
      {std::string("\x80\xfe,\xe9\xa0", 5), std::string("\x80\xfe", 2), std::string("\xe9\xa0", 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("row: " + c.row);
    const TextTemplateRow row = ParseTextTemplateRow(c.row);
    EXPECT_EQ(row.name, c.name);
    EXPECT_EQ(row.text, c.text);
  }
}

TEST(TextTemplateRowTest, EscapingRoundTripsEveryByteButTheLineEnds) {
  std::string all;
  // Bytes 1 through 255 without LF give 254 characters, CR and 0xFF among them. Each of them has
  // to come back unchanged in both fields.
  for (int byte = 1; byte < 256; ++byte)
    if (byte != '\n') all.push_back(static_cast<char>(byte));
  EXPECT_EQ(EscapeTextTemplateField("a,b\\c"), "a\\,b\\\\c");
  // The only unescaped comma in this row is the one joining the two escaped copies, so it must be
  // the split point.
  const TextTemplateRow row = ParseTextTemplateRow(EscapeTextTemplateField(all) + "," + EscapeTextTemplateField(all));
  EXPECT_EQ(row.name, all);
  EXPECT_EQ(row.text, all);
}

struct FileCase {
  const char* description;
  std::string bytes;
  // Kept apart from expectedNames because RowCount also counts rows past the parser's capacity.
  int expectedRowCount;
  std::vector<std::string> expectedNames;
};

TEST(TextTemplateParserTest, ReadsRowsAsTheFileHasThem) {
  const std::vector<FileCase> cases = {
      {"CR LF rows", "a,1\r\nb,2\r\n", 2, {"a", "b"}},
      {"LF rows", "a,1\nb,2\n", 2, {"a", "b"}},
      {"last row without line break is dropped", "a,1\r\nb,2", 1, {"a"}},
      {"empty file", "", 0, {}},
      {"empty rows count", "\r\n\n", 2, {"", ""}},
      {"0xFF ends the reading", "a,1\r\nb\xff,2\r\nc,3\r\n", 1, {"a"}},
      {"a lone CR stays in the row", "a\rb,1\n", 1, {"a\rb"}},
      {"only the CR right before LF is dropped", "a\r\r\n", 1, {"a\r"}},
      {"a NUL byte is skipped", std::string("a\0b,1\n", 6), 1, {"ab"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    // A capacity of 10 keeps every row of these cases, so the names list holds all the counted
    // rows.
    TextTemplateParser parser(10);
    parser.Feed(c.bytes);
    EXPECT_EQ(parser.RowCount(), c.expectedRowCount);
    std::vector<std::string> names;
    for (const auto& row : parser.Rows()) names.push_back(row.name);
    EXPECT_EQ(names, c.expectedNames);
  }
}

TEST(TextTemplateParserTest, PiecesFedOneByteAtATimeGiveTheSameRows) {
  const std::string file = "k\\,1,t\\\\x\r\nk2,\r\nk3,t3,extra\r\n";
  TextTemplateParser whole(10), bytewise(10);
  whole.Feed(file);
  // Feeding one byte at a time puts the escaping backslashes and the CR LF pairs at piece
  // boundaries. The parser has to carry that state from one Feed call to the next.
  for (const char c : file) bytewise.Feed(std::string_view(&c, 1));
  // This is an ASSERT so that the loop below never indexes past the rows that were read.
  ASSERT_EQ(bytewise.RowCount(), 3);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(bytewise.Rows()[i].name, whole.Rows()[i].name);
    EXPECT_EQ(bytewise.Rows()[i].text, whole.Rows()[i].text);
  }
  EXPECT_EQ(whole.Rows()[0].name, "k,1");
  EXPECT_EQ(whole.Rows()[0].text, "t\\x");
}

TEST(TextTemplateParserTest, CountsRowsBeyondTheKeptOnesAndStopsFeedingAtTheEndMark) {
  TextTemplateParser parser(2);
  // Feed returns true while no end mark has been seen. Only two of the four counted rows are kept.
  EXPECT_TRUE(parser.Feed("a\nb\nc\nd\n"));
  EXPECT_EQ(parser.RowCount(), 4);
  EXPECT_EQ(parser.Rows().size(), 2u);
  // Row e is counted, making 5, and then the 0xFF makes Feed return false. After that, the row f
  // in the next call is neither read nor counted.
  EXPECT_FALSE(parser.Feed("e\n\xff"));
  EXPECT_FALSE(parser.Feed("f\n"));
  EXPECT_EQ(parser.RowCount(), 5);
}

TEST(TextTemplateFormatTest, WritesNameAndTextOfEachListPositionInOrder) {
  const KeyboardModel& mv110 = *FindModel(kModelMV110);
  KeyNames names{};
  KeyTexts texts{};
  // Names are indexed by list position, while texts are indexed by key number minus one. This lets
  // the test check that the formatter maps between the two.
  for (int position = 0; position < mv110.keyCount; ++position) names[position] = mv110.keys[position].name;
  texts[mv110.keys[0].keyNumber - 1] = "a,b\\c";
  texts[mv110.keys[1].keyNumber - 1] = "[F1]";

  const std::string file = FormatTextTemplate(names, texts, mv110, mv110.keyCount);

  // Rows end in CR LF, and the text is escaped. A key with no text still gets its comma.
  const std::string expectedStart = std::string(mv110.keys[0].name) + ",a\\,b\\\\c\r\n" +
                                    std::string(mv110.keys[1].name) + ",[F1]\r\n" +
                                    std::string(mv110.keys[2].name) + ",\r\n";
  EXPECT_EQ(file.substr(0, expectedStart.size()), expectedStart);
  TextTemplateParser parser(mv110.keyCount);
  parser.Feed(file);
  // The count of 17 is written out here, not taken from keyCount, so it fixes how many rows the
  // formatter emits for this model.
  EXPECT_EQ(parser.RowCount(), 17);
}

}  // namespace
}  // namespace zarvo
