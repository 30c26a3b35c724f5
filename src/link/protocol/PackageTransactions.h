#pragma once
// Moving one package with the keyboard's pauses and the five-attempt limit, on either link.
#include <cstdint>

#include "protocol/CKBIO.h"
#include "protocol/CUSBport.h"
#include "protocol/Clock.h"

namespace zarvo {

inline constexpr int kMaxPackageAttempts = 5;
// Pauses the keyboards need; they make the floor of a transfer's duration.
inline constexpr int kUsbReadRepeatPauseMs = 200;
inline constexpr int kUsbWritePauseMs = 250;
inline constexpr int kPs2PackagePauseMs = 100;
// On the 95 family the driver cannot be asked; an attempt only waits and fails.
inline constexpr int kWin95AttemptPauseMs = 200;
// The longest a whole transfer may take. Every package needing all its attempts with the longest pauses (a USB write
// waits twice 250 ms per attempt) takes 64 * 5 * 500 ms = 160 s; 20 s more leave room for the exchanges themselves.
// A peer that answers each message just under the socket's time-out would otherwise stretch a transfer for hours.
inline constexpr int kTransferTimeBoundMs = kPackageCount * kMaxPackageAttempts * 2 * kUsbWritePauseMs + 20000;

// Each returns false when all five attempts failed. The USB package is in/out of usb.PackageBuffer(), the PS/2
// package in/out of kbio.PackageBuffer().
bool ReadUsbPackage(CUSBport& usb, Clock& clock, std::uint8_t packageNo);
bool WriteUsbPackage(CUSBport& usb, Clock& clock, std::uint8_t packageNo);
bool ReadPs2Package(CKBIO& kbio, Clock& clock, std::uint8_t packageNo);
bool WritePs2Package(CKBIO& kbio, Clock& clock, std::uint8_t packageNo);

}  // namespace zarvo
