#pragma once
// The keyboard view's side of the keyboard link: the port question at the first initial update, and the Read and
// Write commands with their progress display, messages and what they leave in the document and the view. The
// document and the view are only ever touched on the thread that runs the commands; the runner keeps the window
// painted and refusing input while the keyboard is busy.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "protocol/KeyboardLink.h"
#include "transfer/TransferProgress.h"
#include "transfer/TransferRunner.h"

namespace zarvo {

class CZarvoDoc;
class EditorDialogs;
class KeyboardView;
class UserInterfaceServices;

// How the editor comes to its port and treats it. The desktop asks at start and keeps what it found; a page cannot
// show a question before the visitor does something, cannot reach the port driver, and gets a keyboard only through
// the browser's chooser, which wants the user's latest click.
enum class PortPolicy { Desktop, Browser };

// The port question at the first initial update; otherwise at the first Read or Write, where Cancel cancels that
// command only.
constexpr bool AsksPortAtStart(PortPolicy policy) { return policy == PortPolicy::Desktop; }
// PS/2 may be chosen; otherwise it is refused with kBrowserPs2Message.
constexpr bool AllowsPs2(PortPolicy policy) { return policy == PortPolicy::Desktop; }
// Each command looks for the keyboard anew right before it transfers, so one that found none changes nothing and the
// next may find one.
constexpr bool SearchesBeforeEachTransfer(PortPolicy policy) { return policy == PortPolicy::Browser; }
// A read that fails leaves the template as it was; otherwise the model's blank image is put there.
constexpr bool KeepsTemplateOnFailedRead(PortPolicy policy) { return policy == PortPolicy::Browser; }

struct KeyboardLinkPlatform {
  LinkServices services;
  // Ends the editor at once with this exit code and without the usual clean-up: a cancelled port question, a port
  // driver that cannot be opened, a system that cannot tell its version.
  std::function<void(int exitCode)> endProgram;
  PortPolicy portPolicy = PortPolicy::Desktop;
  // Why no USB keyboard was found and what to do (ConnectionCauses.h), shown after kNoUsbKeyboardMessage; and why
  // the PS/2 port's driver cannot be reached. Empty functions, or empty texts: the message alone.
  std::function<std::string()> explainNoUsbKeyboard{};
  std::function<std::string()> explainNoPortDriver{};
  // Why a package failed, where the platform can tell more than the keyboard's answer (a device the browser saw
  // go away); empty otherwise.
  std::function<std::string()> explainPackageFailure{};
};

// The cause and fix after a message the link gave during a transfer (a keyboard held by another transfer or
// program); empty for a message that has none.
std::string CauseOfTransferMessage(std::string_view message);

// What a page says when PS/2 is chosen: a browser cannot reach the keyboard port.
inline constexpr std::string_view kBrowserPs2Message =
    "A PS/2 keyboard can't be reached from a web browser!\nPlease use the desktop program and its port driver "
    "to read or write it.";

enum class TransferDirection { Read, Write };

// What a finished Read or Write command reports to an observer (scripts' transcripts, measurements).
struct TransferReport {
  TransferDirection direction = TransferDirection::Read;
  TransferResult result;
  std::chrono::milliseconds elapsed{0};  // the whole command, from the handler's start to its end
};

// One step of the progress display as the flow shows it: opened with its title, a package through, closed.
struct TransferProgressEvent {
  enum class Kind { Open, Step, Close };
  Kind kind = Kind::Open;
  std::string title{};   // Open only
  int packagesDone = 0;  // Step: the packages through so far
  friend bool operator==(const TransferProgressEvent&, const TransferProgressEvent&) = default;
};
using ProgressObserver = std::function<void(const TransferProgressEvent& event)>;

class KeyboardTransferFlow {
 public:
  // `display` is the front end's part of the progress display (its bar), told each step after the state changed.
  KeyboardTransferFlow(KeyboardView& view, CZarvoDoc& document, UserInterfaceServices& ui, EditorDialogs& dialogs,
                       KeyboardLinkPlatform& platform, TransferRunner& runner, ProgressObserver display = {});
  KeyboardTransferFlow(const KeyboardTransferFlow&) = delete;
  KeyboardTransferFlow& operator=(const KeyboardTransferFlow&) = delete;

  // Every initial update of the view: the Windows version code, and the first time the port question.
  void OnInitialUpdate();
  void OnReadFromKB();
  void OnWriteIntoKB();

  bool PortChosen() const { return portChosen_; }
  bool TransferRunning() const { return running_; }
  int WindowsVersion() const { return windowsVersion_; }
  const KeyboardLink& Link() const { return link_; }
  const TransferProgressState& Progress() const { return progress_; }

  void SetFinishedObserver(std::function<void(const TransferReport&)> observer) { finished_ = std::move(observer); }
  void SetProgressObserver(ProgressObserver observer) { progressObserver_ = std::move(observer); }

 private:
  TransferResult RunTransfer(const TransferRunner::Transfer& transfer);
  // The port question where it is asked at the first command; false when the command goes no further.
  bool PortReady();
  // The keyboard search right before a transfer where each command looks anew; false (after the message) when none
  // is found.
  bool KeyboardFound();
  bool AssembleImage(KeyboardImage& transferImage);
  void OpenProgress(const std::string& title);
  void StepProgress();
  void CloseProgress();
  void FinishRead();
  void FinishWrite();
  void HideProgress();
  void SelectFirstKey();
  void Report(TransferDirection direction, const TransferResult& result, std::chrono::steady_clock::time_point start);
  void TellProgress(const TransferProgressEvent& event);
  void EndProgram();

  KeyboardView& view_;
  CZarvoDoc& document_;
  UserInterfaceServices& ui_;
  EditorDialogs& dialogs_;
  KeyboardLinkPlatform& platform_;
  TransferRunner& runner_;
  KeyboardLink link_;
  int windowsVersion_ = 0;
  bool portChosen_ = false;
  bool running_ = false;
  TransferProgressState progress_;
  ProgressObserver progressDisplay_;
  std::function<void(const TransferReport&)> finished_;
  ProgressObserver progressObserver_;
};

}  // namespace zarvo
