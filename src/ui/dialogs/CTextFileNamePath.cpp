#include "dialogs/CTextFileNamePath.h"

#include "dialogs/QtUserInterfaceServices.h"

namespace zarvo {

CTextFileNamePath::CTextFileNamePath(const TextTemplateDialogRequest& request, QWidget* parent)
    : QFileDialog(parent), flag_(static_cast<int>(request.direction)) {
  // Qt's own dialog, so the OK button text and the options are the same on every desktop.
  setOption(QFileDialog::DontUseNativeDialog, true);
  setWindowTitle(FromBytes(request.title));
  setAcceptMode(QFileDialog::AcceptOpen);
  setFileMode(QFileDialog::AnyFile);
  setNameFilter(FromBytes(request.filter));
  if (!request.startFolder.empty()) setDirectory(FromBytes(request.startFolder));
  selectFile(FromBytes(request.initialFileName));
  setLabelText(QFileDialog::Accept, FromBytes(request.okButtonText));
}

std::optional<std::string> CTextFileNamePath::ChosenPath() const {
  const QStringList files = selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return ToBytes(files.front());
}

}  // namespace zarvo
