#pragma once
// `CInputASCIICode`: a character given by its decimal code, for Enter ASCII Code.
#include <QDialog>
#include <functional>
#include <string>
#include <variant>

#include "dialogs/ValueDialogs.h"

class QLineEdit;
class QPushButton;

namespace zarvo {

class CInputASCIICode final : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = asciicode::kCaption;
  static constexpr int kEditId = asciicode::kEditId;
  static constexpr int kInitialCode = asciicode::kInitialCode;

  // `showMessage` shows a range message over the dialog; by default a message box with the editor's caption.
  explicit CInputASCIICode(QWidget* parent = nullptr, std::function<void(const QString&)> showMessage = {});

  // Valid after the dialog was accepted.
  int Code() const { return code_; }

  QLineEdit* Edit() const { return edit_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

 public slots:
  // OK: takes the code, or shows the range message and stays open.
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLineEdit* edit_;
  QPushButton* ok_;
  QPushButton* cancel_;
  std::function<void(const QString&)> showMessage_;
  int code_ = kInitialCode;
};

}  // namespace zarvo
