/*
 * Backs the card reader properties dialog with a plain model of its controls. The constructor
 * copies reader settings into two maps keyed by control id, one for check states and one for edit
 * texts. Callers then read and change controls only through those maps, and Accept rebuilds the
 * settings from them. The keys set by the constructor are the only ids the form knows; setters
 * ignore any other id. Free helpers give the dialog's static layout and the rule that decides
 * whether an edit may change a box's text.
 */
#include "settings/ReaderPropertiesForm.h"

#include "ReaderStringField.h"

namespace zarvo {
namespace {

using enum ControlKind;
using namespace mrproperties;

// Controls in creation order. Ids 1 and 2 are kOk and kCancel, and the check ids match kTrackIds.
// Labels and group boxes all carry id 0 because nothing looks them up.
constexpr ControlLayout kLayout[] = {
    {2, Button, "Cancel", 282, 24, 50, 14},
    {1, DefaultButton, "OK", 282, 6, 50, 14},
    {1065, Edit, "", 72, 15, 70, 12},
    {1060, Edit, "", 72, 30, 70, 12},
    {1079, Radio, "Skip output of track with error", 149, 18, 109, 10},
    {1080, Radio, "No data output with any error", 149, 32, 107, 10},
    {1069, Check, "Enable beep at good read", 14, 48, 98, 10},
    {1070, Check, "Enable 3 beepsat card read error", 14, 59, 119, 10},
    {1030, Check, "Enable data", 14, 89, 54, 10},
    {1034, Check, "Enable start sentinel", 14, 100, 79, 10},
    {1027, Edit, "", 36, 112, 67, 12},
    {1036, Check, "Enable LRC output", 118, 89, 76, 10},
    {1031, Check, "Enable separator", 118, 100, 69, 10},
    {1094, Edit, "", 172, 112, 49, 12},
    {1038, Check, "Enable end sentinel", 233, 100, 78, 10},
    {1028, Edit, "", 258, 112, 73, 12},
    {1044, Check, "Enable data", 13, 148, 54, 10},
    {1048, Check, "Enable start sentinel", 13, 157, 79, 10},
    {1041, Edit, "", 37, 169, 69, 12},
    {1050, Check, "Enable LRC output", 117, 148, 76, 10},
    {1045, Check, "Enable seperator", 117, 157, 69, 10},
    {1043, Edit, "", 173, 169, 50, 12},
    {1052, Check, "Enable end sentinel", 234, 157, 78, 10},
    {1042, Edit, "", 257, 169, 74, 12},
    {1058, Check, "Enable data", 13, 204, 54, 10},
    {1062, Check, "Enable start sentinel", 13, 215, 79, 10},
    {1055, Edit, "", 38, 225, 71, 12},
    {1064, Check, "Enable LRC output", 117, 204, 76, 10},
    {1059, Check, "Enable seperator", 117, 215, 69, 10},
    {1057, Edit, "", 174, 224, 51, 12},
    {1066, Check, "Enable end sentinel", 236, 215, 97, 10},
    {1056, Edit, "", 260, 225, 70, 12},
    {0, Label, "Field Terminator:", 118, 226, 53, 8},
    {0, Label, "Prefix:", 14, 112, 20, 8},
    {0, Label, "Suffix:", 233, 114, 20, 8},
    {0, Label, "Field Terminator:", 118, 112, 53, 8},
    {0, Group, "Track1 Properties", 7, 76, 329, 53},
    {0, Label, "Prefix:", 13, 169, 20, 8},
    {0, Label, "Suffix:", 234, 172, 20, 8},
    {0, Label, "Field Terminator:", 117, 172, 53, 8},
    {0, Group, "Track2 Properties", 7, 132, 329, 54},
    {0, Label, "Prefix:", 14, 226, 20, 8},
    {0, Label, "Suffix:", 237, 226, 20, 8},
    {0, Group, "Track3 Properties", 7, 191, 330, 52},
    {0, Label, "Card Data Suffix:", 14, 32, 54, 8},
    {0, Label, "Card Data Prefix:", 14, 17, 54, 8},
    {0, Group, "", 7, 6, 259, 65},
};

// Linear scan of kReaderTextFields that returns the first entry for this edit id, or nullptr when
// the id is not a text field.
const ReaderTextField* TextFieldOf(int editId) {
  for (const ReaderTextField& field : kReaderTextFields) {
    if (field.controlId == editId) return &field;
  }
  return nullptr;
}

}  // namespace

// The span views a static array, so it stays valid for the life of the program.
std::span<const ControlLayout> ReaderPropertiesLayout() { return kLayout; }

// With limit 1 and last "[CR]", the input "[CR" is accepted because it is shorter than last, and
// "a" is accepted because it fits the limit. "[CX]" is refused: it is over the limit, not shorter
// than last, and not equal to it.
bool ReaderEditAccepts(std::string_view input, std::size_t limit, std::string_view last) {
  return input.size() <= limit || input.size() < last.size() || input == last;
}

// values_ is kept so that Accept can carry over every setting the form does not show.
ReaderPropertiesForm::ReaderPropertiesForm(const ReaderSettings& values) : values_(values) {
  for (std::size_t t = 0; t < kTrackCount; ++t) {
    const TrackSettings& track = values.tracks[t];
    checked_[kTrackIds[t].data] = track.data;
    checked_[kTrackIds[t].startSentinel] = track.startSentinel;
    checked_[kTrackIds[t].lrc] = track.lrcOutput;
    checked_[kTrackIds[t].separator] = track.separator;
    checked_[kTrackIds[t].endSentinel] = track.endSentinel;
  }
  for (const ReaderTextField& field : kReaderTextFields) texts_[field.controlId] = TextOf(values, field);
  checked_[kBeepGoodRead] = values.beepGoodRead;
  checked_[kThreeBeeps] = values.threeBeepsError;
  // Exactly one radio starts checked: "no data" for kErrorModeNoData and "skip track" for every
  // other mode.
  checked_[kNoDataRadio] = values.errorMode == kErrorModeNoData;
  checked_[kSkipTrackRadio] = values.errorMode != kErrorModeNoData;
}

bool ReaderPropertiesForm::Checked(int id) const {
  const auto it = checked_.find(id);
  return it != checked_.end() && it->second;
}

void ReaderPropertiesForm::SetChecked(int id, bool checked) {
  // Only ids the constructor put in the map are accepted, so an unknown id cannot add an entry.
  if (!checked_.contains(id)) return;
  checked_[id] = checked;
  // Checking a radio clears its partner, but unchecking one leaves the partner alone. Both can
  // then be off, and Accept reads that as skip-track.
  if (checked && (id == kNoDataRadio || id == kSkipTrackRadio)) {
    checked_[id == kNoDataRadio ? kSkipTrackRadio : kNoDataRadio] = false;
  }
}

const std::string& ReaderPropertiesForm::Text(int editId) const {
  // A function-local static, so the empty string returned for an unknown id is still a valid
  // reference after the call.
  static const std::string kNone;
  const auto it = texts_.find(editId);
  return it == texts_.end() ? kNone : it->second;
}

void ReaderPropertiesForm::SetText(int editId, std::string text) {
  if (texts_.contains(editId)) texts_[editId] = std::move(text);
}

std::size_t ReaderPropertiesForm::Limit(int editId) const {
  const ReaderTextField* field = TextFieldOf(editId);
  // Returns 0 for an id that is not a text field.
  return field == nullptr ? 0 : field->length;
}

std::optional<std::string> ReaderPropertiesForm::CheckField(int editId) const {
  const ReaderTextField* field = TextFieldOf(editId);
  // An unknown id yields no message. Otherwise the text is judged by StringFieldTextFits against
  // the field's length.
  if (field == nullptr || StringFieldTextFits(Text(editId), field->length)) return std::nullopt;
  return std::string(field->errorMessage);
}

ReaderSettings ReaderPropertiesForm::Accept() const {
  // Starts from the original settings so that values without a control pass through unchanged.
  ReaderSettings values = values_;
  for (std::size_t t = 0; t < kTrackCount; ++t) {
    TrackSettings& track = values.tracks[t];
    track.data = Checked(kTrackIds[t].data);
    track.startSentinel = Checked(kTrackIds[t].startSentinel);
    track.lrcOutput = Checked(kTrackIds[t].lrc);
    track.separator = Checked(kTrackIds[t].separator);
    track.endSentinel = Checked(kTrackIds[t].endSentinel);
  }
  // TextOf returns a reference into values, so this assignment stores each box's text, even one
  // that does not fit.
  for (const ReaderTextField& field : kReaderTextFields) TextOf(values, field) = Text(field.controlId);
  values.beepGoodRead = Checked(kBeepGoodRead);
  values.threeBeepsError = Checked(kThreeBeeps);
  // Any state in which the no-data radio is unchecked, including both radios off, gives
  // kErrorModeSkipTrack.
  values.errorMode = Checked(kNoDataRadio) ? kErrorModeNoData : kErrorModeSkipTrack;
  return values;
}

}  // namespace zarvo
