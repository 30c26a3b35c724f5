#pragma once
// The template checks of `zarvo-cli check`, shared with `zarvo-cli read`, which runs them on what a keyboard sent.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ImageAssembly.h"
#include "KeyboardImage.h"

namespace zarvo::cli {

// Key numbers (ascending) whose texts are not valid key texts.
std::vector<int> InvalidKeyNumbers(const KeyTexts& texts);
// "Wrong function word or scan code word!!" and one line per invalid key with its text.
void ReportInvalidKeys(std::FILE* stream, const KeyTexts& texts, const std::vector<int>& keys);
// The lines the checks below print, in order; empty when the image passes them all.
std::vector<std::string> TemplateCheckMessages(const KeyboardImage& image, std::int32_t modelCode);
// CheckImage's warning and the invalid keys of the decoded image, printed on `stream`; true when it passes both.
bool RunTemplateChecks(const KeyboardImage& image, std::int32_t modelCode, std::FILE* stream);

}  // namespace zarvo::cli
