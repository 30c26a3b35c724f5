#include "BrowserProfileSettings.h"

#include <emscripten.h>

#include <string>

namespace zarvo {
namespace {

// A missing entry, storage the browser refuses (private windows, blocked cookies) and a value that is no whole
// number all read as nothing stored.
EM_JS(int, zarvo_storage_read, (const char* key, int fallback), {
  try {
    const text = globalThis.localStorage ? globalThis.localStorage.getItem(UTF8ToString(key)) : null;
    if (text === null || text.trim().length === 0) return fallback;
    const value = Number(text);
    if (!Number.isInteger(value)) return fallback;
    return value >= -2147483648 && value <= 2147483647 ? value : fallback;
  } catch (e) {
    return fallback;
  }
});

EM_JS(int, zarvo_storage_write, (const char* key, int value), {
  try {
    if (!globalThis.localStorage) return 0;
    globalThis.localStorage.setItem(UTF8ToString(key), String(value));
    return 1;
  } catch (e) {
    return 0;
  }
});

std::string StorageKey() {
  return std::string(kProfileApplication) + "/" + std::string(kProfileSection) + "/" +
         std::string(kProfileModelCodeEntry);
}

}  // namespace

std::int32_t BrowserProfileSettings::ReadModelCode() {
  return zarvo_storage_read(StorageKey().c_str(), kDefaultModelCode);
}

bool BrowserProfileSettings::WriteModelCode(std::int32_t modelCode) {
  return zarvo_storage_write(StorageKey().c_str(), modelCode) != 0;
}

}  // namespace zarvo
