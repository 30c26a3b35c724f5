#pragma once

#include <QDialog>

#include "dialogs/FrameTexts.h"

class QPushButton;

namespace zarvo {

// Confirmation before a keyboard model is selected, because the selection clears the template.
class CSelectKeyboard : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = texts::kSelectKeyboardCaption.data();
  static constexpr const char* kFirstLine = texts::kSelectKeyboardFirstLine.data();
  static constexpr const char* kSecondLine = texts::kSelectKeyboardSecondLine.data();

  explicit CSelectKeyboard(QWidget* parent = nullptr);

  QPushButton* YesButton() const { return yes_; }
  QPushButton* NoButton() const { return no_; }

 private:
  QPushButton* yes_;
  QPushButton* no_;
};

}  // namespace zarvo
