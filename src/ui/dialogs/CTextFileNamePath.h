#pragma once

#include <QFileDialog>
#include <optional>
#include <string>

#include "UserInterfaceServices.h"

namespace zarvo {

// The file dialog of Import Text Data and Export Text Data. Both directions use an "open"-style dialog whose chosen
// file need not exist; only the OK button says "Import" or "Export".
class CTextFileNamePath : public QFileDialog {
  Q_OBJECT

 public:
  explicit CTextFileNamePath(const TextTemplateDialogRequest& request, QWidget* parent = nullptr);

  // 0 for import, 1 for export.
  int Flag() const { return flag_; }

  // Full path of the chosen file after the dialog was accepted.
  std::optional<std::string> ChosenPath() const;

 private:
  int flag_;
};

}  // namespace zarvo
