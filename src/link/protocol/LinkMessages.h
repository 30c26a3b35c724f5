#pragma once
// The texts the user sees from the keyboard link, byte for byte as the product has always shown them.
#include <string>
#include <string_view>

namespace zarvo {

enum class KBDriverOpenResult;

inline constexpr std::string_view kNoUsbKeyboardMessage = "There is no TQ series keyboard connected!";
inline constexpr std::string_view kCantOpenDriverMessage = "Can't open the KB driver";
inline constexpr std::string_view kWrongSystemInformationMessage =
    "Get wrong system information\nExit.Then, try again please";
inline constexpr std::string_view kWrongOsVersionMessage = "Get wrong OS version";

inline constexpr std::string_view kReadNoKeyboardMessage =
    "No Programmable Keyboard detected!\nPlease check the keyboard connection!\n\nTry to read again please!";
inline constexpr std::string_view kReadDriverUnreachableMessage =
    "Can't access programmable keyboard!\nPlease to check the driver setup!\n\nTry to read again please!";
inline constexpr std::string_view kWriteNoKeyboardMessage =
    "No Programmable Keyboard detected!\nPlease check the keyboard connection!\n\nTry to write Keyboard again please!";
inline constexpr std::string_view kWriteDriverUnreachableMessage =
    "Can't access programmable keyboard!\nPlease check the driver setup!\n\nTry to write Keyboard again please!";

// A keyboard that another transfer (another program, or another worker) holds.
inline constexpr std::string_view kKeyboardBusyMessage = "another transfer is running on this keyboard";

inline constexpr std::string_view kReadingTitle = "Reading data from keyboard";
inline constexpr std::string_view kWritingTitle = "Writing data into keyboard";
inline constexpr std::string_view kDontTouchNotice = "Please don't use mouse and/or keyboard!";

// What the user is told when the PS/2 link is opened. An empty text: the link is usable (a system without the
// driver's family opens nothing, and each transfer says so itself). Any other text ends the program; a missing
// driver is a stop, as the user has to install it before anything can work.
struct Ps2OpenMessage {
  std::string_view text;
  bool driverMissing = false;
};
Ps2OpenMessage MessageForPs2Open(KBDriverOpenResult result);

// "Data Read Error, Count=%d" and "Data Written Error, Count=%d" with the failed package's number.
std::string DataReadErrorMessage(int packageNo);
std::string DataWrittenErrorMessage(int packageNo);

// Percentage shown after package n went through: 1 after package 0, 100 after package 63.
constexpr int ProgressPercent(int packageNo) { return (packageNo + 1) * 100 / 64; }

}  // namespace zarvo
