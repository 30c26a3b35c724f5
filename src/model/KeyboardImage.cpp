#include "KeyboardImage.h"

#include <algorithm>

#include "KeyboardModels.h"

namespace zarvo {

namespace {
// Models with a magnetic stripe reader keep their reader settings erased (0xFF) until configured,
// as flash memory reads when blank; the other models have no reader and keep zeros there.
bool HasReaderDefaults(std::int32_t modelCode) { return modelCode >= kModelTQ480 && modelCode <= kModelMV150; }
}  // namespace

// The keyboard firmware walks its key matrix in rows of eight, alternately up and down; the image
// stores the key contents in that walking order.
constexpr std::array<std::uint8_t, kKeyNumberCount> kStorageOrder{
    121, 122, 123, 124, 125, 126, 127, 128,  // slots 0 to 7
    120, 119, 118, 117, 116, 115, 114, 113,  // slots 8 to 15
    105, 106, 107, 108, 109, 110, 111, 112,  // slots 16 to 23
    104, 103, 102, 101, 100, 99,  98,  97,   // slots 24 to 31
    89,  90,  91,  92,  93,  94,  95,  96,   // slots 32 to 39
    88,  87,  86,  85,  84,  83,  82,  81,   // slots 40 to 47
    73,  74,  75,  76,  77,  78,  79,  80,   // slots 48 to 55
    72,  71,  70,  69,  68,  67,  66,  65,   // slots 56 to 63
    57,  58,  59,  60,  61,  62,  63,  64,   // slots 64 to 71
    56,  55,  54,  53,  52,  51,  50,  49,   // slots 72 to 79
    41,  42,  43,  44,  45,  46,  47,  48,   // slots 80 to 87
    40,  39,  38,  37,  36,  35,  34,  33,   // slots 88 to 95
    25,  26,  27,  28,  29,  30,  31,  32,   // slots 96 to 103
    24,  23,  22,  21,  20,  19,  18,  17,   // slots 104 to 111
    9,   10,  11,  12,  13,  14,  15,  16,   // slots 112 to 119
    8,   7,   6,   5,   4,   3,   2,   1,    // slots 120 to 127
    137, 138, 139, 140, 141, 142, 143, 144,  // slots 128 to 135
    136, 135, 134, 133, 132, 131, 130, 129,  // slots 136 to 143
    153, 154, 155, 156, 157, 158, 159, 160,  // slots 144 to 151
    152, 151, 150, 149, 148, 147, 146, 145,  // slots 152 to 159
    169, 170, 171, 172, 173, 174, 175, 176,  // slots 160 to 167
    168, 167, 166, 165, 164, 163, 162, 161,  // slots 168 to 175
};

void ResetImage(KeyboardImage& image, std::int32_t modelCode) {
  image.fill(0x00);
  if (HasReaderDefaults(modelCode)) {
    std::fill(image.begin() + kReaderSettingsBegin, image.begin() + kReaderSettingsEnd, std::uint8_t{0xFF});
    image[kFirstFeatureByte] = 0xEA;
    image[kSecondFeatureByte] = 0xD6;
  } else {
    image[kFirstFeatureByte] = 0xE0;
    image[kSecondFeatureByte] = 0x9E;
  }
  image[kInterCharacterDelay] = 2;
  std::copy(kSignature.begin(), kSignature.end(), image.begin() + kSignatureBegin);
}

}  // namespace zarvo
