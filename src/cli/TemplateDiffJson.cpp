/*
 * Turns a TemplateDifferences into one JSON object. "same" comes from Same(), then the keys array.
 * For a keys-only comparison, settings and bytes are null instead of arrays. Otherwise each
 * setting's values are parsed back from their JSON texts, and each byte run gets its length and
 * its bytes in hex.
 */
#include "TemplateDiffJson.h"

#include "HexBytes.h"

namespace zarvo::cli {

Json TemplateDiffJson(const TemplateDifferences& differences) {
  Json object = Json::object();
  object["same"] = differences.Same();
  Json keys = Json::array();
  for (const KeyDifference& key : differences.keys) {
    keys.push_back({{"key", key.keyNumber},
                    {"name", key.name ? KeyboardText(*key.name) : Json(nullptr)},
                    {"old", KeyboardText(key.oldText)},
                    {"new", KeyboardText(key.newText)}});
  }
  object["keys"] = std::move(keys);
  // Returning here makes a text-template comparison show null for settings and bytes, not empty
  // arrays that would read as compared and equal.
  if (differences.keysOnly) {
    object["settings"] = nullptr;
    object["bytes"] = nullptr;
    return object;
  }
  Json settings = Json::array();
  for (const SettingDifference& setting : differences.settings) {
    // oldValue and newValue are JSON texts, so parsing puts them in as values (true, 10, "%B")
    // rather than as strings.
    settings.push_back(
        {{"path", setting.path}, {"old", Json::parse(setting.oldValue)}, {"new", Json::parse(setting.newValue)}});
  }
  object["settings"] = std::move(settings);
  Json bytes = Json::array();
  for (const ByteDifference& run : differences.bytes) {
    // The length comes from oldBytes alone, because both sides of a run have equal length.
    bytes.push_back({{"offset", run.offset},
                     {"length", run.oldBytes.size()},
                     {"old", HexBytes(run.oldBytes.data(), run.oldBytes.size())},
                     {"new", HexBytes(run.newBytes.data(), run.newBytes.size())}});
  }
  object["bytes"] = std::move(bytes);
  return object;
}

}  // namespace zarvo::cli
