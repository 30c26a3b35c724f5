#pragma once
// The byte layouts the keyboard firmware and the keyboard port driver expect, as pure functions.
// Both links move the image as 64 packages of 32 bytes, package n being image bytes 32n..32n+31.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "KeyboardImage.h"

namespace zarvo {

inline constexpr int kPackageCount = 64;
inline constexpr std::size_t kPackageSize = 32;
using Package = std::array<std::uint8_t, kPackageSize>;
// The 32 package bytes followed by their check byte, as the USB link moves them.
using CheckedPackage = std::array<std::uint8_t, kPackageSize + 1>;

constexpr std::uint16_t PackageAddress(std::uint8_t packageNo) { return static_cast<std::uint16_t>(32 * packageNo); }

Package PackageOf(const KeyboardImage& image, int packageNo);
void PutPackage(KeyboardImage& image, int packageNo, std::span<const std::uint8_t, kPackageSize> package);

// ---- PS/2 link: one control request to the port driver, 48 bytes in and 48 bytes out.
inline constexpr std::uint32_t kPortControlCode = 0x100;
inline constexpr std::size_t kPortBufferSize = 48;
using PortBuffer = std::array<std::uint8_t, kPortBufferSize>;
inline constexpr std::size_t kPortPackageNoOffset = 32;
inline constexpr std::size_t kPortCommandOffset = 33;
inline constexpr std::size_t kPortStatusBytes = 6;

enum class PortCommand : std::uint8_t { ReadPackage = 1, Status = 2, WritePackage = 3, EndOfWrite = 4 };

// Bytes that carry nothing for a command are zero.
PortBuffer BuildPortRequest(PortCommand command, std::uint8_t packageNo = 0);
PortBuffer BuildPortWriteRequest(std::uint8_t packageNo, std::span<const std::uint8_t, kPackageSize> package);
Package PackageFromPortReply(const PortBuffer& output);

// ---- USB link: 9-byte feature reports, byte 0 the report ID (always 0).
inline constexpr std::size_t kReportSize = 9;
using HidReport = std::array<std::uint8_t, kReportSize>;
inline constexpr int kDataReportCount = 9;
using DataReports = std::array<HidReport, kDataReportCount>;
inline constexpr std::uint8_t kUsbReadCommand = 0xE6;
inline constexpr std::uint8_t kUsbWriteCommand = 0xE7;
// The firmware rejects write data whose nibble bytes do not carry this high half.
inline constexpr std::uint8_t kWriteNibbleBase = 0xD0;

HidReport BuildCommandReport(std::uint8_t command, std::uint8_t packageNo);
std::uint8_t CheckByte(std::span<const std::uint8_t, kPackageSize> package);
// The nine reports that follow the write command; adds the check byte.
DataReports EncodeWriteReports(std::span<const std::uint8_t, kPackageSize> package);

struct DecodedPackage {
  CheckedPackage bytes{};
  bool checkOk = false;  // exclusive OR of all 33 bytes is zero
};
// Only the low four bits of each payload byte count on reading.
DecodedPackage DecodeReadReports(const DataReports& reports);

// ---- The keyboard's side of the same framing (the simulator answers with these).
struct CommandReport {
  std::uint8_t command = 0;
  std::uint16_t address = 0;
};
bool IsWriteDataReport(const HidReport& report);
CommandReport ParseCommandReport(const HidReport& report);
// `highBits` fills the ignored half of each nibble byte.
DataReports EncodeReadReports(const CheckedPackage& bytes, std::uint8_t highBits);
CheckedPackage DecodeWriteReports(const DataReports& reports);

}  // namespace zarvo
