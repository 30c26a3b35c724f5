#include "TemplateChecks.h"

#include <string>
#include <string_view>

#include "KeyCodec.h"

namespace zarvo::cli {
namespace {

void PrintLine(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  if (text.empty() || text.back() != '\n') std::fputc('\n', stream);
}

class StreamReporter final : public MessageReporter {
 public:
  explicit StreamReporter(std::FILE* stream) : stream_(stream) {}
  void Report(std::string_view message) override { PrintLine(stream_, message); }

 private:
  std::FILE* stream_;
};

}  // namespace

std::vector<int> InvalidKeyNumbers(const KeyTexts& texts) {
  std::vector<int> keys;
  for (int key = 1; key <= kKeyNumberCount; ++key)
    if (!IsValidKeyText(texts[static_cast<std::size_t>(key - 1)])) keys.push_back(key);
  return keys;
}

void ReportInvalidKeys(std::FILE* stream, const KeyTexts& texts, const std::vector<int>& keys) {
  PrintLine(stream, kWrongWordMessage);
  for (const int key : keys)
    PrintLine(stream, "Key number " + std::to_string(key) + " holds an invalid key text: " +
                          texts[static_cast<std::size_t>(key - 1)]);
}

bool RunTemplateChecks(const KeyboardImage& image, std::int32_t modelCode, std::FILE* stream) {
  StreamReporter reporter(stream);
  const bool imageSound = CheckImage(image, reporter);
  KeyTexts texts;
  DecodeImage(image, texts, modelCode);
  const std::vector<int> invalid = InvalidKeyNumbers(texts);
  if (!invalid.empty()) ReportInvalidKeys(stream, texts, invalid);
  return imageSound && invalid.empty();
}

}  // namespace zarvo::cli
