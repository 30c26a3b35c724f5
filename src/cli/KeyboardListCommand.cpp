// zarvo-cli list: the attached keyboards of the build's kind, so a script can pick one (--device) or check that a
// whole bench is plugged in before writing it (--all).
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "CliCommands.h"
#include "JsonOutput.h"
#include "UsbLookupHint.h"
#include "rollout/UsbKeyboardList.h"
#include "system/ConnectionDiagnosis.h"
#include "system/SystemLinkBackends.h"

namespace zarvo::cli {
namespace {

// A keyboard's strings and a path reach a terminal: a control byte there could move the cursor, retitle the window
// or hide a row, so it is shown as \xNN (and a backslash doubled, so the text reads back unambiguously). Bytes of
// 0x80 and above are characters of the keyboard's 8-bit strings, except the C1 controls; paths are UTF-8 and keep them.
std::string PlainText(const std::string& text, bool bytesAreCharacters) {
  std::string shown;
  for (unsigned char c : text) {
    if (c == '\\') {
      shown += "\\\\";
    } else if (c < 0x20 || c == 0x7F || (bytesAreCharacters && c >= 0x80 && c < 0xA0)) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      shown += escaped;
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown;
}

// Why the first keyboard that cannot be opened cannot be, on standard error, so the list itself stays parseable.
void ExplainUnopenable(const std::vector<UsbKeyboardInfo>& keyboards, HidSystem& hid) {
  for (const UsbKeyboardInfo& k : keyboards) {
    if (k.openable) continue;
    for (const std::string& line : ExplainNoUsbKeyboard(hid, k.path)) std::cerr << PlainText(line, false) << '\n';
    return;
  }
}

int RunList(bool json) {
  SystemLinkBackends backends;
  const UsbKeyboardScan scan = ScanUsbKeyboards(backends.Services().hid);
  if (scan.listFailed) {
    // Not the same as an empty bench: a script must not conclude that no keyboard is attached.
    std::cerr << "zarvo-cli list: cannot get the list of USB devices: " << std::strerror(scan.errorCode) << '\n';
    if (const std::optional<std::string> hint = UsbLookupHint(false)) std::cerr << *hint << '\n';
    for (const std::string& line : ExplainNoUsbKeyboard(backends.Services().hid)) std::cerr << line << '\n';
    return kExitFailure;
  }
  const std::vector<UsbKeyboardInfo>& keyboards = scan.keyboards;
  if (json) {
    Json list = Json::array();
    for (const UsbKeyboardInfo& k : keyboards) {
      list.push_back({{"path", k.path}, {"product", KeyboardText(k.product)}, {"vendor_id", k.vendorId},
                      {"product_id", k.productId},
                      {"serial_number", k.serialNumber.empty() ? Json(nullptr) : KeyboardText(k.serialNumber)},
                      {"openable", k.openable}});
    }
    // The product string's 8-bit characters escaped, as the list has always shown them.
    std::cout << OneObjectPerLineJson(list, NonAscii::Escaped);
    ExplainUnopenable(keyboards, backends.Services().hid);
    return kExitOk;
  }
  for (const UsbKeyboardInfo& k : keyboards) {
    char ids[32];
    std::snprintf(ids, sizeof ids, "%04x:%04x", k.vendorId, k.productId);
    std::cout << PlainText(k.path, false) << '\t' << PlainText(k.product, true) << '\t' << ids << '\t'
              << (k.serialNumber.empty() ? "-" : PlainText(k.serialNumber, true));
    // A fifth column only on a keyboard that cannot be opened, so the rows of usable keyboards read as before.
    if (!k.openable) std::cout << '\t' << PlainText("not openable: " + CannotOpenMessage(k), false);
    std::cout << '\n';
  }
  ExplainUnopenable(keyboards, backends.Services().hid);
  return kExitOk;
}

void AddListCommand(CLI::App& app, CommandResult& result) {
  auto json = std::make_shared<bool>(false);
  CLI::App* list = app.add_subcommand(
      "list", "The attached USB keyboards: path, product, vendor id:product id, serial number (- for none)");
  // The text shows the ids as udev and lsusb do (hex); JSON has no hex numbers, so there they are plain numbers.
  list->add_flag("--json", *json,
                 "As JSON: a list of objects with path, product, vendor_id, product_id, serial_number (null for "
                 "none) and openable (false for a keyboard this user cannot open); the ids as decimal numbers, as JSON has no hex (the text shows them in hex, as udev and lsusb "
                 "do)");
  list->footer("A keyboard this user cannot open is listed with a fifth column saying so, and why on standard error. "
               "Exit status: 0 the list (empty when no keyboard is attached); 1 the list of USB devices cannot be had "
               "(for instance the simulator's socket does not answer); 2 bad usage. Control characters in the text "
               "form are shown as \\xNN.");
  list->callback([&result, json] { result.exitCode = RunList(*json); });
}

const bool listCommandRegistered = RegisterCommandGroup(35, AddListCommand);

}  // namespace
}  // namespace zarvo::cli
