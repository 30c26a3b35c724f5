/*
 * Holds the key-word vocabulary as compile-time tables and answers look-ups in both directions.
 * Going from word to bytes, kScanCodeWords joins the scan-code families and the separator into one
 * array. kScanCodeWordSlots hashes each of those words into an open-addressing table, and
 * FindScanCodeWord probes that table; a word not found there falls back to the delay-word parser.
 * Going from byte to word, two 256-entry arrays serve decoding: one for single bytes, which skips
 * the Also spellings, and one for the byte after 0xE0. Every table is built while compiling, so no
 * call needs setup, and each returned view or pointer refers to static storage.
 */
#include "KeyWords.h"

#include <array>
#include <optional>

namespace zarvo {

namespace {

// Builds a decoding row whose length is the number of byte arguments. "[PauseBreak]" passes three
// bytes, so its length is 3 and bytes[3] stays zero. Passing more than four bytes fails to
// compile, because the array has only four elements.
template <class... Byte>
constexpr KeyWord Word(std::string_view word, Byte... bytes) {
  return KeyWord{word, static_cast<std::uint8_t>(sizeof...(bytes)), {static_cast<std::uint8_t>(bytes)...}, true};
}
// A second spelling of the same key; decoding never writes it.
template <class... Byte>
constexpr KeyWord Also(std::string_view word, Byte... bytes) {
  // This is the same row as Word with only the flag changed, so an Also spelling encodes to
  // exactly the bytes of its main word. kWordForScanCode skips it, so byte 0x02 decodes to "[1]"
  // and never to "[!]".
  KeyWord entry = Word(word, bytes...);
  entry.decodes = false;
  return entry;
}

// Control codes of the keyboard itself.
constexpr KeyWord kFunctionWords[] = {
    Word("[CR]", 0x0D),
    Word("[Caps]", 0xFD, 0xFC),
    Word("[Separator]", 0xFE),
};

// Numbered words are parsed, not stored. DelayWordValue reads "[Delay" N "]", and
// ScanCodeWordBytes turns it into FD N; maxDigits 3 matches that parser's limit of one to three
// digits. No function in this file turns a "[ShiftLevel" word into bytes.
constexpr NumberedFunctionWord kNumberedFunctionWords[] = {
    {"[Delay", 1, 250, 3, "FD N"},
    {"[ShiftLevel", 1, 9, 1, "FF repeated N + 1 times"},
};

// Make codes of PC scan code set 1 that are one byte long.
constexpr KeyWord kSingleByteWords[] = {
    Word("[ESC]", 0x01),
    Word("[1]", 0x02), Also("[!]", 0x02),
    Word("[2]", 0x03), Also("[@]", 0x03),
    Word("[3]", 0x04), Also("[#]", 0x04),
    Word("[4]", 0x05), Also("[$]", 0x05),
    Word("[5]", 0x06), Also("[%]", 0x06),
    Word("[6]", 0x07), Also("[^]", 0x07),
    Word("[7]", 0x08), Also("[&]", 0x08),
    Word("[8]", 0x09), Also("[*]", 0x09),
    Word("[9]", 0x0A), Also("[(]", 0x0A),
    Word("[0]", 0x0B), Also("[)]", 0x0B),
    Word("[-]", 0x0C), Also("[_]", 0x0C),
    Word("[=]", 0x0D), Also("[+]", 0x0D),
    Word("[Backspace]", 0x0E),
    Word("[Tab]", 0x0F),
    Word("[Q]", 0x10), Also("[q]", 0x10),
    Word("[W]", 0x11), Also("[w]", 0x11),
    Word("[E]", 0x12), Also("[e]", 0x12),
    Word("[R]", 0x13), Also("[r]", 0x13),
    Word("[T]", 0x14), Also("[t]", 0x14),
    Word("[Y]", 0x15), Also("[y]", 0x15),
    Word("[U]", 0x16), Also("[u]", 0x16),
    Word("[I]", 0x17), Also("[i]", 0x17),
    Word("[O]", 0x18), Also("[o]", 0x18),
    Word("[P]", 0x19), Also("[p]", 0x19),
    Word("[{]", 0x1A),
    Word("[}]", 0x1B),
    Word("[Enter]", 0x1C),
    Word("[Ctrl]", 0x1D),
    Word("[A]", 0x1E), Also("[a]", 0x1E),
    Word("[S]", 0x1F), Also("[s]", 0x1F),
    Word("[D]", 0x20), Also("[d]", 0x20),
    Word("[F]", 0x21), Also("[f]", 0x21),
    Word("[G]", 0x22), Also("[g]", 0x22),
    Word("[H]", 0x23), Also("[h]", 0x23),
    Word("[J]", 0x24), Also("[j]", 0x24),
    Word("[K]", 0x25), Also("[k]", 0x25),
    Word("[L]", 0x26), Also("[l]", 0x26),
    Word("[;]", 0x27), Also("[:]", 0x27),
    Word("[']", 0x28), Also("[\"]", 0x28),
    Word("[`]", 0x29), Also("[~]", 0x29),
    Word("[Shift]", 0x2A),
    Word("[\\]", 0x2B), Also("[|]", 0x2B),
    Word("[Z]", 0x2C), Also("[z]", 0x2C),
    Word("[X]", 0x2D), Also("[x]", 0x2D),
    Word("[C]", 0x2E), Also("[c]", 0x2E),
    Word("[V]", 0x2F), Also("[v]", 0x2F),
    Word("[B]", 0x30), Also("[b]", 0x30),
    Word("[N]", 0x31), Also("[n]", 0x31),
    Word("[M]", 0x32), Also("[m]", 0x32),
    Word("[,]", 0x33), Also("[<]", 0x33),
    Word("[.]", 0x34), Also("[>]", 0x34),
    Word("[/]", 0x35), Also("[?]", 0x35),
    Word("[RightShift]", 0x36),
    Word("[PAD*]", 0x37),
    Word("[Alt]", 0x38),
    Word("[Space]", 0x39),
    Word("[CapsLock]", 0x3A),
    Word("[F1]", 0x3B),
    Word("[F2]", 0x3C),
    Word("[F3]", 0x3D),
    Word("[F4]", 0x3E),
    Word("[F5]", 0x3F),
    Word("[F6]", 0x40),
    Word("[F7]", 0x41),
    Word("[F8]", 0x42),
    Word("[F9]", 0x43),
    Word("[F10]", 0x44),
    Word("[NumLock]", 0x45),
    Word("[ScrollLk]", 0x46),
    Word("[PAD7]", 0x47),
    Word("[PAD8]", 0x48),
    Word("[PAD9]", 0x49),
    Word("[PAD-]", 0x4A),
    Word("[PAD4]", 0x4B),
    Word("[PAD5]", 0x4C),
    Word("[PAD6]", 0x4D),
    Word("[PAD+]", 0x4E),
    Word("[PAD1]", 0x4F),
    Word("[PAD2]", 0x50),
    Word("[PAD3]", 0x51),
    Word("[PAD0]", 0x52),
    Word("[PAD.]", 0x53),
    Word("[Alt+PrintScreen]", 0x54),
    Word("[F11]", 0x57),
    Word("[F12]", 0x58),
};

// Keys whose make code carries a 0xE0 or 0xE1 prefix.
constexpr KeyWord kMultiByteWords[] = {
    Word("[PADEnter]", 0xE0, 0x1C),
    Word("[RightCtrl]", 0xE0, 0x1D),
    Word("[PAD/]", 0xE0, 0x35),
    Word("[Ctrl+PrintScreen]", 0xE0, 0x37),
    Word("[RightAlt]", 0xE0, 0x38),
    Word("[Ctrl+PauseBreak]", 0xE0, 0x46),
    Word("[Home]", 0xE0, 0x47),
    Word("[ArrowUp]", 0xE0, 0x48),
    Word("[PageUp]", 0xE0, 0x49),
    Word("[ArrowLeft]", 0xE0, 0x4B),
    Word("[ArrowRight]", 0xE0, 0x4D),
    Word("[End]", 0xE0, 0x4F),
    Word("[ArrowDown]", 0xE0, 0x50),
    Word("[PageDown]", 0xE0, 0x51),
    Word("[Insert]", 0xE0, 0x52),
    Word("[Delete]", 0xE0, 0x53),
    Word("[Win]", 0xE0, 0x5B),
    Word("[RightWin]", 0xE0, 0x5C),
    Word("[Menu]", 0xE0, 0x5D),
    Word("[PauseBreak]", 0xE1, 0x1D, 0x45),
    Word("[PrintScreen]", 0xE0, 0x2A, 0xE0, 0x37),
};

// Multimedia and power keys.
constexpr KeyWord kConsumerWords[] = {
    Word("[Backward]", 0xE0, 0x10),
    Word("[Forward]", 0xE0, 0x19),
    Word("[Mute]", 0xE0, 0x20),
    Word("[Calculator]", 0xE0, 0x21),
    Word("[PlayPause]", 0xE0, 0x22),
    Word("[Stop]", 0xE0, 0x24),
    Word("[VolumeDown]", 0xE0, 0x2E),
    Word("[VolumeUp]", 0xE0, 0x30),
    Word("[WWWHome]", 0xE0, 0x32),
    Word("[SystemPower]", 0xE0, 0x5E),
    Word("[SystemSleep]", 0xE0, 0x5F),
    Word("[SystemWake]", 0xE0, 0x63),
    Word("[WWWSearch]", 0xE0, 0x65),
    Word("[WWWFavorites]", 0xE0, 0x66),
    Word("[WWWRefresh]", 0xE0, 0x67),
    Word("[WWWStop]", 0xE0, 0x68),
    Word("[WWWForward]", 0xE0, 0x69),
    Word("[WWWBack]", 0xE0, 0x6A),
    Word("[MyComputer]", 0xE0, 0x6B),
    Word("[Mail]", 0xE0, 0x6C),
    Word("[MediaSelect]", 0xE0, 0x6D),
};

// Single prefix bytes, so that break codes can be written out by hand.
constexpr KeyWord kPrefixWords[] = {
    Word("[0E0]", 0xE0),
    Word("[0F0]", 0xF0),
};

// This is taken by index, so kFunctionWords must keep "[Separator]" third. It is the only function
// word that enters the scan-code look-up and the decode tables.
constexpr KeyWord kSeparatorWord = kFunctionWords[2];

// Every word that may stand in a scan-code mode key.
constexpr std::size_t kScanCodeWordCount =
    std::size(kSingleByteWords) + std::size(kMultiByteWords) + std::size(kConsumerWords) + std::size(kPrefixWords) + 1;

// Copies the four families and then the separator, which fills exactly kScanCodeWordCount entries;
// the +1 above is the separator. A row's index here, plus one, is the value the hash slots store.
constexpr auto kScanCodeWords = [] {
  std::array<KeyWord, kScanCodeWordCount> words{};
  std::size_t n = 0;
  for (const auto& entry : kSingleByteWords) words[n++] = entry;
  for (const auto& entry : kMultiByteWords) words[n++] = entry;
  for (const auto& entry : kConsumerWords) words[n++] = entry;
  for (const auto& entry : kPrefixWords) words[n++] = entry;
  words[n++] = kSeparatorWord;
  return words;
}();

// The view counts every key's bytes on each repaint, so word look-up is a hash table built at compile time:
// open addressing, slots hold an index into kScanCodeWords plus one (0 = free).
constexpr std::size_t kHashSlots = 512;
// Keeps the table at most half full, so every probe sequence reaches a free slot and
// FindScanCodeWord's loop ends even for an absent word. It also keeps index plus one well inside a
// uint16_t.
static_assert(kHashSlots >= 2 * kScanCodeWordCount);

// The same hash both builds the slot table and probes it, so changing it only needs a rebuild.
constexpr std::uint32_t HashWord(std::string_view word) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (char c : word) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}

// Uses linear probing: a word whose home slot is taken moves to the next free slot, wrapping from
// 511 to 0. Main words and Also spellings each get their own slot, so "[q]" finds its own row,
// which carries the bytes of "[Q]".
constexpr auto kScanCodeWordSlots = [] {
  std::array<std::uint16_t, kHashSlots> slots{};
  for (std::size_t i = 0; i < kScanCodeWords.size(); ++i) {
    std::size_t slot = HashWord(kScanCodeWords[i].word) % kHashSlots;
    while (slots[slot] != 0) slot = (slot + 1) % kHashSlots;
    slots[slot] = static_cast<std::uint16_t>(i + 1);
  }
  return slots;
}();

// Each decoding single-byte row writes its word at its one byte, so 0x10 reads "[Q]", and 0x0D
// reads "[=]" because "[CR]" is not in this family. 0xF0 and 0xFE are then set by hand from the
// prefix and separator rows. Every other byte stays an empty view.
constexpr auto kWordForScanCode = [] {
  std::array<std::string_view, 256> words{};
  for (const auto& entry : kSingleByteWords) {
    if (entry.decodes) words[entry.bytes[0]] = entry.word;
  }
  words[0xF0] = kPrefixWords[1].word;
  words[0xFE] = kSeparatorWord.word;
  return words;
}();

// Only two-byte multi-byte rows that start with 0xE0 are keyed by their second byte, so
// "[PauseBreak]" and the four-byte "[PrintScreen]" are left out. Consumer rows fill only bytes
// that are still empty, so if the two families shared a second byte, the multi-byte word would be
// kept.
constexpr auto kWordForExtendedScanCode = [] {
  std::array<std::string_view, 256> words{};
  for (const auto& entry : kMultiByteWords) {
    if (entry.length == 2 && entry.bytes[0] == 0xE0) words[entry.bytes[1]] = entry.word;
  }
  for (const auto& entry : kConsumerWords) {
    if (words[entry.bytes[1]].empty()) words[entry.bytes[1]] = entry.word;
  }
  return words;
}();

}  // namespace

// Returns views of the static tables in their written order. The empty span at the end is reached
// only by a value outside the five enumerators.
std::span<const KeyWord> KeyWordsOf(KeyWordFamily family) {
  switch (family) {
    case KeyWordFamily::Function: return kFunctionWords;
    case KeyWordFamily::SingleByte: return kSingleByteWords;
    case KeyWordFamily::MultiByte: return kMultiByteWords;
    case KeyWordFamily::Consumer: return kConsumerWords;
    case KeyWordFamily::Prefix: return kPrefixWords;
  }
  return {};
}

std::span<const NumberedFunctionWord> NumberedFunctionWords() { return kNumberedFunctionWords; }

// Value of N in "[Delay" N "]" when the word is a delay word with N from 1 to 250.
std::optional<std::uint8_t> DelayWordValue(std::string_view word) {
  constexpr std::string_view prefix = "[Delay";
  // The prefix is six characters long, so a valid word is 8 to 10 characters, from "[Delay7]" to
  // "[Delay250]". This length test rejects "[Delay]" and four-digit numbers before any digit is
  // read.
  if (word.size() < prefix.size() + 2 || word.size() > prefix.size() + 4) return std::nullopt;
  if (word.substr(0, prefix.size()) != prefix || word.back() != ']') return std::nullopt;
  int value = 0;
  // Reads every character between the prefix and the closing ']'. Leading zeros pass, so
  // "[Delay007]" gives 7, and three digits cap value at 999, so the int cannot overflow.
  for (char digit : word.substr(prefix.size(), word.size() - prefix.size() - 1)) {
    if (digit < '0' || digit > '9') return std::nullopt;
    value = value * 10 + (digit - '0');
  }
  // "[Delay0]" and "[Delay251]" are rejected here, after parsing.
  if (value < 1 || value > 250) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

const KeyWord* FindScanCodeWord(std::string_view word) {
  // Probes from the word's home slot until it meets an equal word or a free slot. A free slot
  // proves the word was never inserted, because the table is fixed while compiling and nothing is
  // ever removed.
  for (std::size_t slot = HashWord(word) % kHashSlots; kScanCodeWordSlots[slot] != 0; slot = (slot + 1) % kHashSlots) {
    const KeyWord& entry = kScanCodeWords[kScanCodeWordSlots[slot] - 1];
    if (entry.word == word) return &entry;
  }
  return nullptr;
}

Bytes ScanCodeWordBytes(std::string_view word) {
  // Tries table words first, then delay words, so "[Delay5]" gives {0xFD, 5}. Any other text,
  // "[ShiftLevel2]" included, gives an empty vector, and no table row has zero bytes.
  if (const KeyWord* entry = FindScanCodeWord(word)) return Bytes(entry->bytes, entry->bytes + entry->length);
  if (auto delay = DelayWordValue(word)) return Bytes{0xFD, *delay};
  return {};
}

// A uint8_t spans 0 to 255, the array's full range, so every byte is a valid index; a byte with no
// word gives an empty view.
std::string_view WordForScanCode(std::uint8_t code) { return kWordForScanCode[code]; }

std::string_view WordForExtendedScanCode(std::uint8_t code) { return kWordForExtendedScanCode[code]; }

int ScanCodeWordLength(std::string_view word) {
  // Checks in the same order as ScanCodeWordBytes so the two always agree: a table row gives its
  // length, a delay word gives 2, and anything else gives 0.
  if (const KeyWord* entry = FindScanCodeWord(word)) return entry->length;
  if (DelayWordValue(word)) return 2;
  return 0;
}

}  // namespace zarvo
