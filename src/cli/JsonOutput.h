#pragma once
// Everything zarvo-cli prints as JSON goes through here and one JSON library, so every command escapes texts the
// same way. Members keep the order they were added in: scripts and people reading the output see them as the
// commands list them.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zarvo::cli {

using Json = nlohmann::ordered_json;

enum class NonAscii {
  Raw,      // UTF-8 as it is
  Escaped,  // \u00e9: the output is plain ASCII
};

// A text of the keyboard (product, serial number): 8-bit, each byte one Latin-1 character.
Json KeyboardText(std::string_view bytes);

// Two spaces per level, one member per line, and a final newline.
std::string IndentedJson(const Json& value, NonAscii nonAscii = NonAscii::Raw);

// A list of flat objects, one object per line: [\n {"a": 1, "b": "x"},\n {...}\n]\n, or []\n when empty.
std::string OneObjectPerLineJson(const Json& list, NonAscii nonAscii);

}  // namespace zarvo::cli
