#pragma once
// "Config KB properties": the controls of the keyboard settings dialog, how the settings show in them and what OK
// takes from them. The front ends build the dialog from the layout and keep the controls' states here.
#include <span>
#include <string_view>

#include "KeyboardSettings.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/DialogUnits.h"
#include "dialogs/UpDownPosition.h"

namespace zarvo {

namespace kbproperties {
inline constexpr const char* kCaption = "Config KB properties";
// The dialog's client area in dialog units.
inline constexpr int kWidth = 259;
inline constexpr int kHeight = 151;
// Control ids of the dialog resource.
inline constexpr int kSendBreakCode = 1001;
inline constexpr int kBeepOnKey = 1002;
inline constexpr int kNoBeepWhenUndefined = 1003;
inline constexpr int kTranslateSet2 = 1004;
inline constexpr int kAltNumberEntry = 1006;
inline constexpr int kTypematicScanCode = 1007;
inline constexpr int kTypematicAscii = 1008;
inline constexpr int kOposJpos = 1083;
inline constexpr int kUsePort = 1012;
inline constexpr int kBaudList = 1013;
inline constexpr int kParityList = 1014;
inline constexpr int kBitsList = 1015;
inline constexpr int kPortGroup = 1090;
inline constexpr int kBaudLabel = 1091;
inline constexpr int kParityLabel = 1092;
inline constexpr int kBitsLabel = 1093;
inline constexpr int kDelayEdit = 115;
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
}  // namespace kbproperties

// The dialog resource in creation order. The drop-down lists' sizes are as the resource gives them, their dropped
// lists included; closed they are one line high. Their texts are kBaudTexts, kParityTexts and kBitsTexts.
std::span<const ControlLayout> KeyboardPropertiesLayout();
// The delay's number edit is made with the window, in pixels of the client area rather than dialog units, its
// up/down arrows attached to its right edge; it comes after the resource's controls.
inline constexpr DialogRect kDelayEditPixels{35, 203, 81 - 35, 223 - 203};

// The ids of every check box, in the order of the settings.
std::span<const int> KeyboardFlagIds();

class KeyboardPropertiesForm {
 public:
  // Data exchange into the controls.
  explicit KeyboardPropertiesForm(const KeyboardSettings& values);

  bool Checked(int id) const;
  void SetChecked(int id, bool checked);
  // The three lists of the RS232 port: kBaudList, kParityList, kBitsList.
  int Selection(int listId) const;
  void Select(int listId, int index);
  // The delay's number edit with its arrows (1..250 milliseconds).
  UpDownPosition& Delay() { return delay_; }
  const UpDownPosition& Delay() const { return delay_; }
  // The RS232 port is the keyboard's own, set up only where the keyboard is reached through the PC's keyboard
  // port: its group, check box and lists show only then.
  bool PortControlsShown() const { return values_.portGroupShown; }
  // A control of KeyboardPropertiesLayout() as these settings show it: the lists' texts, the port's controls
  // shown (and, but for their labels, enabled) as PortControlsShown says.
  ControlState StateOf(int id) const;
  static constexpr DialogSize ClientSize() { return {kbproperties::kWidth, kbproperties::kHeight}; }

  // OK: the settings as the controls hold them, the delay being the edit's text when it is a number within the
  // range and the arrows' last position otherwise.
  KeyboardSettings Accept(std::string_view delayText) const;

 private:
  KeyboardSettings values_;
  UpDownPosition delay_;
};

}  // namespace zarvo
