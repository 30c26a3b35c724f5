#pragma once
// Start-up checks for scripts: with ZARVO_SCREENSHOT=<file> the editor saves a picture of its main window once the
// keyboard view has been painted the first time and ends; with ZARVO_STARTUP_REPORT=1 it prints the time from
// program start to that first paint, its resident memory and the window caption, and ends. Without either it does
// nothing.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "app/CMainFrame.h"
#include "view/CZarvoView.h"

namespace zarvo {

// Resident memory of this process in kB, from the kernel's status file; 0 where there is none.
inline long ResidentKilobytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  }
  return 0;
}

class StartupProbe final : public QObject {
 public:
  StartupProbe(CMainFrame& frame, const QElapsedTimer& sinceStart)
      : frame_(frame), sinceStart_(sinceStart) {
    const char* screenshot = std::getenv("ZARVO_SCREENSHOT");
    const char* report = std::getenv("ZARVO_STARTUP_REPORT");
    screenshotPath_ = screenshot != nullptr ? QString::fromLocal8Bit(screenshot) : QString();
    report_ = report != nullptr && report[0] != '\0' && report[0] != '0';
    if (report_ || !screenshotPath_.isEmpty()) frame_.ViewWidget().installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !done_) {
      done_ = true;
      const qint64 elapsed = sinceStart_.elapsed();
      // Runs once the paint that is starting now has finished.
      QTimer::singleShot(0, this, [this, elapsed] { Finish(elapsed); });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void Finish(qint64 firstPaintMs) {
    if (report_) {
      std::printf("first paint after %lld ms, resident memory %.1f MB\n", static_cast<long long>(firstPaintMs),
                  static_cast<double>(ResidentKilobytes()) / 1024.0);
      // The caption as the window shows it, not the title text handed to Qt.
      const QString caption = frame_.windowHandle() != nullptr ? frame_.windowHandle()->title() : frame_.windowTitle();
      std::printf("caption: %s\n", caption.toUtf8().constData());
    }
    int exitCode = 0;
    if (!screenshotPath_.isEmpty()) {
      if (frame_.grab().save(screenshotPath_)) {
        std::printf("Screenshot of the main window saved to %s\n", qPrintable(screenshotPath_));
      } else {
        std::fprintf(stderr, "Could not save the screenshot to %s\n", qPrintable(screenshotPath_));
        exitCode = 1;
      }
    }
    std::fflush(stdout);
    // The template is left as it is: no save prompt on this scripted end.
    QCoreApplication::exit(exitCode);
  }

  CMainFrame& frame_;
  const QElapsedTimer& sinceStart_;
  QString screenshotPath_;
  bool report_ = false;
  bool done_ = false;
};

}  // namespace zarvo
