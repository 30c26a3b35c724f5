/*
 * Reads the Caps, Num and Scroll Lock states from the X server's XKB keyboard indicators. Open
 * makes a connection of its own and interns the three indicator names as atoms. State asks the
 * server for each indicator by its atom, and the destructor closes the display. A build without
 * X11 support has an Open that always returns null, so CreateSystemLockKeys then falls back to
 * FallbackLockKeys.
 */
#include "input/X11LockKeys.h"

#include "input/FallbackLockKeys.h"

#ifdef ZARVO_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

namespace zarvo {

#ifdef ZARVO_HAVE_X11
struct X11LockKeys::Connection {
  Display* display = nullptr;
  Atom caps = None;
  Atom num = None;
  Atom scroll = None;
};

namespace {
bool IndicatorOn(Display* display, Atom name) {
  // An indicator name that has no atom, or a query the server refuses, reads as off rather than as
  // an error.
  if (name == None) return false;
  Bool on = False;
  // The indicator's name, not its bit number, is what keymaps agree on.
  if (!XkbGetNamedIndicator(display, name, nullptr, &on, nullptr, nullptr)) return false;
  return on == True;
}
}  // namespace

std::unique_ptr<X11LockKeys> X11LockKeys::Open(const char* displayName) {
  int major = XkbMajorVersion;
  int minor = XkbMinorVersion;
  int error = 0;
  // A null display, from an unreachable server or a refused XKB version, makes Open return null,
  // which is the signal CreateSystemLockKeys falls back on.
  Display* display = XkbOpenDisplay(const_cast<char*>(displayName), nullptr, nullptr, &major, &minor, &error);
  if (display == nullptr) return nullptr;
  auto connection = std::make_unique<Connection>();
  connection->display = display;
  // With only_if_exists False the atom is created even if no keymap names it; such an indicator
  // then fails the query and reads as off.
  connection->caps = XInternAtom(display, "Caps Lock", False);
  connection->num = XInternAtom(display, "Num Lock", False);
  connection->scroll = XInternAtom(display, "Scroll Lock", False);
  return std::unique_ptr<X11LockKeys>(new X11LockKeys(std::move(connection)));
}

X11LockKeys::~X11LockKeys() {
  // The display belongs to this object alone, so it is closed exactly here.
  if (connection_ && connection_->display != nullptr) XCloseDisplay(connection_->display);
}

LockKeyState X11LockKeys::State() const {
  // Open is the only way to build the object, so connection_ and its display are always set here.
  Display* display = connection_->display;
  return {IndicatorOn(display, connection_->caps), IndicatorOn(display, connection_->num),
          IndicatorOn(display, connection_->scroll)};
}
#else
struct X11LockKeys::Connection {};

std::unique_ptr<X11LockKeys> X11LockKeys::Open(const char* /*displayName*/) { return nullptr; }

X11LockKeys::~X11LockKeys() = default;

LockKeyState X11LockKeys::State() const { return {}; }
#endif

X11LockKeys::X11LockKeys(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

std::unique_ptr<LockKeys> CreateSystemLockKeys() {
  // This is null when no display could be opened or X11 was not built, and then the fallback is
  // used.
  if (std::unique_ptr<X11LockKeys> x11 = X11LockKeys::Open()) return x11;
  return std::make_unique<FallbackLockKeys>();
}

}  // namespace zarvo
