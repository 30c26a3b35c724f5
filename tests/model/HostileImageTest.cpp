// Images that BuildImage did not make: damaged files and foreign keyboards. Decoding must stay inside the key
// content area, so the settings bytes after it can never change a key text.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ImageAssembly.h"

namespace zarvo {
namespace {

std::string Repeat(std::string_view piece, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += piece;
  return out;
}

// Decodes the image twice, with two different tails after the key content area, and expects the same texts.
KeyTexts DecodeIgnoringTail(KeyboardImage image, std::uint8_t tailA, std::uint8_t tailB) {
  std::fill(image.begin() + kKeyContentEnd, image.end(), tailA);
  KeyTexts first;
  DecodeImage(image, first, 2013);
  std::fill(image.begin() + kKeyContentEnd, image.end(), tailB);
  KeyTexts second;
  DecodeImage(image, second, 2013);
  EXPECT_EQ(first, second) << "a byte past offset 1967 was read";
  return first;
}

TEST(HostileImageTest, RandomImagesNeverReadPastTheKeyContentArea) {
  std::mt19937 generator(1967);
  for (int round = 0; round < 200; ++round) {
    KeyboardImage image;
    // Some rounds without any zero byte, so that decoding runs into the end of the area.
    const bool withZeros = round % 2 == 0;
    for (auto& byte : image) {
      byte = static_cast<std::uint8_t>(generator());
      if (!withZeros && byte == 0) byte = 0xFF;
    }
    SCOPED_TRACE(round);
    DecodeIgnoringTail(image, 0x00, 0x20);
  }
}

struct HostileCase {
  const char* name;
  std::function<void(KeyboardImage&)> fill;
  std::string lastKeyText;  // text of the key that runs into offset 1967
  std::size_t lastKeySlot;
};

TEST(HostileImageTest, AContentRunningIntoTheEndKeepsWhatWasReadAndLaterKeysAreEmpty) {
  // Slots 0 to 174 empty, then slot 175 from offset 175: `first`, `fill` bytes, and `tail` ending at 1967.
  const auto lastSlot = [](std::uint8_t first, std::uint8_t fill, std::vector<std::uint8_t> tail) {
    return [=](KeyboardImage& image) {
      std::fill(image.begin(), image.begin() + 175, 0x00);
      image[175] = first;
      std::fill(image.begin() + 176, image.begin() + kKeyContentEnd, fill);
      std::copy(tail.begin(), tail.end(), image.begin() + kKeyContentEnd - tail.size());
    };
  };
  const auto f1s = [](std::size_t tailSize) { return Repeat("[F1]", kKeyContentEnd - 176 - tailSize); };
  const HostileCase cases[] = {
      {"all 0xFF", [](KeyboardImage& image) { std::fill(image.begin(), image.begin() + 1968, 0xFF); },
       "[ShiftLevel1967]", 0},
      {"ascii, delay code last", lastSlot('A', 'A', {0xFD}), std::string(1792, 'A'), 175},
      {"scan code, 0xE0 last", lastSlot(0xFF, 0x3B, {0xE0}), f1s(1), 175},
      {"scan code, 0xE1 last", lastSlot(0xFF, 0x3B, {0xE1}), f1s(1), 175},
      {"scan code, 0xFD last", lastSlot(0xFF, 0x3B, {0xFD}), f1s(1), 175},
      {"scan code, 0xE0 0x2A last", lastSlot(0xFF, 0x3B, {0xE0, 0x2A}), f1s(2), 175},
      {"scan code, 0xE0 0x2A 0xE0 last", lastSlot(0xFF, 0x3B, {0xE0, 0x2A, 0xE0}), f1s(3), 175},
      {"scan code, 0xE1 0x1D last", lastSlot(0xFF, 0x3B, {0xE1, 0x1D}), f1s(2), 175},
      // a prefix in slot 0 swallows terminators, so the last keys find no content left
      {"terminators swallowed",
       [](KeyboardImage& image) {
         std::fill(image.begin(), image.begin() + kKeyContentEnd, 0x00);
         image[0] = 0xFF;
         for (std::size_t i = 1; i + 1 < kKeyContentEnd; i += 2) image[i] = 0xE0;
       },
       "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeyboardImage image{};
    c.fill(image);
    // 0x20 after a lone 0xE0 would read as [Mute], 0x1D 0x45 after 0xE1 as [PauseBreak], after 0xFD a delay.
    const KeyTexts texts = DecodeIgnoringTail(image, 0x20, 0x45);
    EXPECT_EQ(texts[kStorageOrder[c.lastKeySlot] - 1], c.lastKeyText);
    for (std::size_t later = c.lastKeySlot + 1; later < 176; ++later) {
      if (kStorageOrder[later] == 122 || kStorageOrder[later] == 161) continue;  // the TQ480's linked pair
      EXPECT_EQ(texts[kStorageOrder[later] - 1], "") << later;
    }
  }
}

}  // namespace
}  // namespace zarvo
