/*
 * Maps a PS/2 open result to the text that ends the program, and formats the numbered package
 * error messages.
 */
#include "protocol/LinkMessages.h"

#include <cstdio>

#include "protocol/CKBIO.h"

namespace zarvo {

Ps2OpenMessage MessageForPs2Open(KBDriverOpenResult result) {
  switch (result) {
    case KBDriverOpenResult::Opened:
    case KBDriverOpenResult::NoDeviceOpened:
      return {};
    case KBDriverOpenResult::VersionUnreadable:
      return {kWrongSystemInformationMessage, false};
    case KBDriverOpenResult::DriverUnavailable:
      return {kCantOpenDriverMessage, true};
  }
  // Reached only for a value outside the enum, which is treated as usable.
  return {};
}

std::string DataReadErrorMessage(int packageNo) {
  char text[64];
  // 64 characters hold the text with any int, from Count=63 to Count=-2147483648.
  std::snprintf(text, sizeof text, "Data Read Error, Count=%d", packageNo);
  return text;
}

std::string DataWrittenErrorMessage(int packageNo) {
  char text[64];
  std::snprintf(text, sizeof text, "Data Written Error, Count=%d", packageNo);
  return text;
}

}  // namespace zarvo
