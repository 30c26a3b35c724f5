#pragma once

#include <QDialog>

class QPushButton;

namespace zarvo {

// Confirmation before a keyboard model is selected, because the selection clears the template.
class CSelectKeyboard : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Select Keyboard";
  static constexpr const char* kFirstLine = "Are you sure to select another keyboard?";
  static constexpr const char* kSecondLine = "This will clear the active template data !!!";

  explicit CSelectKeyboard(QWidget* parent = nullptr);

  QPushButton* YesButton() const { return yes_; }
  QPushButton* NoButton() const { return no_; }

 private:
  QPushButton* yes_;
  QPushButton* no_;
};

}  // namespace zarvo
