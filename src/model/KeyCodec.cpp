#include "KeyCodec.h"

#include <algorithm>

namespace zarvo {

namespace {

constexpr std::uint8_t kScanCodeMarker = 0xFF;
constexpr std::uint8_t kDelayCode = 0xFD;
constexpr std::uint8_t kCapsCode = 0xFC;
constexpr std::uint8_t kSeparatorCode = 0xFE;
constexpr std::uint8_t kCarriageReturn = 0x0D;

enum class WordKind { Separator, Caps, CarriageReturn, Delay, ShiftLevel, Other };

struct ClosedWord {
  std::string_view word;
  WordKind kind;
  std::uint8_t value = 0;                  // N of a delay word, the level of a shift level text
  const KeyWord* scanCodeWord = nullptr;   // the table row of an Other word, when it has one
};

// "[ShiftLevel" N "]" is only ever the whole text of a key: the keyboard reads the run of 0xFF bytes as a
// level count, so nothing may stand before or after it.
bool IsShiftLevelText(std::string_view text) {
  return text.size() == 13 && text.substr(0, 11) == "[ShiftLevel" && text[11] >= '1' && text[11] <= '9';
}

ClosedWord Classify(std::string_view word, std::string_view text) {
  if (word == "[Separator]") return {word, WordKind::Separator};
  if (word == "[Caps]") return {word, WordKind::Caps};
  if (word == "[CR]") return {word, WordKind::CarriageReturn};
  if (auto delay = DelayWordValue(word)) return {word, WordKind::Delay, *delay};
  if (IsShiftLevelText(text)) return {word, WordKind::ShiftLevel, static_cast<std::uint8_t>(text[11] - '0')};
  return {word, WordKind::Other, 0, FindScanCodeWord(word)};
}

// Characters of the open word; escapes inside a word are taken out of it. No key word is anywhere near
// this long, so a longer word can only be a wrong one.
class WordBuffer {
 public:
  void Start() {
    size_ = 1;
    data_[0] = '[';
    overflow_ = false;
  }
  void Add(char c) {
    if (size_ < sizeof(data_)) {
      data_[size_++] = c;
    } else {
      overflow_ = true;
    }
  }
  std::string_view View() const { return overflow_ ? std::string_view{} : std::string_view{data_, size_}; }

 private:
  char data_[32];
  std::size_t size_ = 0;
  bool overflow_ = false;
};

// What a closed word does to the text's standing in each mode.
void ApplyClosedWord(const ClosedWord& closed, bool& asciiValid, bool& scanCodeValid) {
  switch (closed.kind) {
    case WordKind::Separator:
    case WordKind::Delay: break;
    case WordKind::Caps:
    case WordKind::CarriageReturn:
    case WordKind::ShiftLevel: scanCodeValid = false; break;
    case WordKind::Other:
      asciiValid = false;
      if (closed.scanCodeWord == nullptr) scanCodeValid = false;
      break;
  }
}

struct WalkResult {
  bool ascii;
  bool scanCode;  // only known when the visitor did not stop the walk
};

// Reads a key text from left to right the way the ASCII mode grammar does and hands each escape, plain
// character and closed word to the visitor; the visitor's Word returns false to stop the walk. On the way it
// also follows the scan-code mode grammar, which is stricter: no escapes, no plain characters, no word
// opened inside another, and every word a scan-code word. One pass then serves both modes.
template <class Visitor>
WalkResult WalkKeyText(std::string_view text, Visitor& visitor) {
  bool asciiValid = true;
  bool scanCodeValid = true;
  bool wordOpen = false;
  WordBuffer word;
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size; ++i) {
    const char c = text[i];
    if ((c == '[' || c == ']') && i + 1 < size && text[i + 1] == c) {
      visitor.Escaped(static_cast<std::uint8_t>(c));
      scanCodeValid = false;
      ++i;
    } else if (c == '[') {
      if (wordOpen) scanCodeValid = false;
      wordOpen = true;
      word.Start();
    } else if (c == ']') {
      if (!wordOpen) return {false, false};
      word.Add(']');
      wordOpen = false;
      const ClosedWord closed = Classify(word.View(), text);
      ApplyClosedWord(closed, asciiValid, scanCodeValid);
      if (!visitor.Word(closed)) return {asciiValid, false};
    } else if (wordOpen) {
      word.Add(c);
    } else {
      // A 0 character would end the key early in the image and shift every key after it.
      if (c == '\0') return {false, false};
      visitor.Plain(static_cast<std::uint8_t>(c));
      scanCodeValid = false;
    }
  }
  return {asciiValid && !wordOpen, scanCodeValid && !wordOpen};
}

struct NoVisitor {
  void Escaped(std::uint8_t) {}
  void Plain(std::uint8_t) {}
  bool Word(const ClosedWord&) { return true; }
};

struct AsciiCheck {
  void Escaped(std::uint8_t) {}
  void Plain(std::uint8_t) {}
  bool Word(const ClosedWord& closed) { return closed.kind != WordKind::Other; }
};

class Encoder {
 public:
  explicit Encoder(Bytes& out) : out_(out), start_(out.size()) {}
  void Escaped(std::uint8_t c) { out_.push_back(c); }
  void Plain(std::uint8_t c) { out_.push_back(c); }
  bool Word(const ClosedWord& closed) {
    switch (closed.kind) {
      case WordKind::Separator: out_.push_back(kSeparatorCode); return true;
      case WordKind::Caps: out_.insert(out_.end(), {kDelayCode, kCapsCode}); return true;
      case WordKind::CarriageReturn: out_.push_back(kCarriageReturn); return true;
      case WordKind::Delay: out_.insert(out_.end(), {kDelayCode, closed.value}); return true;
      case WordKind::ShiftLevel:
        out_.resize(start_);
        out_.insert(out_.end(), closed.value + 1u, kScanCodeMarker);
        shiftLevel_ = true;
        return false;
      case WordKind::Other:
        if (const KeyWord* entry = closed.scanCodeWord) out_.insert(out_.end(), entry->bytes, entry->bytes + entry->length);
        scanCodeMode_ = true;
        return true;
    }
    return true;
  }
  void Finish() {
    if (scanCodeMode_ && !shiftLevel_) out_.insert(out_.begin() + static_cast<std::ptrdiff_t>(start_), kScanCodeMarker);
  }
  void Discard() { out_.resize(start_); }

 private:
  Bytes& out_;
  std::size_t start_;
  bool scanCodeMode_ = false;
  bool shiftLevel_ = false;
};

class LengthCounter {
 public:
  void Escaped(std::uint8_t) { ++length_; }
  void Plain(std::uint8_t) { ++length_; }
  bool Word(const ClosedWord& closed) {
    switch (closed.kind) {
      case WordKind::Separator: length_ += 1; return true;
      case WordKind::Caps: length_ += 2; return true;
      case WordKind::CarriageReturn: length_ += 1; return true;
      case WordKind::Delay: length_ += 2; return true;
      case WordKind::ShiftLevel:
        length_ = closed.value + 1;
        shiftLevel_ = true;
        return false;
      case WordKind::Other:
        length_ += closed.scanCodeWord != nullptr ? closed.scanCodeWord->length : 0;
        scanCodeMode_ = true;
        return true;
    }
    return true;
  }
  int Length() const { return length_ + ((scanCodeMode_ && !shiftLevel_) ? 1 : 0); }

 private:
  int length_ = 0;
  bool scanCodeMode_ = false;
  bool shiftLevel_ = false;
};

void AppendDecimal(std::string& out, unsigned value) {
  char digits[10];
  std::size_t n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n > 0) out.push_back(digits[--n]);
}

class DecimalDisplay {
 public:
  explicit DecimalDisplay(std::string& out) : out_(out) {}
  void Escaped(std::uint8_t c) { Plain(c); }
  void Plain(std::uint8_t c) {
    out_.push_back('[');
    AppendDecimal(out_, c);
    out_.push_back(']');
  }
  bool Word(const ClosedWord& closed) {
    if (closed.kind == WordKind::Other) return false;
    out_.append(closed.word);
    return true;
  }

 private:
  std::string& out_;
};

// Encoding of a text that is valid in one of the two modes.
void AppendValidText(std::string_view text, Bytes& out) {
  Encoder encoder(out);
  WalkKeyText(text, encoder);
  encoder.Finish();
}

// A text that is not valid only reaches the encoder from an import or a damaged image; the keyboard then
// gets what the text meant up to its first fault, which is always a well-formed key content.
// One walk over the text tells for every length k whether the first k characters are a valid text; it
// differs from walking that prefix alone only where k splits an escape pair, and for the 13 characters of
// a shift level text, both handled on the way.
std::string_view LongestValidPrefix(std::string_view text) {
  std::size_t best = 0;  // the empty text is valid
  bool asciiValid = true;
  bool scanCodeValid = true;
  bool wordOpen = false;
  WordBuffer word;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!wordOpen && (asciiValid || scanCodeValid)) best = i;
    if (!asciiValid && !scanCodeValid) return text.substr(0, best);
    const char c = text[i];
    if ((c == '[' || c == ']') && i + 1 < text.size() && text[i + 1] == c) {
      // The first i + 1 characters end in a lone bracket: a "]" there closes the open word.
      if (c == ']' && wordOpen) {
        WordBuffer closing = word;
        closing.Add(']');
        bool ascii = asciiValid;
        bool scanCode = scanCodeValid;
        ApplyClosedWord(Classify(closing.View(), text.substr(0, i + 1)), ascii, scanCode);
        if (ascii || scanCode) best = i + 1;
      }
      scanCodeValid = false;
      i += 2;
    } else if (c == '[') {
      if (wordOpen) scanCodeValid = false;
      wordOpen = true;
      word.Start();
      ++i;
    } else if (c == ']') {
      if (!wordOpen) return text.substr(0, best);
      word.Add(']');
      wordOpen = false;
      const ClosedWord closed = Classify(word.View(), text.substr(0, i + 1));
      ApplyClosedWord(closed, asciiValid, scanCodeValid);
      ++i;
      // A shift level text is valid as exactly these 13 characters and as nothing longer.
      if (closed.kind == WordKind::ShiftLevel) return text.substr(0, i);
    } else if (wordOpen) {
      word.Add(c);
      ++i;
    } else {
      if (c == '\0') return text.substr(0, best);
      scanCodeValid = false;
      ++i;
    }
  }
  if (!wordOpen && (asciiValid || scanCodeValid)) best = text.size();
  return text.substr(0, best);
}

}  // namespace

bool IsAsciiKeyText(std::string_view text) {
  AsciiCheck check;
  return WalkKeyText(text, check).ascii;
}

bool IsScanCodeKeyText(std::string_view text) {
  bool wordOpen = false;
  std::size_t wordStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '[') {
      if (wordOpen) return false;
      wordOpen = true;
      wordStart = i;
    } else if (c == ']') {
      if (!wordOpen) return false;
      if (ScanCodeWordLength(text.substr(wordStart, i - wordStart + 1)) == 0) return false;
      wordOpen = false;
    } else if (!wordOpen) {
      return false;
    }
  }
  return !wordOpen;
}

bool IsValidKeyText(std::string_view text) {
  NoVisitor visitor;
  const WalkResult result = WalkKeyText(text, visitor);
  return result.ascii || result.scanCode;
}

void AppendEncodedKeyText(std::string_view text, Bytes& out) {
  Encoder encoder(out);
  const WalkResult result = WalkKeyText(text, encoder);
  if (result.ascii || result.scanCode) {
    encoder.Finish();
    return;
  }
  encoder.Discard();
  AppendValidText(LongestValidPrefix(text), out);
}

Bytes EncodeKeyText(std::string_view text) {
  Bytes out;
  // No word gives more bytes than it has characters, so this is the only allocation.
  out.reserve(text.size() + 1);
  AppendEncodedKeyText(text, out);
  return out;
}

int EncodedKeyLength(std::string_view text) {
  LengthCounter counter;
  const WalkResult result = WalkKeyText(text, counter);
  if (result.ascii || result.scanCode) return counter.Length();
  LengthCounter prefixCounter;
  WalkKeyText(LongestValidPrefix(text), prefixCounter);
  return prefixCounter.Length();
}

std::string ToDecimalDisplay(std::string_view text) {
  std::string out;
  DecimalDisplay display(out);
  if (!WalkKeyText(text, display).ascii) return {};
  return out;
}

namespace {

// Reads bytes of one key content and never touches a byte at or beyond the bound.
class BoundedReader {
 public:
  BoundedReader(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t end)
      : bytes_(bytes), position_(offset), end_(std::min(end, bytes.size())) {}
  bool Read(std::uint8_t& byte) {
    if (position_ >= end_) {
      reachedEnd_ = true;
      return false;
    }
    byte = bytes_[position_++];
    return true;
  }
  bool ReachedEnd() const { return reachedEnd_; }
  std::size_t Position() const { return reachedEnd_ ? end_ : position_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_;
  std::size_t end_;
  bool reachedEnd_ = false;
};

void AppendDelayWord(std::string& text, unsigned value) {
  text.append("[Delay");
  AppendDecimal(text, value);
  text.push_back(']');
}

void DecodeScanCodeKey(BoundedReader& reader, std::string& text) {
  unsigned shiftLevels = 0;
  std::uint8_t c = 0;
  while (reader.Read(c) && c != 0x00) {
    if (c == 0xE0) {
      std::uint8_t x = 0;
      if (!reader.Read(x)) break;
      if (x == 0xF0) {
        text.append("[0E0][0F0]");
      } else if (x == 0x2A) {
        std::uint8_t y = 0;
        std::uint8_t z = 0;
        if (!reader.Read(y)) break;
        if (y == 0xE0) {
          if (!reader.Read(z)) break;
          if (z == 0x37) text.append("[PrintScreen]");
        }
      } else {
        text.append(WordForExtendedScanCode(x));
      }
    } else if (c == 0xE1) {
      std::uint8_t x = 0;
      std::uint8_t y = 0;
      if (!reader.Read(x)) break;
      if (x == 0x1D) {
        if (!reader.Read(y)) break;
        if (y == 0x45) text.append("[PauseBreak]");
      }
    } else if (c == kScanCodeMarker) {
      ++shiftLevels;
    } else if (c == kDelayCode) {
      std::uint8_t n = 0;
      if (!reader.Read(n)) break;
      // The keyboard takes a delay of 0 as 1; values past its range are written back just inside it.
      if (n != kCapsCode) AppendDelayWord(text, n == 0 ? 1u : (n > 250 ? 249u : n));
    } else {
      text.append(WordForScanCode(c));
    }
  }
  if (shiftLevels > 0) {
    text.append("[ShiftLevel");
    AppendDecimal(text, shiftLevels);
    text.push_back(']');
  }
}

void DecodeAsciiKey(BoundedReader& reader, std::uint8_t first, std::string& text) {
  std::uint8_t c = first;
  do {
    switch (c) {
      case kCarriageReturn: text.append("[CR]"); break;
      case '[': text.append("[["); break;
      case ']': text.append("]]"); break;
      case kSeparatorCode: text.append("[Separator]"); break;
      case kDelayCode: {
        std::uint8_t n = 0;
        if (!reader.Read(n)) return;
        if (n == 0x00) {
          // A character 0xFD typed as the last one of an ASCII key: the zero is that key's terminator. Reading it as
          // a delay value would join the next key to this one and shift every later key of the template by one.
          text.push_back(static_cast<char>(c));
          return;
        }
        if (n == kCapsCode) {
          text.append("[Caps]");
        } else {
          AppendDelayWord(text, n);
        }
        break;
      }
      default: text.push_back(static_cast<char>(c));
    }
  } while (reader.Read(c) && c != 0x00);
}

}  // namespace

DecodedKey DecodeKeyContent(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t end) {
  BoundedReader reader(bytes, offset, end);
  DecodedKey result{{}, offset, false};
  std::uint8_t first = 0;
  if (reader.Read(first) && first != 0x00) {
    if (first == kScanCodeMarker) {
      DecodeScanCodeKey(reader, result.text);
    } else {
      DecodeAsciiKey(reader, first, result.text);
    }
  }
  result.nextOffset = reader.Position();
  result.reachedEnd = reader.ReachedEnd();
  return result;
}

}  // namespace zarvo
