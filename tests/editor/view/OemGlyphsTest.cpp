// Bytes of key texts shown in the PC's OEM glyphs, one glyph per byte.
#include <gtest/gtest.h>

#include "view/OemGlyphs.h"

namespace zarvo {
namespace {

// A sample of bytes from the printable, control and upper ranges, each checked against the one
// character OemGlyph returns for it.
TEST(OemGlyphsTest, BytesMapToTheirCodePage437Glyphs) {
  const struct {
    std::uint8_t byte;
    char16_t glyph;
  } cases[] = {
      {'A', u'A'},      {' ', u' '},      {'~', u'~'},      {0x01, u'\u263A'}, {0x1F, u'\u25BC'},
      {0x7F, u'\u2302'}, {0x80, u'\u00C7'}, {0x9D, u'\u00A5'}, {0xB3, u'\u2502'}, {0xDB, u'\u2588'},
      {0xE1, u'\u00DF'}, {0xF8, u'\u00B0'}, {0xFE, u'\u25A0'}, {0xFF, u'\u00A0'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(OemGlyph(c.byte), c.glyph);
  }
}

// Counts the placeholder bytes over all 256 byte values, so the total must come to 39. The spot
// checks show byte 0 is not among them, while 1 and 31 are.
TEST(OemGlyphsTest, ExactlyTheControlBytesAndEightOthersShowThePlaceholder) {
  int count = 0;
  for (int byte = 0; byte < 256; ++byte) count += ShowsAsPlaceholder(static_cast<std::uint8_t>(byte)) ? 1 : 0;
  EXPECT_EQ(count, 31 + 8);
  for (int byte : {1, 9, 13, 31, 129, 141, 143, 144, 157, 162, 173, 248}) {
    SCOPED_TRACE(byte);
    EXPECT_TRUE(ShowsAsPlaceholder(static_cast<std::uint8_t>(byte)));
  }
  for (int byte : {0, 32, 127, 128, 130, 156, 158, 247, 249, 255}) {
    SCOPED_TRACE(byte);
    EXPECT_FALSE(ShowsAsPlaceholder(static_cast<std::uint8_t>(byte)));
  }
}

}  // namespace
}  // namespace zarvo
