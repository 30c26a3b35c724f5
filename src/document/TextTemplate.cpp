/*
 * Writes and reads text templates. FormatTextTemplate escapes each field through
 * EscapeTextTemplateField, and TextTemplateParser::Feed splits incoming bytes into rows that
 * ParseTextTemplateRow unescapes. The parser keeps a partial line in `line_` between calls, so a
 * row may span pieces.
 */
#include "TextTemplate.h"

#include <algorithm>

namespace zarvo {

std::string EscapeTextTemplateField(std::string_view field) {
  std::string escaped;
  escaped.reserve(field.size() + 4);
  for (const char c : field) {
    if (c == '\\' || c == ',') escaped.push_back('\\');
    escaped.push_back(c);
  }
  return escaped;
}

TextTemplateRow ParseTextTemplateRow(std::string_view row) {
  std::string fields[3];
  int field = 0;
  for (std::size_t i = 0; i < row.size(); ++i) {
    const char c = row[i];
    if (c == '\\') {
      // The backslash is consumed and its follower kept as is, so "a\,b,c" gives name "a,b" and
      // text "c".
      if (i + 1 < row.size()) fields[field].push_back(row[++i]);
    } else if (c == ',') {
      // A third comma ends the row; the third field is collected and then dropped.
      if (++field == 3) break;
    } else {
      fields[field].push_back(c);
    }
  }
  return {std::move(fields[0]), std::move(fields[1])};
}

bool TextTemplateParser::Feed(std::string_view bytes) {
  if (ended_) return false;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0xFF) {
      ended_ = true;
      return false;
    }
    if (byte == 0x00) continue;
    if (c != '\n') {
      // Rows beyond the kept ones are only counted; their bytes need not be held.
      if (rowCount_ < keptRows_) line_.push_back(c);
      continue;
    }
    if (rowCount_ < keptRows_) {
      std::string_view row = line_;
      // Only one CR directly before the LF is removed.
      if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
      rows_.push_back(ParseTextTemplateRow(row));
    }
    line_.clear();
    ++rowCount_;
  }
  return true;
}

std::string FormatTextTemplate(const KeyNames& keyNames, const KeyTexts& keyTexts,
                               const KeyboardModel& tables, int keyCount) {
  std::string out;
  // Clamping keeps positions inside `tables.keys`; a negative count writes nothing.
  const int rows = std::clamp(keyCount, 0, static_cast<int>(tables.keys.size()));
  for (int position = 0; position < rows; ++position) {
    const int keyNumber = tables.keys[static_cast<std::size_t>(position)].keyNumber;
    out += EscapeTextTemplateField(keyNames[static_cast<std::size_t>(position)]);
    out += ',';
    // A key number outside 1..kKeyNumberCount still writes the row, as "name," with an empty text.
    if (keyNumber >= 1 && keyNumber <= kKeyNumberCount)
      out += EscapeTextTemplateField(keyTexts[static_cast<std::size_t>(keyNumber - 1)]);
    out += "\r\n";
  }
  return out;
}

}  // namespace zarvo
