/*
 * Pure byte layouts for both links. An image is cut into 32-byte packages by offset, and a PS/2
 * request is a 48-byte buffer holding the package, its number and the command. A USB package goes
 * as nine reports of nibble pairs, ending in an exclusive-OR check byte. Each keyboard-side
 * function inverts an editor-side one.
 */
#include "protocol/TransferProtocol.h"

#include <algorithm>

namespace zarvo {
namespace {

constexpr std::uint8_t Low(std::uint8_t value) { return value & 0x0F; }
constexpr std::uint8_t High(std::uint8_t value) { return static_cast<std::uint8_t>(value >> 4); }
// Keeps only the low halves: Join(0xD4, 0xDA) gives 0x4A.
constexpr std::uint8_t Join(std::uint8_t high, std::uint8_t low) {
  return static_cast<std::uint8_t>((Low(high) << 4) | Low(low));
}

// Report k carries bytes 4k+3, 4k+2, 4k+1, 4k in payload pairs 1-2, 3-4, 5-6, 7-8; report 8 only byte 32.
constexpr std::size_t ByteOfPair(int report, int pair) { return static_cast<std::size_t>(4 * report + 3 - pair); }
// Report 8's pairs 0-2 name bytes 35, 34 and 33, which lie past the check byte at index 32.
constexpr bool PairCarriesData(int report, int pair) { return ByteOfPair(report, pair) <= kPackageSize; }

}  // namespace

Package PackageOf(const KeyboardImage& image, int packageNo) {
  Package package{};
  // Package n starts at byte 32n, so package 3 is bytes 96 to 127.
  std::copy_n(image.begin() + packageNo * static_cast<int>(kPackageSize), kPackageSize, package.begin());
  return package;
}

void PutPackage(KeyboardImage& image, int packageNo, std::span<const std::uint8_t, kPackageSize> package) {
  std::copy(package.begin(), package.end(), image.begin() + packageNo * static_cast<int>(kPackageSize));
}

PortBuffer BuildPortRequest(PortCommand command, std::uint8_t packageNo) {
  PortBuffer input{};
  // Status and end-of-write leave byte 32, the package number, at zero.
  if (command == PortCommand::ReadPackage || command == PortCommand::WritePackage) {
    input[kPortPackageNoOffset] = packageNo;
  }
  input[kPortCommandOffset] = static_cast<std::uint8_t>(command);
  return input;
}

PortBuffer BuildPortWriteRequest(std::uint8_t packageNo, std::span<const std::uint8_t, kPackageSize> package) {
  PortBuffer input = BuildPortRequest(PortCommand::WritePackage, packageNo);
  // The package fills bytes 0-31, below the number at 32 and the command at 33.
  std::copy(package.begin(), package.end(), input.begin());
  return input;
}

Package PackageFromPortReply(const PortBuffer& output) {
  Package package{};
  std::copy_n(output.begin(), kPackageSize, package.begin());
  return package;
}

HidReport BuildCommandReport(std::uint8_t command, std::uint8_t packageNo) {
  const std::uint16_t address = PackageAddress(packageNo);
  // The address goes low byte first: package 10 is 320 = 0x0140, sent as 0x40, 0x01.
  return HidReport{0x00, command, static_cast<std::uint8_t>(address & 0xFF), static_cast<std::uint8_t>(address >> 8),
                   0x00, 0x00, 0x00, 0x00, 0x00};
}

std::uint8_t CheckByte(std::span<const std::uint8_t, kPackageSize> package) {
  // Appended to the package, it makes the exclusive OR of all 33 bytes come out zero.
  std::uint8_t check = 0;
  for (std::uint8_t byte : package) check ^= byte;
  return check;
}

DataReports EncodeWriteReports(std::span<const std::uint8_t, kPackageSize> package) {
  CheckedPackage bytes{};
  std::copy(package.begin(), package.end(), bytes.begin());
  bytes[kPackageSize] = CheckByte(package);
  DataReports reports{};
  for (int k = 0; k < kDataReportCount; ++k) {
    HidReport& report = reports[k];
    for (int pair = 0; pair < 4; ++pair) {
      // Byte 0xA5 becomes 0xDA, 0xD5. Report 8's unused pairs send zero as 0xD0 0xD0, so they
      // still pass IsWriteDataReport.
      const std::uint8_t byte = PairCarriesData(k, pair) ? bytes[ByteOfPair(k, pair)] : 0;
      // The firmware takes the high half first on writing.
      report[1 + 2 * pair] = static_cast<std::uint8_t>(kWriteNibbleBase | High(byte));
      report[2 + 2 * pair] = static_cast<std::uint8_t>(kWriteNibbleBase | Low(byte));
    }
  }
  return reports;
}

DecodedPackage DecodeReadReports(const DataReports& reports) {
  DecodedPackage decoded;
  for (int k = 0; k < kDataReportCount; ++k) {
    // Pair bytes 0x35, 0x6A decode to 0xA5, with the second byte giving the high half.
    for (int pair = 0; pair < 4; ++pair) {
      if (!PairCarriesData(k, pair)) continue;
      // On reading the firmware sends the low half first.
      decoded.bytes[ByteOfPair(k, pair)] = Join(reports[k][2 + 2 * pair], reports[k][1 + 2 * pair]);
    }
  }
  std::uint8_t all = 0;
  for (std::uint8_t byte : decoded.bytes) all ^= byte;
  decoded.checkOk = all == 0;
  return decoded;
}

bool IsWriteDataReport(const HidReport& report) {
  // Byte 0, the report ID, is not tested.
  return std::all_of(report.begin() + 1, report.end(), [](std::uint8_t b) { return (b & 0xF0) == kWriteNibbleBase; });
}

CommandReport ParseCommandReport(const HidReport& report) {
  return CommandReport{report[1], static_cast<std::uint16_t>(report[2] | (report[3] << 8))};
}

DataReports EncodeReadReports(const CheckedPackage& bytes, std::uint8_t highBits) {
  // Only its high half is used; the reader drops these halves, so any value decodes alike.
  const auto fill = static_cast<std::uint8_t>(highBits & 0xF0);
  DataReports reports{};
  for (int k = 0; k < kDataReportCount; ++k) {
    for (int pair = 0; pair < 4; ++pair) {
      const std::uint8_t byte = PairCarriesData(k, pair) ? bytes[ByteOfPair(k, pair)] : 0;
      reports[k][1 + 2 * pair] = static_cast<std::uint8_t>(fill | Low(byte));
      reports[k][2 + 2 * pair] = static_cast<std::uint8_t>(fill | High(byte));
    }
  }
  return reports;
}

CheckedPackage DecodeWriteReports(const DataReports& reports) {
  CheckedPackage bytes{};
  for (int k = 0; k < kDataReportCount; ++k) {
    for (int pair = 0; pair < 4; ++pair) {
      if (!PairCarriesData(k, pair)) continue;
      // High half first, mirroring EncodeWriteReports; the check byte comes back at index 32.
      bytes[ByteOfPair(k, pair)] = Join(reports[k][1 + 2 * pair], reports[k][2 + 2 * pair]);
    }
  }
  return bytes;
}

}  // namespace zarvo
