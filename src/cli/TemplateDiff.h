#pragma once
// What tells two templates apart, in the words a technician uses: keys by number and name with their key texts,
// settings by the paths of `zarvo-cli settings --json`, and whatever bytes neither of these nor the content index
// explain. Two images count as the same only when all 2048 bytes are, so a difference hides nowhere; and a key that
// grows moves every later key's bytes, which is that one key's difference, not a thousand bytes'.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ImageAssembly.h"
#include "KeyboardImage.h"
#include "KeyboardModels.h"

namespace zarvo::cli {

struct KeyDifference {
  int keyNumber = 0;
  std::optional<std::string> name;  // its name in the model's layout; nullopt for a key number the model has not
  std::string oldText, newText;     // key texts as the editor shows them (8-bit)
};

struct SettingDifference {
  std::string path;                 // as `zarvo-cli settings --json` names it: keyboard.beep_on_key
  std::string oldValue, newValue;   // JSON texts: true, 10, "%B"
};

// A run of adjacent bytes that differ and that no key, setting or content index entry explains.
struct ByteDifference {
  std::size_t offset = 0;
  std::vector<std::uint8_t> oldBytes, newBytes;  // of equal length
};

struct TemplateDifferences {
  const KeyboardModel* model = nullptr;
  // A text template was one side: it holds the texts of the model's keys and nothing else, so only those are
  // compared and `settings` and `bytes` say nothing.
  bool keysOnly = false;
  std::vector<KeyDifference> keys;  // ascending key numbers
  std::vector<SettingDifference> settings;  // in the order of settings --json
  std::vector<ByteDifference> bytes;  // ascending offsets
  bool Same() const { return keys.empty() && settings.empty() && bytes.empty(); }
};

// Two whole images. Every key number is compared (its content as stored, without the editor's linking of key
// pairs), also those the model does not list; settings are those the model shows.
TemplateDifferences TemplateDiff(const KeyboardImage& oldImage, const KeyboardImage& newImage,
                                 const KeyboardModel& model);

// The key texts of the model's keys alone: what a text template holds.
TemplateDifferences KeyTextDiff(const KeyTexts& oldTexts, const KeyTexts& newTexts, const KeyboardModel& model);

// The key texts an image stores, key number by key number, as it stores them.
KeyTexts StoredKeyTexts(const KeyboardImage& image);

}  // namespace zarvo::cli
