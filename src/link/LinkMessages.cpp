/*
 * Builds the link's read and write error texts around a package number: 7 gives "Data Read Error,
 * Count=7" or "Data Written Error, Count=7".
 */
#include "LinkMessages.h"

#include <cstdio>

namespace zarvo {

std::string DataReadErrorMessage(int packageNo) {
  char text[64];
  std::snprintf(text, sizeof text, "Data Read Error, Count=%d", packageNo);
  return text;
}

std::string DataWrittenErrorMessage(int packageNo) {
  char text[64];
  std::snprintf(text, sizeof text, "Data Written Error, Count=%d", packageNo);
  return text;
}

}  // namespace zarvo
