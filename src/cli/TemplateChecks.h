#pragma once
// The template checks of `zarvo-cli check`, shared with `zarvo-cli read`, which runs them on what a keyboard sent.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "ImageAssembly.h"
#include "KeyboardImage.h"

namespace zarvo::cli {

// Key numbers (ascending) whose texts are not valid key texts.
std::vector<int> InvalidKeyNumbers(const KeyTexts& texts);
// "Wrong function word or scan code word!!" and one line per invalid key with its text.
void ReportInvalidKeys(std::FILE* stream, const KeyTexts& texts, const std::vector<int>& keys);
// CheckImage's warning and the invalid keys of the decoded image, printed on `stream`; true when it passes both.
bool RunTemplateChecks(const KeyboardImage& image, std::int32_t modelCode, std::FILE* stream);

}  // namespace zarvo::cli
