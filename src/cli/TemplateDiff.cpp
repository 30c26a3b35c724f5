#include "TemplateDiff.h"

#include <algorithm>
#include <array>
#include <span>

#include "KeyCodec.h"
#include "KeyboardSettings.h"
#include "ReaderSettings.h"
#include "SettingsPaths.h"

namespace zarvo::cli {
namespace {

constexpr std::size_t kSlotsPerIndexEntry = 32;

// One key's content where an image stores it: [begin, end) with its terminator.
struct StoredKey {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string text;
};

struct StoredKeys {
  std::array<StoredKey, kKeyNumberCount> bySlot;
  std::size_t end = 0;  // just after the last key's terminator: what follows is left-over bytes
};

// The walk of DecodeImage, keeping where each content lies.
StoredKeys WalkKeys(const KeyboardImage& image) {
  StoredKeys keys;
  const std::span<const std::uint8_t> bytes(image);
  std::size_t position = kKeyContentBegin;
  for (std::size_t slot = 0; slot < kStorageOrder.size(); ++slot) {
    StoredKey& key = keys.bySlot[slot];
    key.begin = position;
    // A damaged image can run out of terminators before the last slot; the keys left over are empty.
    if (position < kKeyContentEnd) {
      DecodedKey decoded = DecodeKeyContent(bytes, position, kKeyContentEnd);
      key.text = std::move(decoded.text);
      position = decoded.nextOffset;
    }
    key.end = position;
  }
  keys.end = position;
  return keys;
}

std::optional<std::string> LayoutName(const KeyboardModel& model, int keyNumber) {
  for (const KeyLayout& key : model.keys) {
    if (key.keyNumber == keyNumber) return std::string(key.name);
  }
  return std::nullopt;
}

using Unexplained = std::array<bool, kImageSize>;

void MarkDiffering(const KeyboardImage& oldImage, const KeyboardImage& newImage, std::size_t begin, std::size_t end,
                   Unexplained& unexplained) {
  for (std::size_t p = begin; p < end && p < kImageSize; ++p) {
    if (oldImage[p] != newImage[p]) unexplained[p] = true;
  }
}

bool SameContentBytes(const KeyboardImage& oldImage, const StoredKey& oldKey, const KeyboardImage& newImage,
                      const StoredKey& newKey) {
  return std::equal(oldImage.begin() + static_cast<std::ptrdiff_t>(oldKey.begin),
                    oldImage.begin() + static_cast<std::ptrdiff_t>(oldKey.end),
                    newImage.begin() + static_cast<std::ptrdiff_t>(newKey.begin),
                    newImage.begin() + static_cast<std::ptrdiff_t>(newKey.end));
}

void CompareKeys(const KeyboardImage& oldImage, const KeyboardImage& newImage, const StoredKeys& oldKeys,
                 const StoredKeys& newKeys, const KeyboardModel& model, TemplateDifferences& differences,
                 Unexplained& unexplained) {
  for (std::size_t slot = 0; slot < kStorageOrder.size(); ++slot) {
    const StoredKey& oldKey = oldKeys.bySlot[slot];
    const StoredKey& newKey = newKeys.bySlot[slot];
    if (oldKey.text != newKey.text) {
      const int keyNumber = kStorageOrder[slot];
      differences.keys.push_back({keyNumber, LayoutName(model, keyNumber), oldKey.text, newKey.text});
    } else if (!SameContentBytes(oldImage, oldKey, newImage, newKey)) {
      // Contents that read as the same text yet are other bytes (a damaged image): the text cannot show it.
      MarkDiffering(oldImage, newImage, std::min(oldKey.begin, newKey.begin), std::max(oldKey.end, newKey.end),
                    unexplained);
    }
  }
  std::sort(differences.keys.begin(), differences.keys.end(),
            [](const KeyDifference& a, const KeyDifference& b) { return a.keyNumber < b.keyNumber; });
  // Whatever lies after the last key of both images is nobody's content.
  MarkDiffering(oldImage, newImage, std::max(oldKeys.end, newKeys.end), kKeyContentEnd, unexplained);
}

std::size_t IndexEntry(const KeyboardImage& image, std::size_t entry) {
  const std::size_t offset = kContentIndexBegin + 2 * entry;
  return image[offset] | (static_cast<std::size_t>(image[offset + 1]) << 8);
}

// An index entry that moved because the keys before it changed length is explained by those keys; one that does
// not point where its image's keys put it is a difference of its own.
void CompareIndex(const KeyboardImage& oldImage, const KeyboardImage& newImage, const StoredKeys& oldKeys,
                  const StoredKeys& newKeys, Unexplained& unexplained) {
  for (std::size_t entry = 0; entry < kContentIndexEntries; ++entry) {
    const std::size_t slot = kSlotsPerIndexEntry * (entry + 1);
    const bool explained = IndexEntry(oldImage, entry) == oldKeys.bySlot[slot].begin &&
                           IndexEntry(newImage, entry) == newKeys.bySlot[slot].begin;
    if (!explained) {
      const std::size_t offset = kContentIndexBegin + 2 * entry;
      MarkDiffering(oldImage, newImage, offset, offset + 2, unexplained);
    }
  }
}

// The settings the model shows, read as `zarvo-cli settings` reads them.
class SettingsReading {
 public:
  SettingsReading(const KeyboardImage& image, const KeyboardModel& model)
      : model_(model),
        values_{ReadKeyboardSettings(image, model.code, PortType::Ps2), ReadReaderSettings(image)},
        leaves_(SettingsLeaves(values_, model)) {}

  const std::vector<SettingsLeaf>& Leaves() const { return leaves_; }

  // Whether this image with one bit flipped shows another value for any of `watched` (indexes into Leaves()).
  bool BitMoves(const KeyboardImage& image, std::size_t offset, int bit, const std::vector<std::size_t>& watched) const {
    KeyboardImage flipped = image;
    flipped[offset] = static_cast<std::uint8_t>(flipped[offset] ^ (1U << bit));
    const SettingsValues values{ReadKeyboardSettings(flipped, model_.code, PortType::Ps2), ReadReaderSettings(flipped)};
    if (values.keyboard == values_.keyboard && values.reader == values_.reader) return false;
    const std::vector<SettingsLeaf> leaves = SettingsLeaves(values, model_);
    return std::any_of(watched.begin(), watched.end(),
                       [&](std::size_t i) { return leaves[i].value != leaves_[i].value; });
  }

 private:
  const KeyboardModel& model_;
  SettingsValues values_;
  std::vector<SettingsLeaf> leaves_;
};

// A settings value that differs explains the bits it is read from; any other differing bit of a byte outside the
// keys and the index (a bit no setting reads, the signature, the byte no field uses, a setting the model does not
// show) leaves its byte unexplained. A bit is read by a value when flipping it, in either image, changes that value.
void CompareSettings(const KeyboardImage& oldImage, const KeyboardImage& newImage, const KeyboardModel& model,
                     TemplateDifferences& differences, Unexplained& unexplained) {
  const SettingsReading oldSettings(oldImage, model);
  const SettingsReading newSettings(newImage, model);
  std::vector<std::size_t> differing;
  for (std::size_t i = 0; i < oldSettings.Leaves().size(); ++i) {
    const SettingsLeaf& oldLeaf = oldSettings.Leaves()[i];
    const SettingsLeaf& newLeaf = newSettings.Leaves()[i];
    if (oldLeaf.value != newLeaf.value) {
      differing.push_back(i);
      differences.settings.push_back({oldLeaf.path, oldLeaf.value, newLeaf.value});
    }
  }
  for (std::size_t offset = kKeyContentEnd; offset < kImageSize; ++offset) {
    if (offset >= kContentIndexBegin && offset < kContentIndexBegin + 2 * kContentIndexEntries) continue;
    const unsigned changed = oldImage[offset] ^ newImage[offset];
    for (int bit = 0; bit < 8 && !unexplained[offset]; ++bit) {
      if ((changed & (1U << bit)) == 0) continue;
      const bool explained = !differing.empty() && (oldSettings.BitMoves(oldImage, offset, bit, differing) ||
                                                    newSettings.BitMoves(newImage, offset, bit, differing));
      if (!explained) unexplained[offset] = true;
    }
  }
}

std::vector<ByteDifference> Runs(const KeyboardImage& oldImage, const KeyboardImage& newImage,
                                 const Unexplained& unexplained) {
  std::vector<ByteDifference> runs;
  for (std::size_t p = 0; p < kImageSize; ++p) {
    if (!unexplained[p]) continue;
    if (runs.empty() || runs.back().offset + runs.back().oldBytes.size() != p) runs.push_back({p, {}, {}});
    runs.back().oldBytes.push_back(oldImage[p]);
    runs.back().newBytes.push_back(newImage[p]);
  }
  return runs;
}

}  // namespace

KeyTexts StoredKeyTexts(const KeyboardImage& image) {
  StoredKeys keys = WalkKeys(image);
  KeyTexts texts;
  for (std::size_t slot = 0; slot < kStorageOrder.size(); ++slot) {
    texts[kStorageOrder[slot] - 1] = std::move(keys.bySlot[slot].text);
  }
  return texts;
}

TemplateDifferences TemplateDiff(const KeyboardImage& oldImage, const KeyboardImage& newImage,
                                 const KeyboardModel& model) {
  TemplateDifferences differences;
  differences.model = &model;
  if (oldImage == newImage) return differences;
  Unexplained unexplained{};
  const StoredKeys oldKeys = WalkKeys(oldImage);
  const StoredKeys newKeys = WalkKeys(newImage);
  CompareKeys(oldImage, newImage, oldKeys, newKeys, model, differences, unexplained);
  CompareIndex(oldImage, newImage, oldKeys, newKeys, unexplained);
  CompareSettings(oldImage, newImage, model, differences, unexplained);
  differences.bytes = Runs(oldImage, newImage, unexplained);
  return differences;
}

TemplateDifferences KeyTextDiff(const KeyTexts& oldTexts, const KeyTexts& newTexts, const KeyboardModel& model) {
  TemplateDifferences differences;
  differences.model = &model;
  differences.keysOnly = true;
  for (const KeyLayout& key : model.keys) {
    const std::string& oldText = oldTexts[static_cast<std::size_t>(key.keyNumber - 1)];
    const std::string& newText = newTexts[static_cast<std::size_t>(key.keyNumber - 1)];
    if (oldText != newText) differences.keys.push_back({key.keyNumber, std::string(key.name), oldText, newText});
  }
  std::sort(differences.keys.begin(), differences.keys.end(),
            [](const KeyDifference& a, const KeyDifference& b) { return a.keyNumber < b.keyNumber; });
  return differences;
}

}  // namespace zarvo::cli
