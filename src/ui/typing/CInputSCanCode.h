#pragma once
// `CInputSCanCode`: a key word picked from a list (or typed freely), for Select Scan Code.
#include <QDialog>
#include <array>
#include <string>
#include <string_view>

class QComboBox;
class QPushButton;

namespace zarvo {

class CInputSCanCode final : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Input Scan Code";
  static constexpr int kComboId = 1081;
  static constexpr std::string_view kInitialWord = "[F6]";

  // The list in the order users know it, the empty entry included.
  static const std::array<std::string_view, 80>& Words();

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
