#pragma once

#include <QDialog>

#include "dialogs/EditorDialogs.h"

class QComboBox;
class QPushButton;

namespace zarvo {

// The question at start-up: which link the keyboard is on. The choice holds for the whole run.
class CSelectPort : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Select Communication Port";
  static constexpr const char* kLabel = "Port Name:";
  // Index of each choice in the list, as the rest of the editor counts them.
  static constexpr int kPs2Choice = PortChoiceOf(PortType::Ps2);
  static constexpr int kUsbChoice = PortChoiceOf(PortType::Usb);
  static constexpr int kListId = 1074;

  explicit CSelectPort(QWidget* parent = nullptr);

  // The chosen list index; -1 while nothing is selected.
  int Choice() const;
  void SetChoice(int index);

  QComboBox* PortList() const { return list_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

 private:
  QComboBox* list_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace zarvo
