/*
 * Copies go both to the module's own text and to the page's callback.
 */
#include "BrowserClipboard.h"

#include "PageBridge.h"

namespace zarvo {

void BrowserClipboard::SetText(const std::string& utf8) {
  text_ = utf8;
  page::Call<contract::callback::ClipboardWrite>(utf8);
}

}  // namespace zarvo
