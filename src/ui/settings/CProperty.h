#pragma once

#include <QDialog>
#include <map>

#include "KeyboardSettings.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace zarvo {

// "Config KB properties": the keyboard's behaviour settings. Works on a copy of the values; Values() holds the
// user's choices once the dialog ends with OK.
class CProperty : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Config KB properties";
  // Control ids of the dialog resource.
  static constexpr int kSendBreakCode = 1001;
  static constexpr int kBeepOnKey = 1002;
  static constexpr int kNoBeepWhenUndefined = 1003;
  static constexpr int kTranslateSet2 = 1004;
  static constexpr int kAltNumberEntry = 1006;
  static constexpr int kTypematicScanCode = 1007;
  static constexpr int kTypematicAscii = 1008;
  static constexpr int kOposJpos = 1083;
  static constexpr int kUsePort = 1012;
  static constexpr int kBaudList = 1013;
  static constexpr int kParityList = 1014;
  static constexpr int kBitsList = 1015;
  static constexpr int kPortGroup = 1090;
  static constexpr int kBaudLabel = 1091;
  static constexpr int kParityLabel = 1092;
  static constexpr int kBitsLabel = 1093;
  static constexpr int kDelayEdit = 115;
  static constexpr int kOk = 1;
  static constexpr int kCancel = 2;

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
