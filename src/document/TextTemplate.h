#pragma once
// The text template format: one row per key of a model in list order, "name,text", backslash escapes.
// Users edit these files in text editors and keep them for years, so the format reads and writes exactly as the
// editor always has: rows end in CR LF, a CR right before LF is dropped when reading, a 0xFF byte ends the file.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ImageAssembly.h"
#include "KeyboardModels.h"

namespace zarvo {

// Indexed by list position (0 .. key count - 1 of the selected model).
using KeyNames = std::array<std::string, kKeyNumberCount>;

struct TextTemplateRow {
  std::string name;
  std::string text;
};

// A backslash before every backslash and every comma.
std::string EscapeTextTemplateField(std::string_view field);

// Splits one row (without its line break) into name and text. Unescaped commas separate fields; a backslash takes
// the next character literally, a backslash at the end of the row is dropped. A third field is read and not used;
// text after a third unescaped comma is ignored.
TextTemplateRow ParseTextTemplateRow(std::string_view row);

// Reads a text template as a stream of bytes fed in any pieces. A line feed ends a row; characters after the last
// line feed form no row. A 0xFF byte ends the reading. A 0x00 byte is skipped, since a key text never holds the
// character 0. Only the first `keptRows` rows are stored, but all rows are counted.
class TextTemplateParser {
 public:
  explicit TextTemplateParser(int keptRows) : keptRows_(keptRows) {}
  // False once the end mark 0xFF has been seen; the rest must not be fed.
  bool Feed(std::string_view bytes);
  int RowCount() const { return rowCount_; }
  const std::vector<TextTemplateRow>& Rows() const { return rows_; }

 private:
  int keptRows_;
  int rowCount_ = 0;
  bool ended_ = false;
  std::string line_;
  std::vector<TextTemplateRow> rows_;
};

// The text template of the first `keyCount` list positions of `tables`: each row is the escaped key name, ",",
// the escaped key text of that position's key number, CR LF. Key texts are written as they are (a line feed in a
// text splits its row).
std::string FormatTextTemplate(const KeyNames& keyNames, const KeyTexts& keyTexts,
                               const KeyboardModel& tables, int keyCount);

}  // namespace zarvo
