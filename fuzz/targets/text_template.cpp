// Text templates are edited by hand in any text editor and exchanged between sites. The reader takes them in
// pieces of any size; the row count and the kept rows must not depend on how the bytes were cut, and an escaped
// field must read back as itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "TextTemplate.h"

namespace {

bool SameRows(const zarvo::TextTemplateParser& a, const zarvo::TextTemplateParser& b) {
  if (a.RowCount() != b.RowCount() || a.Rows().size() != b.Rows().size()) return false;
  for (std::size_t i = 0; i < a.Rows().size(); ++i) {
    if (a.Rows()[i].name != b.Rows()[i].name || a.Rows()[i].text != b.Rows()[i].text) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int keptRows = data[0] % 180;
  const std::size_t pieceSize = 1 + data[1] % 16;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);

  zarvo::TextTemplateParser whole(keptRows);
  whole.Feed(bytes);
  zarvo::TextTemplateParser pieces(keptRows);
  for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
    if (!pieces.Feed(bytes.substr(at, pieceSize))) break;
  }
  if (!SameRows(whole, pieces)) __builtin_trap();
  if (static_cast<int>(whole.Rows().size()) > keptRows) __builtin_trap();

  // Any two byte strings, escaped and joined with a comma, parse back into the same name and text.
  const std::size_t split = bytes.size() / 2;
  const std::string name(bytes.substr(0, split));
  const std::string text(bytes.substr(split));
  const zarvo::TextTemplateRow row = zarvo::ParseTextTemplateRow(zarvo::EscapeTextTemplateField(name) + "," +
                                                                 zarvo::EscapeTextTemplateField(text));
  if (row.name != name || row.text != text) __builtin_trap();
  return 0;
}
