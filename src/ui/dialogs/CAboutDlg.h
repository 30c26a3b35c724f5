#pragma once

#include <QDialog>
#include <QIcon>

#include "dialogs/FrameTexts.h"

class QPushButton;

namespace zarvo {

// The About box of the Help menu.
class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = texts::kAboutCaption.data();
  static constexpr const char* kVersionLine = texts::kAboutVersionLine.data();

  // `programIcon` is the program's own (view/ToolbarIcons.h draws it, a layer above the dialogs).
  explicit CAboutDlg(const QIcon& programIcon, QWidget* parent = nullptr);

  QPushButton* OkButton() const { return ok_; }

 private:
  QPushButton* ok_;
};

}  // namespace zarvo
