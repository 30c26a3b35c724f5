/*
 * Describes the keyboard settings dialog as data: a table of its controls in creation order, plus
 * maps from control ids to KeyboardSettings members. The maps use pointers to members, so one pair
 * of get and set methods serves every check box and one pair serves every list. The form edits its
 * own copy of the settings while the dialog is open. StateOf derives what each control shows from
 * that copy, and Accept returns a new copy with the delay taken from the edit's text.
 */
#include "settings/KeyboardPropertiesForm.h"

namespace zarvo {
namespace {

using namespace kbproperties;
using enum ControlKind;

// The unnamed groups and the delay label carry id 0, and StateOf leaves them a default-made state.
constexpr ControlLayout kKeyboardLayout[] = {
    {0, Group, "Config", 16, 9, 105, 22},
    {kOposJpos, Check, "OPOS/JPOS", 24, 19, 57, 10},
    {0, Group, "Keyboard features", 15, 39, 163, 100},
    {kSendBreakCode, Check, "Send break-code for scan code mode key", 23, 48, 149, 10},
    {kBeepOnKey, Check, "Enable beeping when a key typed", 23, 59, 123, 10},
    {kNoBeepWhenUndefined, Check, "No beeping if a key is not defined", 23, 70, 121, 10},
    {kTranslateSet2, Check, "Translate scan code set#2 for PC/AT", 23, 81, 135, 10},
    {kAltNumberEntry, Check, "Use <Alt>+number key to make ASCII code", 23, 93, 153, 10},
    {kTypematicScanCode, Check, "Enable typematic for scan code", 23, 104, 117, 10},
    {kTypematicAscii, Check, "Enable typematic for ASCII code", 23, 115, 118, 10},
    {0, Label, "Inter-character delay(mS)", 55, 127, 80, 8},
    {kPortGroup, Group, "RS232 port", 185, 39, 62, 100},
    {kUsePort, Check, "Use port", 192, 51, 43, 10},
    {kBaudLabel, Label, "Baud rate:", 193, 63, 34, 8},
    {kBaudList, DropDown, "", 192, 71, 48, 50},
    {kParityLabel, Label, "Parity check:", 192, 86, 42, 8},
    {kParityList, DropDown, "", 192, 95, 48, 47},
    {kBitsLabel, Label, "Bit number:", 192, 110, 36, 8},
    {kBitsList, DropDown, "", 192, 119, 48, 40},
    {kbproperties::kOk, DefaultButton, "OK", 202, 7, 50, 14},
    {kbproperties::kCancel, Button, "Cancel", 202, 21, 50, 14},
};

// Every id here has a case in FlagOf, so Checked reads each one from the settings.
constexpr int kFlagIds[] = {kSendBreakCode,     kBeepOnKey,     kNoBeepWhenUndefined,
                            kTranslateSet2,     kAltNumberEntry, kTypematicScanCode,
                            kTypematicAscii,    kOposJpos,      kUsePort};

// Returns a pointer to the bool behind a check box; any other id, such as kBaudList or kOk, gives
// nullptr.
bool KeyboardSettings::*FlagOf(int id) {
  switch (id) {
    case kSendBreakCode:
      return &KeyboardSettings::sendBreakCode;
    case kBeepOnKey:
      return &KeyboardSettings::beepOnKey;
    case kNoBeepWhenUndefined:
      return &KeyboardSettings::noBeepWhenUndefined;
    case kTranslateSet2:
      return &KeyboardSettings::translateSet2;
    case kAltNumberEntry:
      return &KeyboardSettings::altNumberEntry;
    case kTypematicScanCode:
      return &KeyboardSettings::typematicScanCode;
    case kTypematicAscii:
      return &KeyboardSettings::typematicAscii;
    case kOposJpos:
      return &KeyboardSettings::oposJpos;
    case kUsePort:
      return &KeyboardSettings::usePort;
    default:
      return nullptr;
  }
}

// Same for the three port lists; their members hold the selected index.
int KeyboardSettings::*ListOf(int id) {
  switch (id) {
    case kBaudList:
      return &KeyboardSettings::baudIndex;
    case kParityList:
      return &KeyboardSettings::parityIndex;
    case kBitsList:
      return &KeyboardSettings::bitsIndex;
    default:
      return nullptr;
  }
}

}  // namespace

std::span<const ControlLayout> KeyboardPropertiesLayout() { return kKeyboardLayout; }
std::span<const int> KeyboardFlagIds() { return kFlagIds; }

// The stored delay is clamped first, so the arrows start inside their 1..250 range.
KeyboardPropertiesForm::KeyboardPropertiesForm(const KeyboardSettings& values)
    : values_(values), delay_(kMinimumDelay, kMaximumDelay, ClampDelay(values.interCharacterDelay)) {}

bool KeyboardPropertiesForm::Checked(int id) const {
  bool KeyboardSettings::*flag = FlagOf(id);
  // An id with no flag reads as unchecked.
  return flag != nullptr && values_.*flag;
}

void KeyboardPropertiesForm::SetChecked(int id, bool checked) {
  // An unknown id is ignored.
  if (bool KeyboardSettings::*flag = FlagOf(id)) values_.*flag = checked;
}

int KeyboardPropertiesForm::Selection(int listId) const {
  int KeyboardSettings::*list = ListOf(listId);
  // -1 marks an id that is not one of the three lists.
  return list == nullptr ? -1 : values_.*list;
}

void KeyboardPropertiesForm::Select(int listId, int index) {
  // The index is stored as given, without checking it against the list's texts.
  if (int KeyboardSettings::*list = ListOf(listId)) values_.*list = index;
}

ControlState KeyboardPropertiesForm::StateOf(int id) const {
  ControlState state;
  const bool portShown = PortControlsShown();
  // Example: with portGroupShown false, kBaudList gets its texts and is neither shown nor enabled,
  // while kBaudLabel is only hidden. The early return leaves every label's enabled state at its
  // default.
  switch (id) {
    case kBaudList:
      state.items = kBaudTexts;
      break;
    case kParityList:
      state.items = kParityTexts;
      break;
    case kBitsList:
      state.items = kBitsTexts;
      break;
    case kBaudLabel:
    case kParityLabel:
    case kBitsLabel:
      state.shown = portShown;
      return state;
    default:
      break;
  }
  // The three lists reach this test through the texts they were just given in the switch above.
  if (id == kPortGroup || id == kUsePort || !state.items.empty()) {
    state.shown = portShown;
    state.enabled = portShown;
  }
  return state;
}

KeyboardSettings KeyboardPropertiesForm::Accept(std::string_view delayText) const {
  KeyboardSettings values = values_;
  // A copy, so Take can run in a const method and the form's arrows stay where they were.
  UpDownPosition delay = delay_;
  values.interCharacterDelay = delay.Take(delayText);
  return values;
}

}  // namespace zarvo
