#pragma once

#include <QDialog>
#include <map>

#include "ReaderSettings.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace zarvo {

class UserInterfaceServices;

// "Config MR properties": how the magnetic stripe reader turns a card into keystrokes. Works on a copy of the
// values; Values() holds the user's choices once the dialog ends with OK. A text that does not fit its field is
// reported when its edit box loses the focus (through `messages`), but never stops OK: it is stored by the
// writing rule all the same.
class CMREdit : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Config MR properties";
  static constexpr int kOk = 1;
  static constexpr int kCancel = 2;
  static constexpr int kSkipTrackRadio = 1079;
  static constexpr int kNoDataRadio = 1080;
  static constexpr int kBeepGoodRead = 1069;
  static constexpr int kThreeBeeps = 1070;

  // Check box ids per track (index 0..2).
  struct TrackIds {
    int data, startSentinel, lrc, separator, endSentinel;
  };
  static constexpr TrackIds kTrackIds[kTrackCount] = {
      {1030, 1034, 1036, 1031, 1038}, {1044, 1048, 1050, 1045, 1052}, {1058, 1062, 1064, 1059, 1066}};

  CMREdit(const ReaderSettings& values, UserInterfaceServices& messages, QWidget* parent = nullptr);

  const ReaderSettings& Values() const { return values_; }
  // The control with a resource id; null for an id the dialog does not have.
  QWidget* Control(int id) const;
  QCheckBox* CheckBox(int id) const;
  QLineEdit* Edit(int id) const;

  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Register(int id, QWidget* control);
  ReaderSettings ValuesFromControls() const;
  void CheckField(int editId);

  ReaderSettings values_;
  UserInterfaceServices& messages_;
  std::map<int, QWidget*> controls_;
  int pendingCheck_ = 0;  // the box whose check waits for the focus change to finish
};


}  // namespace zarvo
