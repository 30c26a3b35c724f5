#pragma once

#include <optional>
#include <string>

#include "KeyboardSettings.h"
#include "PortType.h"
#include "ReaderSettings.h"

namespace zarvo {

// The port question lists "PS/2" first and "USB" second, on the desktop and on the page alike.
constexpr int PortChoiceOf(PortType port) { return port == PortType::Usb ? 1 : 0; }

// The editor's own modal dialogs that are not questions of the document: behind this interface so the commands
// that open them run headless in tests.
class EditorDialogs {
 public:
  virtual ~EditorDialogs() = default;

  // `CSelectKeyboard`: selecting a model clears the template, so the user confirms first. True unless the user
  // answers "No" or closes the dialog.
  virtual bool ConfirmModelChange() = 0;

  // `CKeyWordTable`, modal: the scan-code key words with their descriptions; changes nothing.
  virtual void ShowKeyWordTable() = 0;

  // `CAboutDlg`, modal.
  virtual void ShowAbout() = 0;

  // `CSelectPort`, asked once at start-up with `preselected` (an index of the list, PortChoiceOf) chosen: the
  // chosen index, or nullopt when the user cancels.
  virtual std::optional<int> SelectPort(int preselected) = 0;
  // The value dialogs of the Key Edit commands; nullopt when the user cancels.
  // `CDelayTime`: tenths of a second, 1..100.
  virtual std::optional<int> AskDelayTime() = 0;
  // `CShiftLevel`: level number, 1..9.
  virtual std::optional<int> AskShiftLevel() = 0;
  // `CInputASCIICode`: character code, 1..240.
  virtual std::optional<int> AskAsciiCode() = 0;
  // `CInputSCanCode`: the key word picked or typed, unchecked (possibly empty).
  virtual std::optional<std::string> AskScanCode() = 0;

  // `CProperty` and `CMREdit` over copies of the settings: true when the user ends the dialog with OK, and `values`
  // then holds the choices; on Cancel `values` is left as it was.
  virtual bool EditKeyboardProperties(KeyboardSettings& values) = 0;
  virtual bool EditReaderProperties(ReaderSettings& values) = 0;
};

}  // namespace zarvo
