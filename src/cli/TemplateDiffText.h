#pragma once
// zarvo-cli diff's words for template differences: one line per difference, and the short count a table row
// shows. The JSON form is TemplateDiffJson.h's.
#include <string>

#include "TemplateDiff.h"

namespace zarvo::cli {

// A key text or key name escaped as export writes it (a backslash before every backslash and comma), with its
// control characters as \xNN so that it stays on its line, and bytes 0x80 to 0xFF as their Latin-1 characters.
std::string DiffText(std::string_view text);

// What one difference is about: "key 12 (F1)", "key 122 (no TQ480 key)", "setting keyboard.beep_on_key",
// "bytes 2045-2047".
std::string KeySubject(const KeyDifference& key, const KeyboardModel& model);
std::string SettingSubject(const SettingDifference& setting);
std::string BytesSubject(const ByteDifference& bytes);

// One line per difference, "SUBJECT: OLD -> NEW"; after the line that says so when only keys were compared.
// Empty when the two are the same.
std::string DifferenceLines(const TemplateDifferences& differences);

// "2 keys, 1 setting differ", "1 key differs", "3 other bytes differed"; empty when nothing differs.
enum class Tense { Present, Past };
std::string DifferenceCount(const TemplateDifferences& differences, Tense tense);

}  // namespace zarvo::cli
