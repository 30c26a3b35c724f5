#pragma once

#include <QDialog>

class QPushButton;

namespace zarvo {

// The About box of the Help menu.
class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "About Zarvo";
  static constexpr const char* kVersionLine = "Keyboard Editor Version 1.1.2.1";

  explicit CAboutDlg(QWidget* parent = nullptr);

  QPushButton* OkButton() const { return ok_; }

 private:
  QPushButton* ok_;
};

}  // namespace zarvo
