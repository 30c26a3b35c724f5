#include "ImageAssembly.h"

#include "KeyCodec.h"
#include "KeyboardModels.h"

namespace zarvo {

namespace {

// Every key takes at least its terminator, so the texts may fill all but one byte per key.
constexpr std::size_t kContentRoom = kKeyContentSize - kKeyNumberCount;  // 1792
constexpr std::size_t kSlotsPerIndexEntry = 32;

// On the TQ480 the key lock key (161) is wired to the firmware's slot of key 122 as well, which that model
// does not list; both must always send the same, whichever of the two was filled in.
constexpr int kKeyLockKey = 161;
constexpr int kKeyLockTwin = 122;

void LinkKeyLockPair(KeyTexts& keyTexts, std::int32_t modelCode) {
  if (modelCode != kModelTQ480) return;
  std::string& keyLock = keyTexts[kKeyLockKey - 1];
  std::string& twin = keyTexts[kKeyLockTwin - 1];
  if (!keyLock.empty()) {
    twin = keyLock;
  } else {
    keyLock = twin;
  }
}

void WriteLittleEndian16(KeyboardImage& image, std::size_t offset, std::size_t value) {
  image[offset] = static_cast<std::uint8_t>(value & 0xFF);
  image[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

void BuildImage(KeyTexts& keyTexts, KeyboardImage& image, std::int32_t modelCode) {
  LinkKeyLockPair(keyTexts, modelCode);
  Bytes encoded;
  encoded.reserve(kKeyContentSize);
  std::size_t position = kKeyContentBegin;
  std::size_t indexEntry = 0;
  for (std::size_t slot = 0; slot < kStorageOrder.size(); ++slot) {
    if (slot > 0 && slot % kSlotsPerIndexEntry == 0) {
      // The firmware jumps through these offsets instead of counting terminators from the start.
      WriteLittleEndian16(image, kContentIndexBegin + 2 * indexEntry++, position);
    }
    const std::string& text = keyTexts[kStorageOrder[slot] - 1];
    if (!text.empty()) {
      encoded.clear();
      AppendEncodedKeyText(text, encoded);
      // The terminator of slot i stands no later than 1792 + i, leaving one byte for each later terminator.
      const std::size_t limit = kKeyContentBegin + kContentRoom + slot;
      for (std::uint8_t byte : encoded) {
        if (position >= limit) break;
        image[position++] = byte;
      }
    }
    image[position++] = 0x00;
  }
}

void DecodeImage(const KeyboardImage& image, KeyTexts& keyTexts, std::int32_t modelCode) {
  const std::span<const std::uint8_t> bytes(image);
  std::size_t position = kKeyContentBegin;
  for (std::uint8_t keyNumber : kStorageOrder) {
    std::string& text = keyTexts[keyNumber - 1];
    // A damaged image can run out of terminators before the last slot; the keys left over are empty.
    if (position >= kKeyContentEnd) {
      text.clear();
      continue;
    }
    DecodedKey key = DecodeKeyContent(bytes, position, kKeyContentEnd);
    text = std::move(key.text);
    position = key.nextOffset;
  }
  LinkKeyLockPair(keyTexts, modelCode);
}

int SpaceLeft(const KeyTexts& keyTexts, KeyMarks& blankMarks) {
  int used = 0;
  for (std::size_t key = 0; key < keyTexts.size(); ++key) {
    const int length = EncodedKeyLength(keyTexts[key]);
    blankMarks[key] = length == 0 ? 1 : 0;
    used += length + 1;
  }
  return static_cast<int>(kKeyContentSize) - used;
}

bool CheckKeyTexts(const KeyTexts& keyTexts, MessageReporter& reporter) {
  for (const std::string& text : keyTexts) {
    if (!IsValidKeyText(text)) {
      reporter.Report(kWrongWordMessage);
      return false;
    }
  }
  return true;
}

bool CheckImage(const KeyboardImage& image, MessageReporter& reporter) {
  const bool signatureRight = image[kSignatureBegin] == kSignature[0] && image[kSignatureBegin + 1] == kSignature[1] &&
                              image[kSignatureBegin + 2] == kSignature[2];
  const std::uint8_t delay = image[kInterCharacterDelay];
  if (!signatureRight || delay == 0 || delay > 250) {
    reporter.Report(kCorruptedImageMessage);
    return false;
  }
  std::size_t terminators = 0;
  for (std::size_t offset = kKeyContentBegin; offset < kKeyContentEnd; ++offset) {
    if (image[offset] == 0x00) ++terminators;
  }
  if (terminators < static_cast<std::size_t>(kKeyNumberCount)) {
    reporter.Report(kWrongKeyNumberMessage);
    return false;
  }
  return true;
}

}  // namespace zarvo
