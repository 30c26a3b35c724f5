#include "transfer/KeyboardTransferCommands.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QProgressBar>
#include <QWidget>
#include <atomic>
#include <thread>

#include "CZarvoDoc.h"
#include "KeyCodec.h"
#include "LinkMessages.h"
#include "UserInterfaceServices.h"
#include "WindowsVersion.h"
#include "dialogs/EditorDialogs.h"
#include "view/CZarvoView.h"

namespace zarvo {
namespace {

constexpr int kPs2Choice = 0;
constexpr int kUsbChoice = 1;

// Swallows the user's input to one window (menus, toolbar, view, shortcuts, the close button) while it lives.
// Other windows, such as a message box a transfer shows, keep theirs.
class InputBlocker final : public QObject {
 public:
  explicit InputBlocker(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
  ~InputBlocker() override { qApp->removeEventFilter(this); }
  InputBlocker(const InputBlocker&) = delete;
  InputBlocker& operator=(const InputBlocker&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Shortcut:
        // Shortcuts go to actions, not to widgets; only the blocked window has any.
        return true;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::ContextMenu:
        return InBlockedWindow(watched);
      case QEvent::Close:
        if (!InBlockedWindow(watched)) return false;
        // An event filtered away counts as accepted, which would let the window close.
        event->ignore();
        return true;
      default:
        return false;
    }
  }

 private:
  bool InBlockedWindow(QObject* watched) const {
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget != nullptr && window_ != nullptr && widget->window() == window_;
  }

  QPointer<QWidget> window_;
};

QRect ProgressArea() {
  using namespace progress;
  // Title, bar, percentage and notice (and the notice's wipe one line lower).
  return QRect(kNoticeX, kTitleY, kPercentX + kPercentBlanks * 7 - kNoticeX, kNoticeWipeY + 16 - kTitleY);
}

}  // namespace

KeyboardTransferCommands::KeyboardTransferCommands(CZarvoView& view, CZarvoDoc& document, UserInterfaceServices& ui,
                                                   EditorDialogs& dialogs, KeyboardLinkPlatform& platform)
    : view_(view), document_(document), ui_(ui), dialogs_(dialogs), platform_(platform), link_(platform.services) {}

KeyboardTransferCommands::~KeyboardTransferCommands() { delete bar_.data(); }

void KeyboardTransferCommands::EndProgram() {
  if (platform_.endProgram) platform_.endProgram(0);
}

void KeyboardTransferCommands::OnInitialUpdate() {
  const std::optional<int> version = GetWindowsVersion(platform_.services.platform);
  if (!version) {
    ui_.Warn(kWrongOsVersionMessage);
    EndProgram();
    return;
  }
  windowsVersion_ = *version;
  if (portChosen_) return;

  const std::optional<int> choice = dialogs_.SelectPort(kPs2Choice);
  if (!choice || (*choice != kPs2Choice && *choice != kUsbChoice)) {
    EndProgram();
    return;
  }
  if (*choice == kUsbChoice) {
    view_.SetPort(ViewState::kPortUsb, "USB");
    if (!link_.ChooseUsb(windowsVersion_)) ui_.Warn(kNoUsbKeyboardMessage);
  } else {
    view_.SetPort(ViewState::kPortPs2, "PS2");
    switch (link_.ChoosePs2()) {
      case KBDriverOpenResult::Opened:
      case KBDriverOpenResult::NoDeviceOpened:
        break;
      case KBDriverOpenResult::VersionUnreadable:
        ui_.Warn(kWrongSystemInformationMessage);
        EndProgram();
        return;
      case KBDriverOpenResult::DriverUnavailable:
        ui_.ShowMessage(kCantOpenDriverMessage, MessageIcon::Stop, kEditorCaption);
        EndProgram();
        return;
    }
  }
  portChosen_ = true;
}

void KeyboardTransferCommands::OnReadFromKB() {
  if (running_ || !portChosen_) return;
  // A read replaces the template's keys and settings, as New and Open do: unsaved work is offered for saving first,
  // and Cancel leaves everything as it was, before the keyboard is touched.
  if (!document_.SaveModified()) return;
  const auto start = std::chrono::steady_clock::now();
  // The worker reads into a copy; the document itself changes on this thread once the transfer is over.
  KeyboardImage image = document_.image;
  const std::int32_t modelCode = document_.ModelCode();
  const TransferResult result =
      RunTransfer([&](const TransferCallbacks& callbacks) { return link_.Read(image, modelCode, callbacks); });
  if (result.Completed() || result.status == TransferStatus::PackageFailed) {
    // A failed read leaves the blank image of the model, and the keys decoded from it.
    document_.image = image;
    FinishRead();
    // The keyboard's image is not in any file yet: Exit and New must offer to save it.
    if (result.Completed()) document_.SetModifiedFlag(true);
  }
  Report(TransferDirection::Read, result, start);
}

void KeyboardTransferCommands::OnWriteIntoKB() {
  if (running_ || !portChosen_) return;
  // Key texts that do not fit would reach the keyboard cut; the user decides before anything is sent.
  if (!document_.ConfirmKeyContentFits(OverfullAction::WriteIntoKeyboard)) return;
  const auto start = std::chrono::steady_clock::now();
  const TransferResult result = RunTransfer([&](const TransferCallbacks& callbacks) {
    // Assembling reads and adjusts the key texts, so it runs on this thread, at its place in the procedure.
    const ImageAssembler assemble = [this](KeyboardImage& transferImage) {
      bool assembled = false;
      QMetaObject::invokeMethod(
          &view_, [&] { assembled = AssembleImage(transferImage); }, Qt::BlockingQueuedConnection);
      return assembled;
    };
    return link_.Write(assemble, callbacks);
  });
  if (result.Completed() || result.status == TransferStatus::PackageFailed) FinishWrite();
  Report(TransferDirection::Write, result, start);
}

bool KeyboardTransferCommands::AssembleImage(KeyboardImage& transferImage) {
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

TransferResult KeyboardTransferCommands::RunTransfer(const Transfer& transfer) {
  running_ = true;
  InputBlocker blocker(view_.window());
  QObject* gui = &view_;
  TransferCallbacks onWorker;
  onWorker.progressOpened = [this, gui](std::string_view title) {
    QMetaObject::invokeMethod(gui, [this, text = std::string(title)] { OpenProgress(text); }, Qt::QueuedConnection);
  };
  onWorker.packageDone = [this, gui](int) {
    QMetaObject::invokeMethod(gui, [this] { StepProgress(); }, Qt::QueuedConnection);
  };
  onWorker.progressClosed = [this, gui] {
    QMetaObject::invokeMethod(gui, [this] { CloseProgress(); }, Qt::QueuedConnection);
  };
  // The transfer goes on only once the user has seen the message, as the keyboard's procedure expects.
  onWorker.message = [this, gui](std::string_view text) {
    QMetaObject::invokeMethod(
        gui, [this, message = std::string(text)] { ui_.Warn(message); }, Qt::BlockingQueuedConnection);
  };

  QEventLoop loop;
  std::atomic<bool> done{false};
  TransferResult result;
  std::thread worker([&] {
    result = transfer(onWorker);
    done = true;
    QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
  });
  // Runs until the worker's last queued step has been handled; an application quit meanwhile does not cut it short.
  while (!done.load()) loop.exec();
  worker.join();
  // Steps the worker queued after its last check of `done` are still waiting; they belong to this transfer.
  QCoreApplication::sendPostedEvents(gui);
  running_ = false;
  return result;
}

void KeyboardTransferCommands::OpenProgress(const std::string& title) {
  progress_.phase = TransferProgressState::Phase::Open;
  progress_.title = title;
  progress_.packagesDone = 0;
  progress_.writing = title == kWritingTitle;
  delete bar_.data();
  auto* bar = new QProgressBar(&view_);
  bar->setObjectName(QString::number(progress::kBarId));
  bar->setGeometry(progress::kBarLeft, progress::kBarTop, progress::kBarRight - progress::kBarLeft,
                   progress::kBarBottom - progress::kBarTop);
  bar->setRange(progress::kBarMinimum, progress::kBarMaximum);
  bar->reset();
  bar->setTextVisible(false);
  bar->show();
  bar_ = bar;
  view_.update(ProgressArea());
  TellProgress("open:" + title);
}

void KeyboardTransferCommands::StepProgress() {
  ++progress_.packagesDone;
  if (bar_) bar_->setValue(std::min(bar_->value() + 1, progress::kBarMaximum));
  view_.update(ProgressArea());
  TellProgress("step:" + std::to_string(progress_.packagesDone));
}

void KeyboardTransferCommands::CloseProgress() {
  progress_.phase = TransferProgressState::Phase::Closed;
  delete bar_.data();
  view_.update(ProgressArea());
  TellProgress("close");
}

void KeyboardTransferCommands::SelectFirstKey() {
  ViewState& state = view_.State();
  state.selectedPosition = 0;
  state.selectedKeyNumber = document_.KeyNumberAt(0);
  state.caret = 0;
  state.caretColumn = 0;
  state.codeDisplayCaret = 0;
  state.escPrefix = false;
  state.shiftReleased = true;
}

void KeyboardTransferCommands::FinishRead() {
  DecodeImage(document_.image, document_.keyTexts, document_.ModelCode());
  for (std::size_t key = 0; key < document_.keyTexts.size(); ++key) {
    if (EncodedKeyLength(document_.keyTexts[key]) == 0) {
      document_.blankMarks[key] = 1;  // a blank key keeps its defined mark
    } else {
      document_.blankMarks[key] = 0;
      document_.definedMarks[key] = 1;
    }
  }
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

void KeyboardTransferCommands::FinishWrite() {
  SelectFirstKey();
  progress_.phase = TransferProgressState::Phase::Hidden;
  view_.RepaintAll();
}

void KeyboardTransferCommands::Report(TransferDirection direction, const TransferResult& result,
                                      std::chrono::steady_clock::time_point start) {
  if (!finished_) return;
  TransferReport report;
  report.direction = direction;
  report.result = result;
  report.elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  finished_(report);
}

void KeyboardTransferCommands::TellProgress(std::string_view step) {
  if (progressObserver_) progressObserver_(step);
}

}  // namespace zarvo
