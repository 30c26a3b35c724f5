#pragma once
// Images the roll-out tests can tell apart in a backup or a keyboard's memory afterwards.
#include <cstdint>
#include <string>

#include "KeyboardImage.h"

namespace zarvo::cli::testing {

// A sound template (it passes the template checks) whose first key sends "A" and the mark.
inline KeyboardImage Marked(char mark) {
  KeyboardImage image{};
  ResetImage(image, 2013);
  image[0] = 'A';
  image[1] = static_cast<std::uint8_t>(mark);
  return image;
}

inline std::string Bytes(const KeyboardImage& image) { return std::string(image.begin(), image.end()); }

}  // namespace zarvo::cli::testing
