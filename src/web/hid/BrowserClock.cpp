/*
 * Gives Clock the browser's time: pauses go through emscripten_sleep, and Now reads
 * emscripten_get_now cut to whole milliseconds.
 */
#include "BrowserClock.h"

#include <emscripten.h>

namespace zarvo {

void BrowserClock::SleepMs(int milliseconds) {
  if (milliseconds > 0) emscripten_sleep(static_cast<unsigned>(milliseconds));
}

Clock::Milliseconds BrowserClock::Now() const {
  return Milliseconds(static_cast<Milliseconds::rep>(emscripten_get_now()));
}

}  // namespace zarvo
