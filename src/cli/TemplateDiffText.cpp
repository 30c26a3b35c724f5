/*
 * Builds zarvo-cli diff's plain-text report. Each difference gets a subject (key, setting or byte
 * run) and its old and new values, either escaped by DiffText or in hex, on one line. Keys come
 * first, then settings, then byte runs, in the order TemplateDifferences keeps them.
 * DifferenceCount sums the same lists into one short phrase with singular or plural verb and
 * present or past tense.
 */
#include "TemplateDiffText.h"

#include "HexBytes.h"
#include "SettingsPaths.h"
#include "TerminalSafe.h"
#include "TextTemplate.h"

namespace zarvo::cli {
namespace {

std::string Counted(std::size_t count, const std::string& singular, const std::string& plural) {
  return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

// Counts bytes, not runs: a run of 3 adjacent bytes adds 3, so the summary says "3 other bytes".
std::size_t ByteCount(const TemplateDifferences& differences) {
  std::size_t count = 0;
  for (const ByteDifference& run : differences.bytes) count += run.oldBytes.size();
  return count;
}

}  // namespace

// The export escaping comes first because TerminalSafe's \xNN would otherwise have its backslash
// doubled. The conversion to UTF-8 comes last, after the control bytes 0x80-0x9F are already \xNN.
std::string DiffText(std::string_view text) { return Latin1ToUtf8(TerminalSafe(EscapeTextTemplateField(text))); }

std::string KeySubject(const KeyDifference& key, const KeyboardModel& model) {
  // A key number the model does not list has no name, so the model's name stands in the phrase, as
  // in "key 122 (no TQ480 key)".
  const std::string name = key.name ? DiffText(*key.name) : "no " + std::string(model.name) + " key";
  return "key " + std::to_string(key.keyNumber) + " (" + name + ")";
}

std::string SettingSubject(const SettingDifference& setting) { return "setting " + setting.path; }

std::string BytesSubject(const ByteDifference& bytes) {
  // The last offset is inclusive. Offset 2045 with 3 bytes gives 2047 and "bytes 2045-2047"; a
  // single byte gives just "bytes 2045".
  const std::size_t last = bytes.offset + bytes.oldBytes.size() - 1;
  return "bytes " + std::to_string(bytes.offset) + (last == bytes.offset ? "" : "-" + std::to_string(last));
}

std::string DifferenceLines(const TemplateDifferences& differences) {
  std::string lines;
  const auto line = [&lines](const std::string& subject, const std::string& oldValue, const std::string& newValue) {
    lines += subject + ": " + oldValue + " -> " + newValue + "\n";
  };
  // This line leads the list, so a reader knows that the missing settings were not compared.
  if (differences.keysOnly) lines += "keys only: a text template holds no settings\n";
  for (const KeyDifference& key : differences.keys) {
    line(KeySubject(key, *differences.model), DiffText(key.oldText), DiffText(key.newText));
  }
  for (const SettingDifference& setting : differences.settings) {
    line(SettingSubject(setting), setting.oldValue, setting.newValue);
  }
  for (const ByteDifference& bytes : differences.bytes) {
    line(BytesSubject(bytes), HexBytes(bytes.oldBytes.data(), bytes.oldBytes.size()),
         HexBytes(bytes.newBytes.data(), bytes.newBytes.size()));
  }
  return lines;
}

std::string DifferenceCount(const TemplateDifferences& differences, Tense tense) {
  std::vector<std::string> parts;
  if (!differences.keys.empty()) parts.push_back(Counted(differences.keys.size(), "key", "keys"));
  if (!differences.settings.empty()) parts.push_back(Counted(differences.settings.size(), "setting", "settings"));
  const std::size_t bytes = ByteCount(differences);
  if (bytes > 0) parts.push_back(Counted(bytes, "other byte", "other bytes"));
  if (parts.empty()) return "";
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  // The verb is singular only for one part counting 1, as in "1 key differs"; "1 key, 1 setting
  // differ" has two parts.
  const bool one = parts.size() == 1 && text.starts_with("1 ");
  // The past tense has one form for either number.
  if (tense == Tense::Past) return text + " differed";
  return text + (one ? " differs" : " differ");
}

}  // namespace zarvo::cli
