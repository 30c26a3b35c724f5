#include "JsonOutput.h"

#include "SettingsPaths.h"

namespace zarvo::cli {
namespace {

// Paths are file names, which need not be valid UTF-8; JSON cannot hold such bytes, so they become U+FFFD rather
// than an output no JSON reader accepts.
std::string Dump(const Json& value, int indent, NonAscii nonAscii) {
  return value.dump(indent, ' ', nonAscii == NonAscii::Escaped, Json::error_handler_t::replace);
}

}  // namespace

Json KeyboardText(std::string_view bytes) { return Latin1ToUtf8(bytes); }

std::string IndentedJson(const Json& value, NonAscii nonAscii) { return Dump(value, 2, nonAscii) + "\n"; }

std::string OneObjectPerLineJson(const Json& list, NonAscii nonAscii) {
  if (list.empty()) return "[]\n";
  std::string text = "[";
  bool firstObject = true;
  for (const Json& object : list) {
    text += firstObject ? "\n {" : ",\n {";
    firstObject = false;
    bool firstMember = true;
    for (const auto& [name, value] : object.items()) {
      if (!firstMember) text += ", ";
      firstMember = false;
      text += Dump(Json(name), -1, nonAscii) + ": " + Dump(value, -1, nonAscii);
    }
    text += "}";
  }
  return text + "\n]\n";
}

}  // namespace zarvo::cli
