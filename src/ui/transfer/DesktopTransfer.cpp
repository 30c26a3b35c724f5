#include "transfer/DesktopTransfer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QProgressBar>
#include <QWidget>
#include <atomic>
#include <thread>

namespace zarvo {
namespace {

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

// The transfer on a worker thread; this thread runs its event loop (the window stays painted, input to it is
// swallowed) and gets the transfer's callbacks queued to it.
class WorkerThreadRunner final : public TransferRunner {
 public:
  explicit WorkerThreadRunner(QWidget& window) : window_(window) {}

  TransferResult Run(const Transfer& transfer, const TransferCallbacks& onFlowThread) override {
    InputBlocker blocker(window_.window());
    QObject* gui = &window_;
    TransferCallbacks onWorker;
    onWorker.progressOpened = [gui, &onFlowThread](std::string_view title) {
      QMetaObject::invokeMethod(
          gui, [&onFlowThread, text = std::string(title)] { onFlowThread.progressOpened(text); },
          Qt::QueuedConnection);
    };
    onWorker.packageDone = [gui, &onFlowThread](int package) {
      QMetaObject::invokeMethod(gui, [&onFlowThread, package] { onFlowThread.packageDone(package); },
                                Qt::QueuedConnection);
    };
    onWorker.progressClosed = [gui, &onFlowThread] {
      QMetaObject::invokeMethod(gui, [&onFlowThread] { onFlowThread.progressClosed(); }, Qt::QueuedConnection);
    };
    onWorker.message = [gui, &onFlowThread](std::string_view text) {
      QMetaObject::invokeMethod(
          gui, [&onFlowThread, message = std::string(text)] { onFlowThread.message(message); },
          Qt::BlockingQueuedConnection);
    };

    QEventLoop loop;
    std::atomic<bool> done{false};
    TransferResult result;
    std::thread worker([&] {
      result = transfer(onWorker);
      done = true;
      QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    // Runs until the worker's last queued step has been handled; an application quit meanwhile does not cut it
    // short.
    while (!done.load()) loop.exec();
    worker.join();
    // Steps the worker queued after its last check of `done` are still waiting; they belong to this transfer.
    QCoreApplication::sendPostedEvents(gui);
    return result;
  }

  void RunOnFlowThread(const std::function<void()>& work) override {
    QMetaObject::invokeMethod(&window_, [&work] { work(); }, Qt::BlockingQueuedConnection);
  }

 private:
  QWidget& window_;
};

QRect ProgressArea() {
  using namespace progress;
  // Title, bar, percentage and notice (and the notice's wipe one line lower).
  return QRect(kNoticeX, kTitleY, kPercentX + kPercentBlanks * 7 - kNoticeX, kNoticeWipeY + 16 - kTitleY);
}

}  // namespace

DesktopTransfer::DesktopTransfer(QWidget& window) : runner_(std::make_unique<WorkerThreadRunner>(window)) {}

DesktopTransfer::~DesktopTransfer() { delete bar_.data(); }

void DesktopTransfer::ShowProgress(const TransferProgressEvent& event, QWidget& keyboardView) {
  switch (event.kind) {
    case TransferProgressEvent::Kind::Open: {
      delete bar_.data();
      auto* bar = new QProgressBar(&keyboardView);
      bar->setObjectName(QString::number(progress::kBarId));
      bar->setGeometry(progress::kBarLeft, progress::kBarTop, progress::kBarRight - progress::kBarLeft,
                       progress::kBarBottom - progress::kBarTop);
      bar->setRange(progress::kBarMinimum, progress::kBarMaximum);
      bar->reset();
      bar->setTextVisible(false);
      bar->show();
      bar_ = bar;
      break;
    }
    case TransferProgressEvent::Kind::Step:
      if (bar_) bar_->setValue(std::min(bar_->value() + 1, progress::kBarMaximum));
      break;
    case TransferProgressEvent::Kind::Close:
      delete bar_.data();
      break;
  }
  keyboardView.update(ProgressArea());
}

}  // namespace zarvo
