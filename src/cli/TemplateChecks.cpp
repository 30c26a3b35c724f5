/*
 * Runs two checks on a template image and gathers their messages in order: the warnings that
 * CheckImage reports, collected through CollectingReporter, then a wrong-word line and one line
 * per key whose decoded text is invalid. RunTemplateChecks prints those lines, while
 * InvalidKeyNumbers and ReportInvalidKeys serve callers that check decoded texts themselves.
 */
#include "TemplateChecks.h"

#include <string>
#include <string_view>

#include "KeyCodec.h"
#include "TerminalSafe.h"

namespace zarvo::cli {
namespace {

void PrintLine(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  // A newline is added only when the text lacks one, so an empty text prints as a blank line.
  if (text.empty() || text.back() != '\n') std::fputc('\n', stream);
}

class CollectingReporter final : public MessageReporter {
 public:
  // Holds a reference, so the vector must outlive the reporter.
  explicit CollectingReporter(std::vector<std::string>& lines) : lines_(lines) {}
  void Report(std::string_view message) override { lines_.emplace_back(message); }

 private:
  std::vector<std::string>& lines_;
};

std::string InvalidKeyLine(const KeyTexts& texts, int key) {
  // Key numbers start at 1: key 1 reads texts[0].
  return "Key number " + std::to_string(key) +
         " holds an invalid key text: " + TerminalSafe(texts[static_cast<std::size_t>(key - 1)]);
}

}  // namespace

std::vector<int> InvalidKeyNumbers(const KeyTexts& texts) {
  std::vector<int> keys;
  for (int key = 1; key <= kKeyNumberCount; ++key)
    if (!IsValidKeyText(texts[static_cast<std::size_t>(key - 1)])) keys.push_back(key);
  return keys;
}

void ReportInvalidKeys(std::FILE* stream, const KeyTexts& texts, const std::vector<int>& keys) {
  PrintLine(stream, kWrongWordMessage);
  for (const int key : keys) PrintLine(stream, InvalidKeyLine(texts, key));
}

std::vector<std::string> TemplateCheckMessages(const KeyboardImage& image, std::int32_t modelCode) {
  std::vector<std::string> lines;
  CollectingReporter reporter(lines);
  CheckImage(image, reporter);
  KeyTexts texts;
  // Decoding uses the model code, so which keys hold text depends on the model.
  DecodeImage(image, texts, modelCode);
  const std::vector<int> invalid = InvalidKeyNumbers(texts);
  if (!invalid.empty()) {
    lines.emplace_back(kWrongWordMessage);
    for (const int key : invalid) lines.push_back(InvalidKeyLine(texts, key));
  }
  return lines;
}

bool RunTemplateChecks(const KeyboardImage& image, std::int32_t modelCode, std::FILE* stream) {
  const std::vector<std::string> lines = TemplateCheckMessages(image, modelCode);
  for (const std::string& line : lines) PrintLine(stream, line);
  // True only when neither check produced a line.
  return lines.empty();
}

}  // namespace zarvo::cli
