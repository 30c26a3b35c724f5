// zarvo-cli diff and apply compare images from files anyone may have written and from keyboards that may send
// anything. The comparison must stay inside both images and keep its promises: the two are the same exactly when
// all 2048 bytes are, every byte range it reports is bytes that differ, as they stand in each image, and no key is
// reported whose texts are equal. Input: a model byte, the old image, then edits (two offset bytes, one value) that
// make the new one, so the two mostly agree, as the images of a roll-out do.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "JsonOutput.h"
#include "KeyboardImage.h"
#include "KeyboardModels.h"
#include "TemplateDiff.h"
#include "TemplateDiffJson.h"
#include "TemplateDiffText.h"

namespace {

void Check(bool promise) {
  if (!promise) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto models = zarvo::AllModels();
  const zarvo::KeyboardModel& model = models[data[0] % models.size()];
  zarvo::KeyboardImage oldImage{};
  const std::size_t imageBytes = std::min(size - 1, oldImage.size());
  std::copy_n(data + 1, imageBytes, oldImage.begin());
  zarvo::KeyboardImage newImage = oldImage;
  for (std::size_t at = 1 + imageBytes; at + 3 <= size; at += 3) {
    const std::size_t offset = ((static_cast<std::size_t>(data[at]) << 8) | data[at + 1]) % newImage.size();
    newImage[offset] = data[at + 2];
  }

  const zarvo::cli::TemplateDifferences differences = zarvo::cli::TemplateDiff(oldImage, newImage, model);
  Check(differences.Same() == (oldImage == newImage));
  std::size_t previousEnd = 0;
  for (const zarvo::cli::ByteDifference& run : differences.bytes) {
    Check(!run.oldBytes.empty() && run.oldBytes.size() == run.newBytes.size());
    Check(run.offset > previousEnd || (previousEnd == 0 && run.offset == 0));
    Check(run.offset + run.oldBytes.size() <= oldImage.size());
    for (std::size_t i = 0; i < run.oldBytes.size(); ++i) {
      Check(run.oldBytes[i] == oldImage[run.offset + i] && run.newBytes[i] == newImage[run.offset + i]);
      Check(run.oldBytes[i] != run.newBytes[i]);
    }
    previousEnd = run.offset + run.oldBytes.size();
  }
  int previousKey = 0;
  for (const zarvo::cli::KeyDifference& key : differences.keys) {
    Check(key.keyNumber > previousKey && key.keyNumber <= zarvo::kKeyNumberCount && key.oldText != key.newText);
    previousKey = key.keyNumber;
  }
  for (const zarvo::cli::SettingDifference& setting : differences.settings) Check(setting.oldValue != setting.newValue);
  // Edits inside the key contents alone never show as settings.
  if (std::equal(oldImage.begin() + zarvo::kKeyContentEnd, oldImage.end(), newImage.begin() + zarvo::kKeyContentEnd)) {
    Check(differences.settings.empty());
  }
  (void)zarvo::cli::DifferenceLines(differences);
  (void)zarvo::cli::DifferenceCount(differences, zarvo::cli::Tense::Present);
  (void)zarvo::cli::IndentedJson(zarvo::cli::TemplateDiffJson(differences));

  const zarvo::cli::TemplateDifferences keys =
      zarvo::cli::KeyTextDiff(zarvo::cli::StoredKeyTexts(oldImage), zarvo::cli::StoredKeyTexts(newImage), model);
  Check(keys.keysOnly && keys.settings.empty() && keys.bytes.empty());
  (void)zarvo::cli::DifferenceLines(keys);
  return 0;
}
