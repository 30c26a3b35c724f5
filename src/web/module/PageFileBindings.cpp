// The page's side of its files (src/web/files): what it puts in before the document reads (a picked file, the
// default templates) and what it takes out after the document wrote (to a file handle or a download). Versions
// are numbers the page compares, well below 2^53. Their names and types are the contract's (PageContract.h).
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

#include "BrowserSystemFiles.h"
#include "EmbindContract.h"

namespace zarvo {
namespace {

double PutFile(const std::string& path, const std::string& bytes) {
  return static_cast<double>(ThePageFiles().Put(path, bytes));
}

// A Uint8Array of its own, or null when there is no file.
emscripten::val TakeFile(const std::string& path) {
  const std::optional<std::string> bytes = ThePageFiles().Take(path);
  if (!bytes) return emscripten::val::null();
  const emscripten::val view(emscripten::typed_memory_view(bytes->size(),
                                                           reinterpret_cast<const unsigned char*>(bytes->data())));
  return view.call<emscripten::val>("slice");
}

double FileVersion(const std::string& path) { return static_cast<double>(ThePageFiles().Version(path)); }

bool MakeFolders(const std::string& path) { return ThePageFiles().MakeFolders(path); }

}  // namespace
}  // namespace zarvo

EMSCRIPTEN_BINDINGS(zarvo_page_files) {
  using namespace zarvo::contract::binding;
  using zarvo::page::Bind;
  Bind<PutFile>(&zarvo::PutFile);
  Bind<TakeFile>(&zarvo::TakeFile);
  Bind<FileVersion>(&zarvo::FileVersion);
  Bind<MakeFolders>(&zarvo::MakeFolders);
}
