#pragma once
// The simulator's memory on disk: a template file, exactly the 2048 image bytes.
#include <optional>
#include <string>

#include "KeyboardImage.h"

namespace zarvo {

// A longer file gives its first 2048 bytes, as template files are read everywhere; a shorter one is refused.
std::optional<KeyboardImage> LoadImageFile(const std::string& path, std::string& error);
// Written to a temporary file next to `path`, flushed and renamed over it, so a reader never sees half an image.
bool SaveImageFile(const std::string& path, const KeyboardImage& image, std::string& error);

}  // namespace zarvo
