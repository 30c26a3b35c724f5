#include "ReaderStringField.h"

#include <optional>

namespace zarvo {
namespace {

constexpr std::uint8_t kFieldEnd = 0xFF;
constexpr char kBracket = '[';

struct Escape {
  std::string_view text;  // without the opening "["
  std::uint8_t byte;
};
constexpr Escape kEscapes[] = {{"CR]", 0x0D}, {"LF]", 0x0A}, {"TB]", 0x09}};

// A character past the end of the text reads as 0x00, as in the zero-terminated strings the rule was made for.
char At(std::string_view text, std::size_t index) { return index < text.size() ? text[index] : '\0'; }

// One step of the writing rule at a "[": the byte it stands for (none for a "[" that begins no escape) and how
// many characters it consumes.
struct BracketStep {
  std::optional<std::uint8_t> byte;
  std::size_t consumed;
};

BracketStep MatchBracket(std::string_view text, std::size_t i) {
  const char next = At(text, i + 1);
  if (next == kBracket) return {std::uint8_t{0x5B}, 2};
  for (const Escape& escape : kEscapes) {
    if (next != escape.text[0]) continue;
    if (At(text, i + 2) != escape.text[1]) return {std::nullopt, 3};
    if (At(text, i + 3) != escape.text[2]) return {std::nullopt, 4};
    return {escape.byte, 4};
  }
  return {std::nullopt, 2};
}

}  // namespace

std::string ReadStringField(std::span<const std::uint8_t> field) {
  std::string text;
  for (const std::uint8_t byte : field) {
    if (byte == kFieldEnd) break;
    switch (byte) {
      case 0x0D:
        text += "[CR]";
        break;
      case 0x09:
        text += "[TB]";
        break;
      case 0x0A:
        text += "[LF]";
        break;
      case 0x5B:
        text += "[[";
        break;
      default:
        text += static_cast<char>(byte);
        break;
    }
  }
  return text;
}

std::string EditBoxText(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

void WriteStringField(std::span<std::uint8_t> field, std::string_view text) {
  for (std::uint8_t& byte : field) byte = kFieldEnd;
  std::size_t i = 0;
  std::size_t k = 0;
  // Runs at least once, so the empty text stores its 0x00.
  do {
    if (k >= field.size()) break;
    const char c = At(text, i);
    if (c != kBracket) {
      field[k] = static_cast<std::uint8_t>(c);
      i += 1;
    } else {
      const BracketStep step = MatchBracket(text, i);
      if (step.byte) field[k] = *step.byte;
      i += step.consumed;
    }
    ++k;
  } while (i < text.size());
}

bool StringFieldTextFits(std::string_view text, std::size_t length) {
  std::size_t bytes = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == kBracket) {
      const BracketStep step = MatchBracket(text, i);
      if (!step.byte) return false;
      i += step.consumed;
    } else {
      i += 1;
    }
    ++bytes;
  }
  return bytes <= length;
}

}  // namespace zarvo
