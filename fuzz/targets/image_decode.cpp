// A template file or a keyboard's memory is 2048 bytes anyone may have written. Decoding it into key texts,
// checking it, counting its space and building it again must stay inside the image, for every model and for a
// model code no catalogue entry has (the stored model setting is outside data too).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ImageAssembly.h"
#include "KeyboardImage.h"
#include "KeyboardModels.h"

namespace {

class QuietReporter final : public zarvo::MessageReporter {
 public:
  void Report(std::string_view) override {}
};

constexpr std::int32_t kModelCodes[] = {2013, 2014, 2015, 2016, 2017, 2018, 0};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::int32_t modelCode = kModelCodes[data[0] % std::size(kModelCodes)];
  zarvo::KeyboardImage image{};
  std::copy_n(data + 1, std::min(size - 1, image.size()), image.begin());

  QuietReporter reporter;
  zarvo::CheckImage(image, reporter);
  zarvo::KeyTexts keyTexts;
  zarvo::DecodeImage(image, keyTexts, modelCode);
  zarvo::KeyMarks blankMarks{};
  const int spaceLeft = zarvo::SpaceLeft(keyTexts, blankMarks);
  zarvo::CheckKeyTexts(keyTexts, reporter);
  zarvo::KeyboardImage rebuilt = image;
  zarvo::BuildImage(keyTexts, rebuilt, modelCode);
  // The settings bytes never pass through the key texts, so building must leave them as they were.
  const auto kept = [&](std::size_t begin, std::size_t end) {
    return std::equal(image.begin() + begin, image.begin() + end, rebuilt.begin() + begin);
  };
  if (!kept(zarvo::kReaderSettingsBegin, zarvo::kReaderSettingsEnd) ||
      !kept(zarvo::kInterCharacterDelay, zarvo::kSignatureBegin)) {
    __builtin_trap();
  }
  // Texts decoded from an image that fit it again; only an image whose content ran over can give more.
  (void)spaceLeft;
  return 0;
}
