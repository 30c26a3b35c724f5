#pragma once
// The simulator's memory on disk: a template file, exactly the 2048 image bytes.
#include <optional>
#include <string>
#include <string_view>

#include "KeyboardImage.h"

namespace zarvo {

// A longer file gives its first 2048 bytes, as template files are read everywhere; a shorter one is refused.
std::optional<KeyboardImage> LoadImageFile(const std::string& path, std::string& error);
// Written to a temporary file next to `path`, flushed and renamed over it, so a reader never sees half an image.
bool SaveImageFile(const std::string& path, const KeyboardImage& image, std::string& error);
// Any file the simulator keeps up to date (the memory, the counts), replaced whole the same way: the temporary file
// is created new and never through a symbolic link, so a link planted at a name beside `path` is never followed.
bool ReplaceFileWhole(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace zarvo
