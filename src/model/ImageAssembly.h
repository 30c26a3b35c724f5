#pragma once
// Building the key content area from key texts, decoding it back, and the checks around both.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "KeyboardImage.h"

namespace zarvo {

// Indexed by key number - 1.
using KeyTexts = std::array<std::string, kKeyNumberCount>;
using KeyMarks = std::array<std::uint8_t, kKeyNumberCount>;

inline constexpr std::string_view kCorruptedImageMessage =
    "The template data file is corrupted !\nDownloading this template will make keyboard malfunction.\n"
    "Use Import/Export function to recover the file,";
inline constexpr std::string_view kWrongKeyNumberMessage =
    "The key number is wrong in the template data file !\nDownloading this template will make keyboard "
    "malfunction.\nRe-edit the template file please.";

// Where the model's checks report; the editor shows message boxes, the CLI prints, tests record.
class MessageReporter {
 public:
  virtual ~MessageReporter() = default;
  virtual void Report(std::string_view message) = 0;
};

void BuildImage(KeyTexts& keyTexts, KeyboardImage& image, std::int32_t modelCode);
void DecodeImage(const KeyboardImage& image, KeyTexts& keyTexts, std::int32_t modelCode);
// Free bytes of the key content area (negative when the texts do not fit); refreshes the blank marks.
int SpaceLeft(const KeyTexts& keyTexts, KeyMarks& blankMarks);
bool CheckKeyTexts(const KeyTexts& keyTexts, MessageReporter& reporter);
bool CheckImage(const KeyboardImage& image, MessageReporter& reporter);

}  // namespace zarvo
