#include "transfer/KeyboardTransferFlow.h"

#include <algorithm>

#include "CZarvoDoc.h"
#include "KeyCodec.h"
#include "UserInterfaceServices.h"
#include "dialogs/EditorDialogs.h"
#include "protocol/ConnectionCauses.h"
#include "protocol/LinkMessages.h"
#include "protocol/WindowsVersion.h"
#include "view/KeyboardView.h"

namespace zarvo {
namespace {

constexpr int kPs2Choice = PortChoiceOf(PortType::Ps2);
constexpr int kUsbChoice = PortChoiceOf(PortType::Usb);

std::string Explained(const std::function<std::string()>& explain) { return explain ? explain() : std::string(); }

}  // namespace

std::string CauseOfTransferMessage(std::string_view message) {
  if (message == kKeyboardBusyMessage) return ExplainCause(ConnectionCause::HeldByTransfer);
  constexpr std::string_view kHeldByProgram = "another program has this keyboard open: ";
  if (message.substr(0, kHeldByProgram.size()) == kHeldByProgram) {
    CauseFacts facts;
    facts.holder = std::string(message.substr(kHeldByProgram.size()));
    return ExplainCause(ConnectionCause::HeldByProgram, facts);
  }
  return {};
}

KeyboardTransferFlow::KeyboardTransferFlow(KeyboardView& view, CZarvoDoc& document, UserInterfaceServices& ui,
                                           EditorDialogs& dialogs, KeyboardLinkPlatform& platform,
                                           TransferRunner& runner, ProgressObserver display)
    : view_(view),
      document_(document),
      ui_(ui),
      dialogs_(dialogs),
      platform_(platform),
      runner_(runner),
      link_(platform.services),
      progressDisplay_(std::move(display)) {}

void KeyboardTransferFlow::EndProgram() {
  if (platform_.endProgram) platform_.endProgram(0);
}

void KeyboardTransferFlow::OnInitialUpdate() {
  const std::optional<int> version = GetWindowsVersion(platform_.services.platform);
  if (!version) {
    ui_.Warn(kWrongOsVersionMessage);
    EndProgram();
    return;
  }
  windowsVersion_ = *version;
  if (portChosen_ || !AsksPortAtStart(platform_.portPolicy)) return;

  const std::optional<int> choice = dialogs_.SelectPort(kPs2Choice);
  if (!choice || (*choice != kPs2Choice && *choice != kUsbChoice)) {
    EndProgram();
    return;
  }
  if (*choice == kUsbChoice) {
    view_.SetPort(PortType::Usb, "USB");
    if (!link_.ChooseUsb(windowsVersion_)) {
      ui_.WarnWithCause(kNoUsbKeyboardMessage, Explained(platform_.explainNoUsbKeyboard));
    }
  } else {
    view_.SetPort(PortType::Ps2, "PS2");
    const Ps2OpenMessage opened = MessageForPs2Open(link_.ChoosePs2());
    if (!opened.text.empty()) {
      if (opened.driverMissing) {
        ui_.ShowMessageWithCause(opened.text, Explained(platform_.explainNoPortDriver), MessageIcon::Stop,
                                 kEditorCaption);
      } else {
        ui_.Warn(opened.text);
      }
      EndProgram();
      return;
    }
  }
  portChosen_ = true;
}

bool KeyboardTransferFlow::PortReady() {
  if (portChosen_ || AsksPortAtStart(platform_.portPolicy)) return portChosen_;
  const std::optional<int> choice = dialogs_.SelectPort(kUsbChoice);
  if (!choice) return false;
  if (*choice == kPs2Choice && !AllowsPs2(platform_.portPolicy)) {
    ui_.Warn(kBrowserPs2Message);
    return false;
  }
  if (*choice != kUsbChoice) return false;
  view_.SetPort(PortType::Usb, "USB");
  portChosen_ = true;
  return true;
}

bool KeyboardTransferFlow::KeyboardFound() {
  if (!SearchesBeforeEachTransfer(platform_.portPolicy)) return true;
  // Last before the transfer: in a browser the search may show the chooser, which wants the user's latest click.
  if (link_.ChooseUsb(windowsVersion_)) return true;
  ui_.WarnWithCause(kNoUsbKeyboardMessage, Explained(platform_.explainNoUsbKeyboard));
  return false;
}

void KeyboardTransferFlow::OnReadFromKB() {
  if (running_ || !PortReady()) return;
  // A read replaces the template's keys and settings, as New and Open do: unsaved work is offered for saving first,
  // and Cancel leaves everything as it was, before the keyboard is touched.
  if (!document_.SaveModified()) return;
  if (!KeyboardFound()) return;
  const auto start = std::chrono::steady_clock::now();
  // The worker reads into a copy; the document itself changes on this thread once the transfer is over.
  KeyboardImage image = document_.image;
  const std::int32_t modelCode = document_.ModelCode();
  const TransferResult result =
      RunTransfer([&](const TransferCallbacks& callbacks) { return link_.Read(image, modelCode, callbacks); });
  const bool failedReadShown =
      result.status == TransferStatus::PackageFailed && !KeepsTemplateOnFailedRead(platform_.portPolicy);
  if (result.Completed() || failedReadShown) {
    // On the desktop a failed read leaves the blank image of the model, and the keys decoded from it.
    document_.image = image;
    FinishRead();
    // The keyboard's image is not in any file yet: Exit and New must offer to save it.
    if (result.Completed()) document_.SetModifiedFlag(true);
  }
  HideProgress();
  Report(TransferDirection::Read, result, start);
}

void KeyboardTransferFlow::OnWriteIntoKB() {
  if (running_ || !PortReady()) return;
  // Key texts that do not fit would reach the keyboard cut; the user decides before anything is sent.
  if (!document_.ConfirmKeyContentFits(OverfullAction::WriteIntoKeyboard)) return;
  if (!KeyboardFound()) return;
  const auto start = std::chrono::steady_clock::now();
  const TransferResult result = RunTransfer([&](const TransferCallbacks& callbacks) {
    // Assembling reads and adjusts the key texts, so it runs on this thread, at its place in the procedure.
    const ImageAssembler assemble = [this](KeyboardImage& transferImage) {
      bool assembled = false;
      runner_.RunOnFlowThread([&] { assembled = AssembleImage(transferImage); });
      return assembled;
    };
    return link_.Write(assemble, callbacks);
  });
  if (result.Completed() || result.status == TransferStatus::PackageFailed) FinishWrite();
  HideProgress();
  Report(TransferDirection::Write, result, start);
}

bool KeyboardTransferFlow::AssembleImage(KeyboardImage& transferImage) {
  const ViewState& state = view_.State();
  const int keyNumber = state.selectedKeyNumber;
  if (keyNumber >= 1 && keyNumber <= kKeyNumberCount &&
      !IsValidKeyText(document_.keyTexts[static_cast<std::size_t>(keyNumber - 1)])) {
    return false;
  }
  BuildImage(document_.keyTexts, document_.image, document_.ModelCode());
  transferImage = document_.image;
  return true;
}

TransferResult KeyboardTransferFlow::RunTransfer(const TransferRunner::Transfer& transfer) {
  running_ = true;
  TransferCallbacks onFlowThread;
  onFlowThread.progressOpened = [this](std::string_view title) { OpenProgress(std::string(title)); };
  onFlowThread.packageDone = [this](int) { StepProgress(); };
  onFlowThread.progressClosed = [this] { CloseProgress(); };
  onFlowThread.message = [this](std::string_view text) {
    std::string cause = text == kNoUsbKeyboardMessage ? Explained(platform_.explainNoUsbKeyboard)
                                                      : CauseOfTransferMessage(text);
    if (text.rfind("Data Read Error", 0) == 0 || text.rfind("Data Written Error", 0) == 0) {
      cause = Explained(platform_.explainPackageFailure);
    }
    ui_.WarnWithCause(std::string(text), cause);
  };
  const TransferResult result = runner_.Run(transfer, onFlowThread);
  running_ = false;
  return result;
}

void KeyboardTransferFlow::OpenProgress(const std::string& title) {
  progress_.phase = TransferProgressState::Phase::Open;
  progress_.title = title;
  progress_.packagesDone = 0;
  progress_.writing = title == kWritingTitle;
  TellProgress({TransferProgressEvent::Kind::Open, title, 0});
}

void KeyboardTransferFlow::StepProgress() {
  ++progress_.packagesDone;
  TellProgress({TransferProgressEvent::Kind::Step, {}, progress_.packagesDone});
}

void KeyboardTransferFlow::CloseProgress() {
  progress_.phase = TransferProgressState::Phase::Closed;
  TellProgress({TransferProgressEvent::Kind::Close, {}, progress_.packagesDone});
}

void KeyboardTransferFlow::HideProgress() {
  // The closing wipe is drawn once, over the view; a transfer that leaves the view as it was (a failed read in a
  // browser) still wants it repainted, or the wipe's grey stays on every later paint.
  if (progress_.phase == TransferProgressState::Phase::Hidden) return;
  progress_.phase = TransferProgressState::Phase::Hidden;
  view_.RepaintAll();
}

void KeyboardTransferFlow::SelectFirstKey() {
  // The keys' modes stay: a read sets the first key's own, a write leaves them as the user set them.
  view_.State().SelectFirstKey(document_.KeyNumberAt(0), ViewState::CodeDisplayCaret::Home);
}

void KeyboardTransferFlow::FinishRead() {
  document_.DecodeImageIntoKeys();
  SelectFirstKey();
  ViewState& state = view_.State();
  const int first = state.selectedKeyNumber;
  if (first >= 1 && first <= kKeyNumberCount) {
    state.keyModes[static_cast<std::size_t>(first - 1)] =
        IsAsciiKeyText(document_.keyTexts[static_cast<std::size_t>(first - 1)]) ? ViewState::kAsciiMode
                                                                                 : ViewState::kScanCodeMode;
  }
  progress_.phase = TransferProgressState::Phase::Hidden;
  view_.RepaintAll();
}

void KeyboardTransferFlow::FinishWrite() {
  SelectFirstKey();
  progress_.phase = TransferProgressState::Phase::Hidden;
  view_.RepaintAll();
}

void KeyboardTransferFlow::Report(TransferDirection direction, const TransferResult& result,
                                      std::chrono::steady_clock::time_point start) {
  if (!finished_) return;
  TransferReport report;
  report.direction = direction;
  report.result = result;
  report.elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  finished_(report);
}

void KeyboardTransferFlow::TellProgress(const TransferProgressEvent& event) {
  if (progressDisplay_) progressDisplay_(event);
  if (progressObserver_) progressObserver_(event);
}

}  // namespace zarvo
