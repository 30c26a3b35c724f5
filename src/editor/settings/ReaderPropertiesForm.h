#pragma once
// "Config MR properties": the controls of the card reader dialog, how the reader settings show in them, the edit
// boxes' text limits, the check of a text when its box loses the focus, and what OK takes. A text that does not fit
// its field is reported, but never stops OK: it is stored by the writing rule all the same.
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ReaderSettings.h"
#include "dialogs/DialogLayout.h"

namespace zarvo {

namespace mrproperties {
inline constexpr const char* kCaption = "Config MR properties";
// The dialog's client area in dialog units.
inline constexpr int kWidth = 352;
inline constexpr int kHeight = 255;
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kSkipTrackRadio = 1079;
inline constexpr int kNoDataRadio = 1080;
inline constexpr int kBeepGoodRead = 1069;
inline constexpr int kThreeBeeps = 1070;

// Check box ids per track (index 0..2).
struct TrackIds {
  int data, startSentinel, lrc, separator, endSentinel;
};
inline constexpr TrackIds kTrackIds[kTrackCount] = {
    {1030, 1034, 1036, 1031, 1038}, {1044, 1048, 1050, 1045, 1052}, {1058, 1062, 1064, 1059, 1066}};
}  // namespace mrproperties

// The dialog resource, in creation order (which is also the order of the Tab key).
std::span<const ControlLayout> ReaderPropertiesLayout();

// The edit box's text limit: typing or pasting beyond it is refused, while a longer text the dialog put there
// (a field read as escapes, "[CR]" in a one-byte field) stays and may be shortened, never lengthened. `last` is
// the box's text before the edit.
bool ReaderEditAccepts(std::string_view input, std::size_t limit, std::string_view last);

class ReaderPropertiesForm {
 public:
  // Data exchange into the controls.
  explicit ReaderPropertiesForm(const ReaderSettings& values);

  // Check boxes and the two radio buttons (checking one clears the other).
  bool Checked(int id) const;
  void SetChecked(int id, bool checked);
  // The edit boxes' texts, one byte a character (Latin-1).
  const std::string& Text(int editId) const;
  void SetText(int editId, std::string text);
  // The text limit of an edit box; 0 for an id that is not one.
  std::size_t Limit(int editId) const;

  // The check made when an edit box loses the focus: the field's message when its text does not fit, else none.
  std::optional<std::string> CheckField(int editId) const;

  // OK: the settings as the controls hold them.
  ReaderSettings Accept() const;

  // Every control of ReaderPropertiesLayout() shows and can be used, whatever the settings; the dialog has no lists.
  ControlState StateOf(int /*id*/) const { return {}; }
  static constexpr DialogSize ClientSize() { return {mrproperties::kWidth, mrproperties::kHeight}; }

 private:
  ReaderSettings values_;
  std::map<int, bool> checked_;
  std::map<int, std::string> texts_;
};

}  // namespace zarvo
