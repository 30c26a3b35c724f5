#pragma once
// The 2048-byte image a programmable keyboard keeps in its own memory.
#include <array>
#include <cstddef>
#include <cstdint>

namespace zarvo {

inline constexpr std::size_t kImageSize = 2048;
using KeyboardImage = std::array<std::uint8_t, kImageSize>;

inline constexpr int kKeyNumberCount = 176;  // key numbers 1..176

// Areas of the image, as the keyboard firmware expects them.
inline constexpr std::size_t kKeyContentBegin = 0;
inline constexpr std::size_t kKeyContentEnd = 1968;  // one past the last key content byte (1967)
inline constexpr std::size_t kKeyContentSize = kKeyContentEnd - kKeyContentBegin;
inline constexpr std::size_t kReaderSettingsBegin = 1968;
inline constexpr std::size_t kReaderSettingsEnd = 2032;
inline constexpr std::size_t kContentIndexBegin = 2032;  // five little-endian 16-bit offsets
inline constexpr std::size_t kContentIndexEntries = 5;
inline constexpr std::size_t kInterCharacterDelay = 2042;
inline constexpr std::size_t kFirstFeatureByte = 2043;
inline constexpr std::size_t kSecondFeatureByte = 2044;
inline constexpr std::size_t kSignatureBegin = 2045;
inline constexpr std::array<std::uint8_t, 3> kSignature{0x55, 0xAA, 0xD6};

// Sets the image to the bytes of a fresh template for a model code.
void ResetImage(KeyboardImage& image, std::int32_t modelCode);

// Key number stored in each storage slot 0..175; building and decoding both walk this one table.
extern const std::array<std::uint8_t, kKeyNumberCount> kStorageOrder;

}  // namespace zarvo
