/*
 * Maps the keyboard and reader settings to script names and dialog labels through tables of name,
 * label and pointer-to-member, so that parsing, JSON output and line output all walk the same
 * entries in the same order. ApplyAssignments splits each NAME=VALUE and routes keyboard. and
 * reader. names to ApplyKeyboard or ApplyReader. Each leaf then goes through a Take function that
 * checks the value the way the dialog would before storing it. SettingsObject builds one ordered
 * JSON object, which SettingsJson prints and SettingsLeaves flattens into path and value pairs.
 * Texts become Latin-1 bytes on input through Utf8ToLatin1 and UTF-8 again on output through
 * Latin1ToUtf8.
 */
#include "SettingsPaths.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "ReaderStringField.h"

namespace zarvo {
namespace {

// ---- Names, labels and members, as tables.

struct KeyboardFlag {
  // The JSON key and the --set name after "keyboard.".
  std::string_view name;
  std::string_view label;  // the check box's text
  // The KeyboardSettings member that the name reads and writes.
  bool KeyboardSettings::*member;
};

// In the order of the dialog's check boxes.
constexpr KeyboardFlag kKeyboardFlags[] = {
    {"opos_jpos", "OPOS/JPOS", &KeyboardSettings::oposJpos},
    {"send_break_code", "Send break-code for scan code mode key", &KeyboardSettings::sendBreakCode},
    {"beep_on_key", "Enable beeping when a key typed", &KeyboardSettings::beepOnKey},
    {"no_beep_when_undefined", "No beeping if a key is not defined", &KeyboardSettings::noBeepWhenUndefined},
    {"translate_set2", "Translate scan code set#2 for PC/AT", &KeyboardSettings::translateSet2},
    {"alt_number_entry", "Use <Alt>+number key to make ASCII code", &KeyboardSettings::altNumberEntry},
    {"typematic_scan_code", "Enable typematic for scan code", &KeyboardSettings::typematicScanCode},
    {"typematic_ascii", "Enable typematic for ASCII code", &KeyboardSettings::typematicAscii},
};
// Kept apart from kKeyboardFlags because the delay is an integer, not a check box.
constexpr std::string_view kDelayName = "inter_character_delay";
constexpr std::string_view kDelayLabel = "Inter-character delay(mS)";

struct TrackFlag {
  std::string_view name;
  std::string_view label;
  bool TrackSettings::*member;
};

// Order here is the order of keys in each track's JSON object and of its lines in SettingsLines.
constexpr TrackFlag kTrackFlags[] = {
    {"data", "Enable data", &TrackSettings::data},
    {"start_sentinel", "Enable start sentinel", &TrackSettings::startSentinel},
    {"end_sentinel", "Enable end sentinel", &TrackSettings::endSentinel},
    {"separator", "Enable separator", &TrackSettings::separator},
    {"lrc", "Enable LRC output", &TrackSettings::lrcOutput},
};

struct TrackText {
  std::string_view name;
  std::string_view label;
  ReaderTextKind kind;
};

// The kind selects, together with the track, the entry in kReaderTextFields and therefore the byte
// length that the value must fit.
constexpr TrackText kTrackTexts[] = {
    {"prefix", "Prefix", ReaderTextKind::Prefix},
    {"suffix", "Suffix", ReaderTextKind::Suffix},
    {"field_terminator", "Field Terminator", ReaderTextKind::FieldTerminator},
};

// Card texts match on kind alone, because their table entries are not tied to a track.
const ReaderTextField& TextField(ReaderTextKind kind, int track) {
  for (const ReaderTextField& field : kReaderTextFields) {
    if (field.kind == kind && (field.track == track || kind == ReaderTextKind::CardPrefix ||
                               kind == ReaderTextKind::CardSuffix)) {
      return field;
    }
  }
  // Reached only when no entry matches; every kind and track 0 to 2 used in this file has an
  // entry.
  return kReaderTextFields.front();
}


// Each character must be one byte in the field: U+0001 to U+00FF. nullopt for anything else or broken UTF-8.
std::optional<std::string> Utf8ToLatin1(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // A 0x00 would end the edit box's text, so it is refused rather than stored.
    if (lead == 0x00) return std::nullopt;
    if (lead < 0x80) {
      bytes += static_cast<char>(lead);
      continue;
    }
    // Two-byte sequences C2 80 .. C3 BF are U+0080 .. U+00FF; everything longer lies beyond one byte.
    if ((lead != 0xC2 && lead != 0xC3) || i + 1 >= text.size()) return std::nullopt;
    const auto next = static_cast<unsigned char>(text[i + 1]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    // Rebuilds the code point from the two bytes; for example C3 A9 gives (0x03 << 6) | 0x29 =
    // 0xE9, and C2 80 gives 0x80.
    bytes += static_cast<char>(((lead & 0x1F) << 6) | (next & 0x3F));
    ++i;
  }
  return bytes;
}

// ---- Assignments.

struct Refusal {
  // Text shown to the user; on a refusal ApplyAssignments returns it as SettingsChange::refusal.
  std::string message;
  // True when the problem is the name or form, not the value; only UnknownName sets it.
  bool usage = false;
};

// Only the exact lowercase words are taken; for example "True" or "1" is refused.
std::optional<Refusal> TakeBool(std::string_view name, std::string_view value, bool& target) {
  if (value == "true") {
    target = true;
  } else if (value == "false") {
    target = false;
  } else {
    return Refusal{std::string(name) + ": a check box is true or false, not \"" + std::string(value) + "\"."};
  }
  return std::nullopt;
}

// Stores the index of the exactly matching text, so the index follows the order of the list.
template <std::size_t N>
std::optional<Refusal> TakeListEntry(std::string_view name, std::string_view value,
                                     const std::array<std::string_view, N>& entries, int& target) {
  for (std::size_t i = 0; i < N; ++i) {
    if (entries[i] == value) {
      target = static_cast<int>(i);
      return std::nullopt;
    }
  }
  std::string message = std::string(name) + ": \"" + std::string(value) + "\" is not in the list; choose one of";
  // Lists every choice, for example: name: "x" is not in the list; choose one of "a", "b".
  for (std::size_t i = 0; i < N; ++i) message += std::string(i == 0 ? " \"" : ", \"") + std::string(entries[i]) + "\"";
  return Refusal{message + "."};
}

// Out of line: GCC 12 at -O2 warns, wrongly, of a bounds overrun when this message's string is built inline in
// the callers.
[[gnu::noinline]] Refusal DelayRefusal(std::string_view name) {
  return Refusal{std::string(name) + ": Please enter an integer between 1 and 250."};
}

std::optional<Refusal> TakeDelay(std::string_view name, std::string_view value, int& target) {
  int delay = 0;
  // from_chars takes no leading spaces or '+', and the end check refuses trailing text, so "12a"
  // fails even though "12" parses.
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), delay);
  if (value.empty() || error != std::errc() || end != value.data() + value.size() || delay < kMinimumDelay ||
      delay > kMaximumDelay) {
    // The dialog's arrow control never goes outside its range; a number typed beyond it is not taken.
    return DelayRefusal(name);
  }
  target = delay;
  return std::nullopt;
}

// Three checks run in order: whether the value converts to bytes, whether its characters fit the
// box, and the field check with the dialog's own message. For example "[CR]" as a one-byte field
// terminator is refused by the box length, 4 characters against 1, even though it stands for one
// byte.
std::optional<Refusal> TakeText(std::string_view name, std::string_view value, const ReaderTextField& field,
                                std::string& target) {
  const std::optional<std::string> bytes = Utf8ToLatin1(value);
  if (!bytes) {
    return Refusal{std::string(name) +
                   ": only characters U+0001 to U+00FF can be stored, one byte each (the value is read as UTF-8)."};
  }
  // The edit box takes as many characters as the field has bytes.
  if (bytes->size() > field.length) {
    return Refusal{std::string(name) + ": the box takes at most " + std::to_string(field.length) +
                   (field.length == 1 ? " character." : " characters.")};
  }
  // Runs on the bytes after conversion, so escapes are counted the way WriteStringField will write
  // them.
  if (!StringFieldTextFits(*bytes, field.length)) return Refusal{std::string(field.errorMessage)};
  target = *bytes;
  return std::nullopt;
}

// Marked as a usage error, so the caller can tell a wrong name from a wrong value.
std::optional<Refusal> UnknownName(std::string_view name) {
  return Refusal{"Unknown setting \"" + std::string(name) +
                     "\": use a path of the JSON output (zarvo-cli settings TEMPLATE --model MODEL --json), "
                     "such as keyboard.beep_on_key, keyboard.rs232.baud or reader.tracks.0.prefix.",
                 true};
}

// key is the name with "keyboard." removed; name stays whole for the messages.
std::optional<Refusal> ApplyKeyboard(SettingsValues& values, const KeyboardModel& model, std::string_view name,
                                     std::string_view key, std::string_view value) {
  KeyboardSettings& keyboard = values.keyboard;
  for (const KeyboardFlag& flag : kKeyboardFlags) {
    if (key == flag.name) return TakeBool(name, value, keyboard.*flag.member);
  }
  if (key == kDelayName) return TakeDelay(name, value, keyboard.interCharacterDelay);
  constexpr std::string_view kPortPrefix = "rs232.";
  if (!key.starts_with(kPortPrefix)) return UnknownName(name);
  const std::string_view portKey = key.substr(kPortPrefix.size());
  // Names are checked before the model, so an unknown rs232 key is a usage error even on a model
  // without the port.
  if (portKey != "use_port" && portKey != "baud" && portKey != "parity" && portKey != "bits") return UnknownName(name);
  if (GroupOfModel(model.code) != KeyboardGroup::A) {
    return Refusal{std::string(name) + ": the " + std::string(model.name) +
                   " has no RS232 port; its settings are shown for MV110 and MV130 only."};
  }
  if (portKey == "use_port") return TakeBool(name, value, keyboard.usePort);
  if (portKey == "baud") return TakeListEntry(name, value, kBaudTexts, keyboard.baudIndex);
  if (portKey == "parity") return TakeListEntry(name, value, kParityTexts, keyboard.parityIndex);
  // Only "bits" is left at this point.
  return TakeListEntry(name, value, kBitsTexts, keyboard.bitsIndex);
}

// key is the name with "reader." removed.
std::optional<Refusal> ApplyReader(SettingsValues& values, std::string_view name, std::string_view key,
                                   std::string_view value) {
  ReaderSettings& reader = values.reader;
  if (key == "card_prefix") return TakeText(name, value, TextField(ReaderTextKind::CardPrefix, 0), reader.cardPrefix);
  if (key == "card_suffix") return TakeText(name, value, TextField(ReaderTextKind::CardSuffix, 0), reader.cardSuffix);
  if (key == "beep_good_read") return TakeBool(name, value, reader.beepGoodRead);
  if (key == "three_beeps_error") return TakeBool(name, value, reader.threeBeepsError);
  if (key == "error_mode") return TakeListEntry(name, value, kErrorModeTexts, reader.errorMode);

  constexpr std::string_view kTracksPrefix = "tracks.";
  if (!key.starts_with(kTracksPrefix)) return UnknownName(name);
  const std::string_view rest = key.substr(kTracksPrefix.size());
  const std::size_t dot = rest.find('.');
  // Needs exactly one digit from 0 to 2 followed by a dot; "tracks.3.prefix", "tracks.10.prefix"
  // and "tracks.0" are all refused here.
  if (dot != 1 || rest[0] < '0' || rest[0] > '2') return UnknownName(name);
  const int track = rest[0] - '0';
  // Since dot is 1, rest has at least two characters and this is the part after "N.".
  const std::string_view member = rest.substr(2);
  TrackSettings& properties = reader.tracks[static_cast<std::size_t>(track)];
  for (const TrackFlag& flag : kTrackFlags) {
    if (member == flag.name) return TakeBool(name, value, properties.*flag.member);
  }
  for (const TrackText& text : kTrackTexts) {
    if (member == text.name) {
      const ReaderTextField& field = TextField(text.kind, track);
      // TextOf gives the very member that WriteReaderSettings writes for this field, so the stored
      // text lands in the right bytes.
      return TakeText(name, value, field, TextOf(reader, field));
    }
  }
  return UnknownName(name);
}

// ---- Output.

const char* OnOff(bool on) { return on ? "on" : "off"; }

// An index out of range gives an empty text rather than a read past the list; for example -1 gives
// "".
std::string_view Entry(std::span<const std::string_view> entries, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return "";
  return entries[static_cast<std::size_t>(index)];
}

// Key order is the dialogs' order, which scripts and people reading the output may rely on.
using OrderedJson = nlohmann::ordered_json;

// The bytes are converted to UTF-8 first, so the JSON string holds U+0080 to U+00FF for high
// bytes.
OrderedJson Text(std::string_view bytes) { return Latin1ToUtf8(bytes); }

}  // namespace

// The inverse of Utf8ToLatin1 for bytes 0x01 to 0xFF; for example 0xE9 gives 0xC0 | 3 = 0xC3, then
// 0x80 | 0x29 = 0xA9.
std::string Latin1ToUtf8(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      text += c;
    } else {
      text += static_cast<char>(0xC0 | (byte >> 6));
      text += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return text;
}

// dump adds the quotes and escapes control characters, so a stored 0x0D shows as \r.
std::string JsonString(std::string_view bytes) { return Text(bytes).dump(); }

// Stops at the first refusal. Values set by earlier assignments stay in values, and their changed
// flags stay set.
SettingsChange ApplyAssignments(SettingsValues& values, const KeyboardModel& model,
                                const std::vector<std::string>& assignments) {
  SettingsChange change;
  for (const std::string& assignment : assignments) {
    // The first '=' splits, so the value may itself hold '='; "reader.card_prefix=a=b" gives the
    // value "a=b".
    const std::size_t equals = assignment.find('=');
    if (equals == std::string::npos) {
      change.refusal = "--set wants NAME=VALUE, not \"" + assignment + "\".";
      change.usageError = true;
      return change;
    }
    const std::string_view name = std::string_view(assignment).substr(0, equals);
    const std::string_view value = std::string_view(assignment).substr(equals + 1);
    std::optional<Refusal> refusal;
    if (name.starts_with("keyboard.")) {
      // 9 is the length of "keyboard.".
      refusal = ApplyKeyboard(values, model, name, name.substr(9), value);
      // Set only when the value was taken, so a refused keyboard assignment does not by itself
      // mark the keyboard as changed.
      if (!refusal) change.keyboardChanged = true;
    } else if (name.starts_with("reader.")) {
      if (!model.magneticReader) {
        refusal = Refusal{std::string(name) + ": the " + std::string(model.name) + " has no magnetic stripe reader."};
      } else {
        // 7 is the length of "reader.".
        refusal = ApplyReader(values, name, name.substr(7), value);
        if (!refusal) change.readerChanged = true;
      }
    } else {
      refusal = UnknownName(name);
    }
    if (refusal) {
      change.refusal = refusal->message;
      change.usageError = refusal->usage;
      return change;
    }
  }
  return change;
}

namespace {

// ordered_json keeps insertion order, so the statements below fix the key order of the output.
OrderedJson SettingsObject(const SettingsValues& values, const KeyboardModel& model) {
  const KeyboardSettings& keyboard = values.keyboard;
  OrderedJson keyboardObject = OrderedJson::object();
  // Check boxes come first in dialog order, then the delay, then rs232 for group A models only.
  for (const KeyboardFlag& flag : kKeyboardFlags) keyboardObject[std::string(flag.name)] = keyboard.*flag.member;
  keyboardObject[std::string(kDelayName)] = keyboard.interCharacterDelay;
  if (GroupOfModel(model.code) == KeyboardGroup::A) {
    OrderedJson rs232 = OrderedJson::object();
    rs232["use_port"] = keyboard.usePort;
    rs232["baud"] = Text(Entry(kBaudTexts, keyboard.baudIndex));
    rs232["parity"] = Text(Entry(kParityTexts, keyboard.parityIndex));
    rs232["bits"] = Text(Entry(kBitsTexts, keyboard.bitsIndex));
    keyboardObject["rs232"] = std::move(rs232);
  }
  OrderedJson settings = OrderedJson::object();
  settings["model"] = Text(model.name);
  settings["keyboard"] = std::move(keyboardObject);

  if (model.magneticReader) {
    const ReaderSettings& reader = values.reader;
    OrderedJson tracks = OrderedJson::array();
    for (std::size_t t = 0; t < kTrackCount; ++t) {
      const TrackSettings& track = reader.tracks[t];
      OrderedJson trackObject = OrderedJson::object();
      for (const TrackFlag& flag : kTrackFlags) trackObject[std::string(flag.name)] = track.*flag.member;
      for (const TrackText& text : kTrackTexts) {
        // Texts are looked up through the field table, as in ApplyReader, so every output path
        // reads the same member.
        trackObject[std::string(text.name)] = Text(TextOf(reader, TextField(text.kind, static_cast<int>(t))));
      }
      tracks.push_back(std::move(trackObject));
    }
    OrderedJson readerObject = OrderedJson::object();
    readerObject["card_prefix"] = Text(reader.cardPrefix);
    readerObject["card_suffix"] = Text(reader.cardSuffix);
    // Written as the radio button's text, which is also the value error_mode takes on input.
    readerObject["error_mode"] = Text(Entry(kErrorModeTexts, reader.errorMode));
    readerObject["beep_good_read"] = reader.beepGoodRead;
    readerObject["three_beeps_error"] = reader.threeBeepsError;
    readerObject["tracks"] = std::move(tracks);
    settings["reader"] = std::move(readerObject);
  }
  return settings;
}

// Flattens objects with "." between names and arrays with the index as the name; for example
// reader.tracks[0].prefix becomes "reader.tracks.0.prefix". An empty path adds no leading dot at
// the top.
void AddLeaves(const OrderedJson& value, const std::string& path, std::vector<SettingsLeaf>& leaves) {
  if (value.is_object()) {
    for (const auto& [name, member] : value.items()) AddLeaves(member, path.empty() ? name : path + "." + name, leaves);
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i) AddLeaves(value[i], path + "." + std::to_string(i), leaves);
  } else {
    // The leaf's JSON text keeps its type visible: true, 10, or a quoted string.
    leaves.push_back({path, value.dump()});
  }
}

}  // namespace

std::string SettingsJson(const SettingsValues& values, const KeyboardModel& model) {
  // Two-space indent and a closing newline, so the output ends cleanly on a terminal or in a file.
  return SettingsObject(values, model).dump(2) + "\n";
}

std::vector<SettingsLeaf> SettingsLeaves(const SettingsValues& values, const KeyboardModel& model) {
  OrderedJson settings = SettingsObject(values, model);
  // The model's name cannot be set with --set, so it is left out of the leaves.
  settings.erase("model");
  std::vector<SettingsLeaf> leaves;
  AddLeaves(settings, "", leaves);
  return leaves;
}

std::string SettingsLines(const SettingsValues& values, const KeyboardModel& model) {
  const KeyboardSettings& keyboard = values.keyboard;
  std::string text = "Keyboard: " + std::string(model.name) + "\n";
  // Appends one "label: value" line to text.
  auto line = [&text](std::string_view label, std::string_view value) {
    text += std::string(label) + ": " + std::string(value) + "\n";
  };
  for (const KeyboardFlag& flag : kKeyboardFlags) line(flag.label, OnOff(keyboard.*flag.member));
  line(kDelayLabel, std::to_string(keyboard.interCharacterDelay));
  if (GroupOfModel(model.code) == KeyboardGroup::A) {
    line("Use port", OnOff(keyboard.usePort));
    line("Baud rate", Entry(kBaudTexts, keyboard.baudIndex));
    line("Parity check", Entry(kParityTexts, keyboard.parityIndex));
    line("Bit number", Entry(kBitsTexts, keyboard.bitsIndex));
  }
  if (!model.magneticReader) return text;

  const ReaderSettings& reader = values.reader;
  // Texts are quoted as JSON strings, so an empty text shows as "" and control bytes show as
  // escapes.
  line("Card Data Prefix", JsonString(reader.cardPrefix));
  line("Card Data Suffix", JsonString(reader.cardSuffix));
  // Each radio button gets its own line, and only the selected one reads on.
  for (std::size_t mode = 0; mode < kErrorModeTexts.size(); ++mode) {
    line(kErrorModeTexts[mode], OnOff(reader.errorMode == static_cast<int>(mode)));
  }
  line("Enable beep at good read", OnOff(reader.beepGoodRead));
  line("Enable 3 beepsat card read error", OnOff(reader.threeBeepsError));
  for (std::size_t t = 0; t < kTrackCount; ++t) {
    // Tracks are numbered from 1 here, as in the dialog, while JSON paths number them from 0.
    const std::string track = "Track" + std::to_string(t + 1) + " ";
    const TrackSettings& properties = reader.tracks[t];
    for (const TrackFlag& flag : kTrackFlags) line(track + std::string(flag.label), OnOff(properties.*flag.member));
    for (const TrackText& field : kTrackTexts) {
      line(track + std::string(field.label),
           JsonString(TextOf(reader, TextField(field.kind, static_cast<int>(t)))));
    }
  }
  return text;
}

}  // namespace zarvo
