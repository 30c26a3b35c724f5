#pragma once
// Key texts that take more room than the keyboard's key content area are cut when the image is built: the first
// key in storage order that reaches its limit keeps only its leading bytes and every key stored after it is left
// empty. Nobody may lose key content without a word, so the editor's Save and Write into the keyboard and the
// command line's import all ask or refuse first, with the same figures and the same words.
#include <cstdint>
#include <optional>
#include <string>

#include "ImageAssembly.h"
#include "TextTemplate.h"

namespace zarvo {

struct KeyContentOverflow {
  int bytesTooMany = 0;        // bytes the texts take beyond the key content area, at least 1
  int firstCutKeyNumber = 0;   // 1..176: the first key that loses content
  std::string firstCutKeyName; // its name in the model's list; empty when the model does not list it
};

// nullopt when every key text fits. `keyNames` by list position of the model `modelCode` (the document's names,
// which a text import may have replaced); `keyTexts` as the editor holds them, before BuildImage links the TQ480's
// key lock pair (the linked texts are what is measured, since they are what gets built).
std::optional<KeyContentOverflow> FindKeyContentOverflow(const KeyTexts& keyTexts, std::int32_t modelCode,
                                                         const KeyNames& keyNames);

// "The key texts do not fit into the keyboard: 12 bytes too many. Key "F1" (key number 121) will lose content, and
// every key stored after it will be empty."
std::string DescribeKeyContentOverflow(const KeyContentOverflow& overflow);

// What the question before building an over-full image is for.
enum class OverfullAction { Save, WriteIntoKeyboard };

// The Yes/No question: the overflow as DescribeKeyContentOverflow puts it, then "Save anyway?" or "Write into the
// keyboard anyway?".
std::string KeyContentOverflowQuestion(const KeyContentOverflow& overflow, OverfullAction action);

}  // namespace zarvo
