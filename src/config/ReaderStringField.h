#pragma once
// The card reader's string fields (prefixes, suffixes, field terminators) and the text a user edits for them.
// A field of n bytes holds up to n characters, ended by 0xFF when shorter; the empty string is one 0x00 byte.
// In the text, "[CR]", "[LF]", "[TB]" and "[[" stand for 0x0D, 0x0A, 0x09 and "[" (0x5B), so the control
// characters a card's data is usually framed with can be typed; every other character is its own byte.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zarvo {

// The text of a field: escapes for the four bytes above, any other byte (0x00 included) as its character,
// up to the first 0xFF.
std::string ReadStringField(std::span<const std::uint8_t> field);

// What an edit box shows of such a text: the characters before the first 0x00.
std::string EditBoxText(std::string_view text);

// Writes a text into a field, the way the keyboard tool always has: the field is first set to 0xFF, then each
// character or escape gives one byte. A "[" that begins no escape writes nothing for its byte, which stays 0xFF,
// and swallows the characters read while matching ("[" and the next character; "[C", "[L", "[T" and a wrong
// third; "[CR", "[LF", "[TB" and anything but "]"). An empty text writes the single 0x00. Never more than the
// field's bytes are written.
void WriteStringField(std::span<std::uint8_t> field, std::string_view text);

// The field check of the dialog: true when every "[" begins one of the four escapes and the text stands for at
// most `length` bytes.
bool StringFieldTextFits(std::string_view text, std::size_t length);

}  // namespace zarvo
