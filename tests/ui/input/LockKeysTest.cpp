// The lock-key readers: the X11 one against a real X server (Xvfb) when one can be started, and the fallback.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <cstdlib>
#include <optional>
#include <string>

#include "input/FallbackLockKeys.h"
#include "input/X11LockKeys.h"

#ifdef ZARVO_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#endif

namespace zarvo {
namespace {

// The fallback reader and a reader opened on a display number where no server is expected to run
// must both give the all-off state; Open reports that failure as nullptr.
TEST(LockKeysTest, FallbackAndUnreachableDisplayReportEveryLockOff) {
  EXPECT_EQ(FallbackLockKeys().State(), LockKeyState{});
  EXPECT_EQ(X11LockKeys::Open(":65000"), nullptr);

  // DISPLAY is saved before it is removed and written back at the end, so the test does not change
  // the environment for later tests. When DISPLAY was unset to begin with, it stays unset.
  const char* display = std::getenv("DISPLAY");
  const std::optional<std::string> saved = display ? std::optional<std::string>(display) : std::nullopt;
  unsetenv("DISPLAY");
  // With no DISPLAY the system factory cannot reach an X server, and whatever reader it builds
  // must still report every lock off.
  EXPECT_EQ(CreateSystemLockKeys()->State(), LockKeyState{});
  if (saved) setenv("DISPLAY", saved->c_str(), 1);
}

#ifdef ZARVO_HAVE_X11
// A private X server for one test; it tells its display number once it accepts connections.
class XvfbServer {
 public:
  // Returns false, and the test then skips, when Xvfb cannot be found, does not start within 5 s,
  // or stops without writing its display number. `-nolisten tcp` keeps the server to local
  // connections.
  bool Start() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) return false;
    process_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("640x480x24")});
    if (!process_.waitForStarted(5000)) return false;
    // Xvfb writes its display number to fd 1 once it accepts connections. Each wait allows up to
    // 10 s, and the loop runs until a whole line has arrived.
    while (!process_.canReadLine()) {
      if (!process_.waitForReadyRead(10000)) return false;
    }
    display_ = ":" + process_.readLine().trimmed().toStdString();
    // A line that trims to nothing gives just ":", so a length above 1 means a display number was
    // read.
    return display_.size() > 1;
  }
  // Runs whether or not Start succeeded. A running server is terminated and waited for, so no Xvfb
  // outlives the test.
  ~XvfbServer() {
    if (process_.state() != QProcess::NotRunning) {
      process_.terminate();
      process_.waitForFinished(5000);
    }
  }
  const std::string& Display() const { return display_; }

 private:
  QProcess process_;
  std::string display_;
};

TEST(LockKeysTest, X11ReaderFollowsTheServersLockedModifiers) {
  XvfbServer server;
  if (!server.Start()) GTEST_SKIP() << "no Xvfb to run an X server";
  std::unique_ptr<X11LockKeys> reader = X11LockKeys::Open(server.Display().c_str());
  ASSERT_NE(reader, nullptr);
  // A freshly started server has no lock latched, so the reader starts from all off.
  EXPECT_EQ(reader->State(), LockKeyState{});

  ::Display* display = XOpenDisplay(server.Display().c_str());
  ASSERT_NE(display, nullptr);
  // Asks the server which modifier bit Num Lock is bound to, because that bit is not fixed the way
  // LockMask is. A zero mask means Num Lock is unbound, and the steps could not be checked.
  const unsigned numLockMask = XkbKeysymToModifiers(display, XK_Num_Lock);
  ASSERT_NE(numLockMask, 0u);
  struct Step {
    unsigned locked;
    LockKeyState expected;
  };
  // Each step changes one lock from the step before and the last returns to none. As the steps
  // show, the first field is Caps Lock and the second Num Lock.
  const Step steps[] = {
      {LockMask, {true, false, false}},
      {LockMask | numLockMask, {true, true, false}},
      {numLockMask, {false, true, false}},
      {0, {false, false, false}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.locked);
    // Only the Caps and Num bits are touched. Each is set when present in step.locked and cleared
    // otherwise.
    XkbLockModifiers(display, XkbUseCoreKbd, LockMask | numLockMask, step.locked);
    // XSync flushes the request and waits until the server has handled it, so the reader's next
    // query sees the new lock state.
    XSync(display, False);
    EXPECT_EQ(reader->State(), step.expected);
  }
  XCloseDisplay(display);
}
#endif

}  // namespace
}  // namespace zarvo
