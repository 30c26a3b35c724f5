/*
 * Carries Ask and Call to the page object Module.zarvoPage as JSON text through two JavaScript
 * glue functions, and converts texts byte by byte between the core's Latin-1 and UTF-8.
 */
#include "PageBridge.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>

namespace zarvo::page {
namespace {

// Awaits the page's ask promise and turns an undefined answer into null; the JSON text comes back
// in a _malloc buffer that Ask frees after parsing.
EM_ASYNC_JS(char*, zarvo_page_ask, (const char* kind, const char* details), {
  const answer = await Module['zarvoPage'].ask(UTF8ToString(kind), JSON.parse(UTF8ToString(details)));
  const text = JSON.stringify(answer === undefined ? null : answer);
  const size = lengthBytesUTF8(text) + 1;
  const pointer = _malloc(size);
  stringToUTF8(text, pointer, size);
  return pointer;
});

// A function the page has not (an optional one, or one of a group it left out) does nothing.
EM_JS(double, zarvo_page_call, (const char* group, const char* name, const char* argumentList), {
  const page = Module['zarvoPage'];
  const groupName = UTF8ToString(group);
  const owner = groupName ? page[groupName] : page;
  const call = owner ? owner[UTF8ToString(name)] : undefined;
  if (typeof call !== 'function') return 0;
  const result = call.apply(owner, JSON.parse(UTF8ToString(argumentList)));
  return typeof result === 'number' ? result : 0;
});

// Texts of the module are Latin-1 made UTF-8, so nothing is replaced; the replacement keeps a stray byte from
// stopping the module.
std::string Text(const nlohmann::json& json) {
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

namespace detail {

nlohmann::json Ask(std::string_view kind, const nlohmann::json& details) {
  const std::string kindText(kind);
  const std::string detailsText = Text(details);
  char* answer = zarvo_page_ask(kindText.c_str(), detailsText.c_str());
  // Parsing without exceptions: text that is not JSON gives a discarded value, which becomes null
  // below.
  nlohmann::json result = nlohmann::json::parse(answer, nullptr, /*allow_exceptions=*/false);
  std::free(answer);
  return result.is_discarded() ? nlohmann::json() : result;
}

double Call(std::string_view group, std::string_view name, const nlohmann::json& arguments) {
  return zarvo_page_call(std::string(group).c_str(), std::string(name).c_str(), Text(arguments).c_str());
}

}  // namespace detail

std::string Latin1ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x80) {
      out += c;
    } else {
      // Each byte from 0x80 up becomes two bytes: 0xE9 gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

std::string Utf8ToLatin1(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    // The lead byte decides how far to skip, and only a two-byte sequence can hold a Latin-1 code:
    // C3 A9 gives (3<<6)|0x29 = 0xE9, while the three bytes E2 82 AC become one '?'.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (length == 2 && i + 1 < text.size()) {
      const std::uint32_t code = ((lead & 0x1Fu) << 6) | (static_cast<std::uint8_t>(text[i + 1]) & 0x3Fu);
      out += code <= 0xFF ? static_cast<char>(code) : '?';
    } else {
      // Longer sequences, and a two-byte lead cut off at the text's end, each give a single '?'.
      out += '?';
    }
    i += length;
  }
  return out;
}

}  // namespace zarvo::page
