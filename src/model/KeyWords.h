#pragma once
// The vocabulary of bracketed key words and the bytes they stand for.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zarvo {

using Bytes = std::vector<std::uint8_t>;

enum class KeyWordFamily { Function, SingleByte, MultiByte, Consumer, Prefix };

// One row of a vocabulary table. `bytes` holds up to four bytes; `length` says how many are used.
struct KeyWord {
  std::string_view word;
  std::uint8_t length;
  std::uint8_t bytes[4];
  bool decodes;  // true for the word decoding writes for these bytes; false for the "also" spellings
};

// Every table of one family, in the printed order; the key word table dialog and the CLI list from these.
// The function family holds the fixed words; the two that carry a number are NumberedFunctionWords().
std::span<const KeyWord> KeyWordsOf(KeyWordFamily family);

// A function word written as `prefix` N "]", N in decimal from `minimum` to `maximum`.
struct NumberedFunctionWord {
  std::string_view prefix;  // "[Delay" or "[ShiftLevel"
  int minimum;
  int maximum;
  int maxDigits;            // digits N may be written with, leading zeros included
  std::string_view bytes;   // what the word stands for, in words, for listings
};
std::span<const NumberedFunctionWord> NumberedFunctionWords();

// The table row of a word of the single-byte, multi-byte, consumer or prefix table, or "[Separator]";
// nullptr for anything else (the delay words included). Lets the codec look words up without copying.
const KeyWord* FindScanCodeWord(std::string_view word);
// N of a "[Delay" N "]" word written with one to three digits and N from 1 to 250; empty otherwise.
std::optional<std::uint8_t> DelayWordValue(std::string_view word);

// Bytes of a scan-code word ("[Separator]" and "[Delay" N "]" included); empty for anything else.
Bytes ScanCodeWordBytes(std::string_view word);
// Decoding word of a single byte; empty when the byte has none.
std::string_view WordForScanCode(std::uint8_t code);
// Decoding word of the byte after 0xE0; empty when the byte has none.
std::string_view WordForExtendedScanCode(std::uint8_t code);
// Size of ScanCodeWordBytes(word) without building it.
int ScanCodeWordLength(std::string_view word);

}  // namespace zarvo
