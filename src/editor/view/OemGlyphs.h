#pragma once
// The view shows key texts byte by byte in the glyphs of the PC's OEM code page 437, the character set the
// keyboards' users know from their terminals; a byte is one glyph and one column, never part of a UTF-8 sequence.
#include <cstdint>

namespace zarvo {

// The code the content line shows in place of bytes that have no glyph of their own on the PC's screen.
inline constexpr std::uint8_t kPlaceholderCode = 157;

// Unicode character of an OEM byte's glyph.
char16_t OemGlyph(std::uint8_t byte);

// True for the bytes the content line replaces by the placeholder: control codes 1..31 and the bytes
// 129, 141, 143, 144, 157, 162, 173 and 248.
bool ShowsAsPlaceholder(std::uint8_t byte);

}  // namespace zarvo
