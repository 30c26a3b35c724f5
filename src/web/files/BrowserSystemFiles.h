#pragma once
// The page's backend of the document's file calls (SystemFiles.h): the files are the page's own, held in memory
// (PageFileStore); the page puts the bytes of picked files and of the default templates in and takes the saved
// ones out.
#include "PageFileStore.h"

namespace zarvo {

PageFileStore& ThePageFiles();

}  // namespace zarvo
