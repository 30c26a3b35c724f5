// The settings bytes of a template (keyboard and card reader) come from files and keyboards; the reader's string
// fields are typed by users; the command line changes settings by NAME=VALUE assignments from scripts. Reading
// the settings, writing back what was read and reading again must give the same values, and no text may write
// outside its field.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "KeyboardModels.h"
#include "KeyboardSettings.h"
#include "ReaderSettings.h"
#include "ReaderStringField.h"
#include "SettingsPaths.h"

namespace {

constexpr std::int32_t kModelCodes[] = {2013, 2014, 2015, 2016, 2017, 2018};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::int32_t modelCode = kModelCodes[data[0] % std::size(kModelCodes)];
  const zarvo::PortType portType = (data[0] & 0x80) ? zarvo::PortType::Usb : zarvo::PortType::Ps2;
  const std::size_t fieldLength = 1 + data[1] % 8;
  const std::span<const std::uint8_t> rest(data + 2, size - 2);

  // The settings bytes of an image.
  zarvo::KeyboardImage image{};
  const std::size_t settingsBytes = std::min(rest.size(), image.size() - zarvo::kReaderSettingsBegin);
  std::copy_n(rest.begin(), settingsBytes, image.begin() + zarvo::kReaderSettingsBegin);
  const zarvo::KeyboardSettings keyboard = zarvo::ReadKeyboardSettings(image, modelCode, portType);
  const zarvo::ReaderSettings reader = zarvo::ReadReaderSettings(image);
  zarvo::KeyboardImage written = image;
  zarvo::WriteKeyboardSettings(written, modelCode, keyboard);
  zarvo::WriteReaderSettings(written, reader);
  if (!(zarvo::ReadKeyboardSettings(written, modelCode, portType) == keyboard)) __builtin_trap();
  if (!(zarvo::ReadReaderSettings(written) == reader)) __builtin_trap();

  // One string field of exactly its size, so that a byte written past it is seen.
  const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
  const auto field = std::make_unique<std::uint8_t[]>(fieldLength);
  const std::span<std::uint8_t> fieldBytes(field.get(), fieldLength);
  zarvo::WriteStringField(fieldBytes, text);
  // A text that passes the field check and holds no 0xFF (the field's own end mark) gives bytes that the text
  // read from them writes again unchanged, as when the dialog is opened and closed with OK.
  if (zarvo::StringFieldTextFits(text, fieldLength) && text.find('\xFF') == std::string_view::npos) {
    std::vector<std::uint8_t> again(fieldLength);
    zarvo::WriteStringField(again, zarvo::ReadStringField(fieldBytes));
    if (!std::equal(again.begin(), again.end(), fieldBytes.begin())) __builtin_trap();
  }

  // NAME=VALUE assignments, one per line, onto the settings read above.
  std::vector<std::string> assignments(1);
  for (const char c : text) {
    if (c == '\n') {
      assignments.emplace_back();
    } else {
      assignments.back().push_back(c);
    }
  }
  zarvo::SettingsValues values{keyboard, reader};
  const zarvo::KeyboardModel& model = zarvo::ModelTablesFor(modelCode);
  zarvo::ApplyAssignments(values, model, assignments);
  zarvo::SettingsJson(values, model);
  zarvo::SettingsLines(values, model);
  return 0;
}
