#pragma once
// The module's one way to wait for the page: a question of some kind with its details as JSON, answered by the
// page's promise (Module.zarvoPage.ask) with JSON. ASYNCIFY unwinds the core's call stack meanwhile, so the core's
// modal dialogs stay plain synchronous calls.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace zarvo::page {

nlohmann::json Ask(std::string_view kind, const nlohmann::json& details);

// The core's texts are 8-bit Latin-1; the page's are Unicode.
std::string Latin1ToUtf8(std::string_view text);
// Back to Latin-1; characters beyond it become '?'.
std::string Utf8ToLatin1(std::string_view text);

}  // namespace zarvo::page
