#include "KeyContentFit.h"

#include "KeyCodec.h"
#include "KeyboardImage.h"
#include "KeyboardModels.h"

namespace zarvo {

std::optional<KeyContentOverflow> FindKeyContentOverflow(const KeyTexts& keyTexts, std::int32_t modelCode,
                                                         const KeyNames& keyNames) {
  // BuildImage on a copy gives the texts exactly as they will be built (the key lock pair linked).
  KeyTexts built = keyTexts;
  KeyboardImage scratch{};
  BuildImage(built, scratch, modelCode);

  // Every key keeps one byte for its terminator, so the contents share what is left; the first key whose
  // contents, added to those stored before it, pass that room is where the cut falls.
  constexpr int kContentRoom = static_cast<int>(kKeyContentSize) - kKeyNumberCount;
  int used = 0;
  int firstCut = 0;
  for (const std::uint8_t keyNumber : kStorageOrder) {
    used += EncodedKeyLength(built[keyNumber - 1]);
    if (used > kContentRoom && firstCut == 0) firstCut = keyNumber;
  }
  if (firstCut == 0) return std::nullopt;

  // On the TQ480 key number 122 is the firmware's second slot of the key lock key; the user knows the key lock key.
  if (modelCode == kModelTQ480 && firstCut == 122) firstCut = 161;

  KeyContentOverflow overflow;
  overflow.bytesTooMany = used - kContentRoom;
  overflow.firstCutKeyNumber = firstCut;
  const KeyboardModel& tables = ModelTablesFor(modelCode);
  for (std::size_t position = 0; position < tables.keys.size() && static_cast<int>(position) < tables.keyCount;
       ++position) {
    if (tables.keys[position].keyNumber == firstCut) {
      overflow.firstCutKeyName = keyNames[position];
      break;
    }
  }
  return overflow;
}

std::string DescribeKeyContentOverflow(const KeyContentOverflow& overflow) {
  std::string text = "The key texts do not fit into the keyboard: " + std::to_string(overflow.bytesTooMany) +
                     (overflow.bytesTooMany == 1 ? " byte" : " bytes") + " too many. ";
  const std::string number = std::to_string(overflow.firstCutKeyNumber);
  text += overflow.firstCutKeyName.empty() ? "Key number " + number
                                           : "Key \"" + overflow.firstCutKeyName + "\" (key number " + number + ")";
  text += " will lose content, and every key stored after it will be empty.";
  return text;
}

std::string KeyContentOverflowQuestion(const KeyContentOverflow& overflow, OverfullAction action) {
  return DescribeKeyContentOverflow(overflow) + "\n\n" +
         (action == OverfullAction::Save ? "Save anyway?" : "Write into the keyboard anyway?");
}

}  // namespace zarvo
