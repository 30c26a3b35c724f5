// zarvo-cli list: the attached keyboards of the build's kind, so a script can pick one (--device) or check that a
// whole bench is plugged in before writing it (--all).
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "CliCommands.h"
#include "SystemLinkBackends.h"
#include "UsbKeyboardList.h"

namespace zarvo::cli {
namespace {

// Paths are passed on as they are (file names on this system are UTF-8); product strings are the keyboard's 8-bit
// text, each byte one character.
std::string JsonString(const std::string& text, bool bytesAreCharacters) {
  std::string json = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      json += '\\';
      json += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F || (bytesAreCharacters && c >= 0x80)) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      json += escaped;
    } else {
      json += static_cast<char>(c);
    }
  }
  return json + "\"";
}

int RunList(bool json) {
  SystemLinkBackends backends;
  const std::vector<UsbKeyboardInfo> keyboards = ListUsbKeyboards(backends.Services().hid);
  if (json) {
    std::cout << "[";
    for (std::size_t i = 0; i < keyboards.size(); ++i) {
      const UsbKeyboardInfo& k = keyboards[i];
      std::cout << (i ? ",\n " : "\n ") << "{\"path\": " << JsonString(k.path, false)
                << ", \"product\": " << JsonString(k.product, true) << ", \"vendor_id\": " << k.vendorId
                << ", \"product_id\": " << k.productId << "}";
    }
    std::cout << (keyboards.empty() ? "]\n" : "\n]\n");
    return kExitOk;
  }
  for (const UsbKeyboardInfo& k : keyboards) {
    char ids[32];
    std::snprintf(ids, sizeof ids, "%04x:%04x", k.vendorId, k.productId);
    std::cout << k.path << '\t' << k.product << '\t' << ids << '\n';
  }
  return kExitOk;
}

void AddListCommand(CLI::App& app, CommandResult& result) {
  auto json = std::make_shared<bool>(false);
  CLI::App* list = app.add_subcommand(
      "list", "The attached USB keyboards: path, product, vendor id:product id (an empty list is no error)");
  list->add_flag("--json", *json, "As JSON: a list of objects with path, product, vendor_id and product_id");
  list->callback([&result, json] { result.exitCode = RunList(*json); });
}

const bool registered = RegisterCommandGroup(35, AddListCommand);

}  // namespace
}  // namespace zarvo::cli
