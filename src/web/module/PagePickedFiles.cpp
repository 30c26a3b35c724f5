/*
 * Moves a file the page picked into the page files in two steps. The size call fetches the bytes
 * into Module.zarvoPicked and reports their length; the copy call writes them into module memory
 * and clears that holder. Put's result is then reported back to the page.
 */
#include "PagePickedFiles.h"

#include <emscripten.h>

#include "BrowserSystemFiles.h"
#include "SystemFiles.h"

namespace zarvo::page {
namespace {

// The picked file's length, -1 when the page picked none under that path (a name to save under).
EM_JS(int, zarvo_page_picked_size, (const char* path), {
  const page = Module['zarvoPage'];
  const bytes = page.pickedFile ? page.pickedFile(UTF8ToString(path)) : null;
  Module['zarvoPicked'] = bytes;
  return bytes ? bytes.length : -1;
});
EM_JS(void, zarvo_page_picked_copy, (char* to), {
  HEAPU8.set(Module['zarvoPicked'], to);
  Module['zarvoPicked'] = null;
});
EM_JS(void, zarvo_page_picked_stored, (const char* path, double version), {
  const page = Module['zarvoPage'];
  if (page.pickedFileStored) page.pickedFileStored(UTF8ToString(path), version);
});

}  // namespace

void ReceivePickedFile(const std::string& path) {
  const int size = zarvo_page_picked_size(path.c_str());
  // When no file was picked, the name is one to save under, so only its folders are made.
  if (size < 0) {
    ThePageFiles().MakeFolders(files::FolderOf(path));
    return;
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (size > 0) zarvo_page_picked_copy(bytes.data());
  zarvo_page_picked_stored(path.c_str(), static_cast<double>(ThePageFiles().Put(path, bytes)));
}

}  // namespace zarvo::page
