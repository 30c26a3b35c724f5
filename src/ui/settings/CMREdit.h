#pragma once

#include <QDialog>
#include <map>

#include "ReaderSettings.h"
#include "settings/ReaderPropertiesForm.h"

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
  static constexpr const char* kCaption = mrproperties::kCaption;
  static constexpr int kOk = mrproperties::kOk;
  static constexpr int kCancel = mrproperties::kCancel;
  static constexpr int kSkipTrackRadio = mrproperties::kSkipTrackRadio;
  static constexpr int kNoDataRadio = mrproperties::kNoDataRadio;
  static constexpr int kBeepGoodRead = mrproperties::kBeepGoodRead;
  static constexpr int kThreeBeeps = mrproperties::kThreeBeeps;
  using TrackIds = mrproperties::TrackIds;
  static constexpr const TrackIds (&kTrackIds)[kTrackCount] = mrproperties::kTrackIds;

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
  ReaderPropertiesForm FormFromControls() const;
  void CheckField(int editId);

  ReaderSettings values_;
  UserInterfaceServices& messages_;
  std::map<int, QWidget*> controls_;
  int pendingCheck_ = 0;  // the box whose check waits for the focus change to finish
};


}  // namespace zarvo
