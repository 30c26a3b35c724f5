#include "BrowserClipboard.h"

#include <emscripten.h>

namespace zarvo {
namespace {

EM_JS(void, zarvo_page_clipboard_write, (const char* text), {
  Module['zarvoPage'].clipboardWrite(UTF8ToString(text));
});

}  // namespace

void BrowserClipboard::SetText(const std::string& utf8) {
  text_ = utf8;
  zarvo_page_clipboard_write(utf8.c_str());
}

}  // namespace zarvo
