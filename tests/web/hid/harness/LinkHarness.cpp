// A page of its own for the browser's HID backend and clock: the link's Read and Write, as the editor runs them, on
// the page's one thread, with what the user would see handed to the page (harnessEvents).
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "BrowserLinkBackends.h"
#include "KeyboardImage.h"
#include "KeyboardModels.h"
#include "protocol/KeyboardLink.h"

namespace {

EM_JS(void, harness_event, (const char* kind, const char* text), {
  Module.harnessEvents.push([ UTF8ToString(kind), UTF8ToString(text) ]);
});

zarvo::TransferCallbacks Reporting() {
  zarvo::TransferCallbacks callbacks;
  callbacks.progressOpened = [](std::string_view title) { harness_event("opened", std::string(title).c_str()); };
  callbacks.packageDone = [](int packageNo) { harness_event("package", std::to_string(packageNo).c_str()); };
  callbacks.progressClosed = [] { harness_event("closed", ""); };
  callbacks.message = [](std::string_view text) { harness_event("message", std::string(text).c_str()); };
  return callbacks;
}

zarvo::BrowserLinkBackends& TheBackends() {
  static zarvo::BrowserLinkBackends backends;
  return backends;
}

// A new link each time, as the page asks the port question again after a command that found no keyboard.
// -1: no keyboard found (the caller shows the message), otherwise the TransferStatus.
template <typename Transfer>
int RunTransfer(Transfer transfer) {
  zarvo::KeyboardLink link(TheBackends().Services());
  if (!link.ChooseUsb(0)) return -1;
  return static_cast<int>(transfer(link).status);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int harness_read(std::uint8_t* image) {
  return RunTransfer([image](zarvo::KeyboardLink& link) {
    zarvo::KeyboardImage document{};
    std::copy_n(image, document.size(), document.begin());
    const zarvo::TransferResult result = link.Read(document, zarvo::kModelTQ480, Reporting());
    std::copy(document.begin(), document.end(), image);
    return result;
  });
}

EMSCRIPTEN_KEEPALIVE int harness_write(const std::uint8_t* image) {
  return RunTransfer([image](zarvo::KeyboardLink& link) {
    return link.Write(
        [image](zarvo::KeyboardImage& transferImage) {
          std::copy_n(image, transferImage.size(), transferImage.begin());
          return true;
        },
        Reporting());
  });
}

EMSCRIPTEN_KEEPALIVE int harness_image_size() { return static_cast<int>(zarvo::kImageSize); }

EMSCRIPTEN_KEEPALIVE double harness_now() {
  return static_cast<double>(TheBackends().Services().clock.Now().count());
}

EMSCRIPTEN_KEEPALIVE void harness_sleep(int milliseconds) { TheBackends().Services().clock.SleepMs(milliseconds); }

}  // extern "C"
