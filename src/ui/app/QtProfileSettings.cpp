/*
 * Reads and writes the keyboard model code as one integer entry in the profile section, opening a
 * fresh QSettings object on every call: on the INI file given at construction when there is one,
 * otherwise on the native store named by organisation and application. A read falls back to
 * kDefaultModelCode when the entry is missing or not a number. A write reports success from the
 * settings status after an explicit sync.
 */
#include "app/QtProfileSettings.h"

#include <QSettings>
#include <QString>
#include <memory>

namespace zarvo {
namespace {

// The length is passed explicitly, so the view need not end in a null character.
QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString ModelCodeKey() {
  // QSettings reads the part before the slash as a group, which in INI format is the section
  // header.
  return ToQString(kProfileSection) + QLatin1Char('/') + ToQString(kProfileModelCodeEntry);
}

std::unique_ptr<QSettings> OpenSettings(const std::optional<std::string>& iniFilePath) {
  if (iniFilePath) return std::make_unique<QSettings>(QString::fromStdString(*iniFilePath), QSettings::IniFormat);
  return std::make_unique<QSettings>(ToQString(kProfileOrganization), ToQString(kProfileApplication));
}

}  // namespace

QtProfileSettings::QtProfileSettings() = default;

QtProfileSettings::QtProfileSettings(std::string iniFilePath) : iniFilePath_(std::move(iniFilePath)) {}

std::int32_t QtProfileSettings::ReadModelCode() {
  const auto settings = OpenSettings(iniFilePath_);
  bool isNumber = false;
  // toInt clears isNumber both for a missing entry and for text such as "abc", so either case
  // yields the default rather than 0.
  const int code = settings->value(ModelCodeKey()).toInt(&isNumber);
  return isNumber ? static_cast<std::int32_t>(code) : kDefaultModelCode;
}

bool QtProfileSettings::WriteModelCode(std::int32_t modelCode) {
  const auto settings = OpenSettings(iniFilePath_);
  settings->setValue(ModelCodeKey(), static_cast<int>(modelCode));
  // Syncing now makes status() reflect this write, for example an access error on a file that
  // cannot be written.
  settings->sync();
  return settings->status() == QSettings::NoError;
}

}  // namespace zarvo
