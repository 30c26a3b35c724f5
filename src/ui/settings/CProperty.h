#pragma once

#include <QDialog>
#include <map>

#include "KeyboardSettings.h"
#include "settings/KeyboardPropertiesForm.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace zarvo {

// "Config KB properties": the keyboard's behaviour settings, as the form (settings/KeyboardPropertiesForm.h) lays
// them out and takes them. Works on a copy of the values; Values() holds the user's choices once the dialog ends
// with OK.
class CProperty : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = kbproperties::kCaption;
  // Control ids of the dialog resource.
  static constexpr int kSendBreakCode = kbproperties::kSendBreakCode;
  static constexpr int kBeepOnKey = kbproperties::kBeepOnKey;
  static constexpr int kNoBeepWhenUndefined = kbproperties::kNoBeepWhenUndefined;
  static constexpr int kTranslateSet2 = kbproperties::kTranslateSet2;
  static constexpr int kAltNumberEntry = kbproperties::kAltNumberEntry;
  static constexpr int kTypematicScanCode = kbproperties::kTypematicScanCode;
  static constexpr int kTypematicAscii = kbproperties::kTypematicAscii;
  static constexpr int kOposJpos = kbproperties::kOposJpos;
  static constexpr int kUsePort = kbproperties::kUsePort;
  static constexpr int kBaudList = kbproperties::kBaudList;
  static constexpr int kParityList = kbproperties::kParityList;
  static constexpr int kBitsList = kbproperties::kBitsList;
  static constexpr int kPortGroup = kbproperties::kPortGroup;
  static constexpr int kBaudLabel = kbproperties::kBaudLabel;
  static constexpr int kParityLabel = kbproperties::kParityLabel;
  static constexpr int kBitsLabel = kbproperties::kBitsLabel;
  static constexpr int kDelayEdit = kbproperties::kDelayEdit;
  static constexpr int kOk = kbproperties::kOk;
  static constexpr int kCancel = kbproperties::kCancel;

  explicit CProperty(const KeyboardSettings& values, QWidget* parent = nullptr);

  const KeyboardSettings& Values() const { return values_; }
  // The control with a resource id; null for an id the dialog does not have.
  QWidget* Control(int id) const;
  QCheckBox* CheckBox(int id) const;
  QComboBox* List(int id) const;
  QSpinBox* DelaySpin() const { return delay_; }

  void accept() override;

 private:
  void Register(int id, QWidget* control);

  KeyboardSettings values_;
  std::map<int, QWidget*> controls_;
  QSpinBox* delay_ = nullptr;
};

}  // namespace zarvo
