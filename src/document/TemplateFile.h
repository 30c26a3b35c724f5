#pragma once
// Reading a template file: the first 2048 bytes and how long the file is. Only a regular file is read: a FIFO would
// wait for a writer and a device such as /dev/zero would never end, and neither is a template anyone saved.
#include <cstddef>
#include <string>
#include <string_view>

#include "KeyboardImage.h"

namespace zarvo {

struct TemplateFileRead {
  bool opened = false;    // false: `error` says why it could not be opened
  bool special = false;   // a FIFO, a device, a socket: nothing was read
  int error = 0;          // errno of a failed open or read (EISDIR for a folder)
  std::size_t count = 0;  // bytes in `image`: the first kImageSize bytes of the file, or all of a shorter one
  long long size = 0;     // the file's length
  KeyboardImage image{};
};

TemplateFileRead ReadTemplateFile(const std::string& path);

// A whole file of at most `limit` bytes (a text template), read with the same care: only a regular file, never
// waited on.
struct WholeFileRead {
  enum class Outcome { Read, CannotOpen, Folder, Special, TooLarge, CannotRead };
  Outcome outcome = Outcome::CannotOpen;
  int error = 0;  // errno of CannotOpen and CannotRead
  std::string bytes;
};
WholeFileRead ReadWholeRegularFile(const std::string& path, long long limit);

// A text template rather than an image: no zero byte (every key content of an image ends in one) and a first row
// with the comma between key name and key text.
bool LooksLikeTextTemplate(const TemplateFileRead& file);

}  // namespace zarvo
