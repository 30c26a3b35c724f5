#pragma once

#include <QPointer>
#include <QWidget>

#include "EditorDialogs.h"

namespace zarvo {

// The editor's own dialogs as modal Qt dialogs over the main window.
class QtEditorDialogs final : public EditorDialogs {
 public:
  void SetParentWindow(QWidget* parent) { parent_ = parent; }

  bool ConfirmModelChange() override;
  void ShowAbout() override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace zarvo
