#pragma once
// `CInputSCanCode`: a key word picked from a list (or typed freely), for Select Scan Code.
#include <QDialog>
#include <array>
#include <string>
#include <string_view>

#include "dialogs/ValueDialogs.h"

class QComboBox;
class QPushButton;

namespace zarvo {

class CInputSCanCode final : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = scancode::kCaption;
  static constexpr int kComboId = scancode::kComboId;
  static constexpr std::string_view kInitialWord = scancode::kInitialWord;

  static const std::array<std::string_view, 80>& Words() { return ScanCodeWords(); }

  explicit CInputSCanCode(QWidget* parent = nullptr);

  // The combo box's text as it stands when OK is pressed; not checked against the key words.
  std::string Word() const;

  QComboBox* Combo() const { return combo_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QComboBox* combo_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace zarvo
