#pragma once
// `CInputASCIICode`: a character given by its decimal code, for Enter ASCII Code.
#include <QDialog>
#include <functional>
#include <string>
#include <variant>

class QLineEdit;
class QPushButton;

namespace zarvo {

// The two range messages of the dialog framework for a byte that must lie within 1..240.
inline constexpr const char* kByteRangeMessage = "Enter an integer between 0 and 255.";
inline constexpr const char* kAsciiCodeRangeMessage = "Enter an integer between 1 and 240.";

// The code typed into the edit, or the message that refuses it: a whole number 0..255 first, then one of 1..240.
std::variant<int, std::string> ParseAsciiCode(const std::string& text);

class CInputASCIICode final : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Input ASCII Code";
  static constexpr int kEditId = 1025;
  static constexpr int kInitialCode = 32;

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
