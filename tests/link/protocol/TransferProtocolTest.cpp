/*
 * Checks the transfer framing: how a keyboard image splits into 32-byte packages, how a command
 * report carries a package's address, and how a package plus its check byte are spread over nine
 * HID reports each way. The write side and the read side encode nibbles differently, so the tests
 * pin each layout with worked bytes and then round-trip every byte value through both. The last
 * tests fix the byte layout of the port driver's request buffer and where a package sits in its
 * reply.
 */
#include "protocol/TransferProtocol.h"

#include <gtest/gtest.h>

#include <numeric>

namespace zarvo {
namespace {

// Builds a package that is zero except at the given index/value pairs; indexes are not
// range-checked.
Package PackageWith(std::initializer_list<std::pair<int, std::uint8_t>> bytes) {
  Package package{};
  for (auto [index, value] : bytes) package[static_cast<std::size_t>(index)] = value;
  return package;
}

// Fills every byte but byte 0, which stays 0.
HidReport ReportOf(std::uint8_t fill) {
  HidReport report;
  report.fill(fill);
  report[0] = 0;
  return report;
}

TEST(PackagesTest, PackageNIsImageBytes32nTo32nPlus31) {
  KeyboardImage image{};
  std::iota(image.begin(), image.end(), 0);  // wraps at 256, each byte still tells its offset modulo 256
  for (int n : {0, 1, 31, 63}) {
    SCOPED_TRACE(n);
    const Package package = PackageOf(image, n);
    // For n = 1 this compares package bytes 0..31 with image bytes 32..63.
    for (std::size_t i = 0; i < kPackageSize; ++i) EXPECT_EQ(package[i], image[32 * n + i]);
  }
  KeyboardImage joined{};
  // Putting each package back at its own index must rebuild the whole image, so PackageOf and
  // PutPackage agree on offsets.
  for (int n = 0; n < kPackageCount; ++n) PutPackage(joined, n, PackageOf(image, n));
  EXPECT_EQ(joined, image);
}

TEST(CommandReportTest, CarriesCommandAndLittleEndianAddress) {
  struct Case {
    std::uint8_t command;
    std::uint8_t packageNo;
    HidReport expected;
  };
  // The address is 32 times the package number, low byte first: package 8 gives 256, so 0x00 then
  // 0x01; package 63 gives 2016 = 0x07E0, so 0xE0 then 0x07.
  const Case cases[] = {
      {kUsbReadCommand, 0, {0x00, 0xE6, 0x00, 0x00, 0, 0, 0, 0, 0}},
      {kUsbWriteCommand, 1, {0x00, 0xE7, 0x20, 0x00, 0, 0, 0, 0, 0}},
      {kUsbReadCommand, 8, {0x00, 0xE6, 0x00, 0x01, 0, 0, 0, 0, 0}},
      {kUsbWriteCommand, 63, {0x00, 0xE7, 0xE0, 0x07, 0, 0, 0, 0, 0}},  // address 2016
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.packageNo));
    EXPECT_EQ(BuildCommandReport(c.command, c.packageNo), c.expected);
    const CommandReport parsed = ParseCommandReport(c.expected);
    EXPECT_EQ(parsed.command, c.command);
    EXPECT_EQ(parsed.address, 32 * c.packageNo);
  }
}

TEST(WriteReportsTest, WorkedExampleOfOneByte0x41) {
  // Bytes 1..8 of each report hold four bytes as 0xD0 plus a nibble, high nibble first. Package
  // byte 0 sits in the last pair of report 0 as D4 D1. Report 8 ends with the check byte, the XOR
  // of all 32 bytes, which here is 0x41 as well.
  const DataReports reports = EncodeWriteReports(PackageWith({{0, 0x41}}));
  EXPECT_EQ(reports[0], (HidReport{0x00, 0xD0, 0xD0, 0xD0, 0xD0, 0xD0, 0xD0, 0xD4, 0xD1}));
  for (int k = 1; k < 8; ++k) EXPECT_EQ(reports[k], ReportOf(0xD0)) << k;
  EXPECT_EQ(reports[8][7], 0xD4);  // check byte 0x41, high nibble first
  EXPECT_EQ(reports[8][8], 0xD1);
}

TEST(WriteReportsTest, ZeroPackageIsAllD0) {
  // With all bytes zero the check byte is zero too, so every nibble is 0 and every data byte is
  // 0xD0.
  for (const HidReport& report : EncodeWriteReports(Package{})) EXPECT_EQ(report, ReportOf(0xD0));
}

TEST(WriteReportsTest, ByteOrderWithinReportIsHighestFirst) {
  const DataReports reports = EncodeWriteReports(PackageWith({{4, 0x12}, {5, 0x34}, {6, 0x56}, {7, 0x78}}));
  // Report 1 carries bytes 7, 6, 5 and 4 in that order: 0x78 becomes D7 D8 in the first pair and
  // 0x12 becomes D1 D2 in the last.
  EXPECT_EQ(reports[1], (HidReport{0x00, 0xD7, 0xD8, 0xD5, 0xD6, 0xD3, 0xD4, 0xD1, 0xD2}));
  EXPECT_EQ(CheckByte(PackageWith({{4, 0x12}, {5, 0x34}, {6, 0x56}, {7, 0x78}})), 0x12 ^ 0x34 ^ 0x56 ^ 0x78);
}

TEST(ReadReportsTest, LowNibbleComesFirstAndHighBitsAreIgnored) {
  DataReports reports{};
  for (HidReport& report : reports) report = ReportOf(0xD0);
  // b0 = 0x41 in report 0 bytes 7 (low) and 8 (high); the same nibble with 0x31 and 0xD1.
  reports[0][7] = 0x31;
  // Only the low four bits of each byte count, so 0x31 and 0xD1 both give nibble 1. The low nibble
  // comes from byte 7 and the high one from byte 8, which is the reverse of the write side.
  reports[0][8] = 0xD4;
  reports[8][7] = 0xD1;
  reports[8][8] = 0x34;
  const DecodedPackage decoded = DecodeReadReports(reports);
  EXPECT_EQ(decoded.bytes[0], 0x41);
  EXPECT_EQ(decoded.bytes[32], 0x41);
  // The check byte 0x41 equals the XOR of the single non-zero byte 0x41.
  EXPECT_TRUE(decoded.checkOk);
}

TEST(ReadReportsTest, WrongCheckByteFailsEvenThoughEveryReportArrived) {
  CheckedPackage bytes{};
  bytes[3] = 0x5A;
  bytes[32] = 0x5B;  // should be 0x5A
  // The bytes are still handed back when the check fails; only checkOk reports the mismatch.
  const DecodedPackage decoded = DecodeReadReports(EncodeReadReports(bytes, 0x30));
  EXPECT_EQ(decoded.bytes, bytes);
  EXPECT_FALSE(decoded.checkOk);
}

TEST(ReadReportsTest, ReportEightUsesOnlyItsLastPair) {
  DataReports reports{};
  reports[8] = HidReport{0x00, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x00, 0x00};
  const DecodedPackage decoded = DecodeReadReports(reports);
  // The first three pairs of report 8 would fall beyond the 33 checked bytes, so their 0x0F
  // nibbles are dropped.
  EXPECT_EQ(decoded.bytes, CheckedPackage{});
  EXPECT_TRUE(decoded.checkOk);
}

TEST(FramingRoundTripTest, BothSidesAgreeOnEveryByteValue) {
  // Every value 0..255 at every position, across eight packages.
  for (int round = 0; round < 8; ++round) {
    Package package{};
    // Round r fills values 32r..32r+31, so eight rounds reach 255 without wrapping.
    for (std::size_t i = 0; i < kPackageSize; ++i) package[i] = static_cast<std::uint8_t>(round * 32 + i);
    SCOPED_TRACE(round);
    const CheckedPackage written = DecodeWriteReports(EncodeWriteReports(package));
    for (std::size_t i = 0; i < kPackageSize; ++i) ASSERT_EQ(written[i], package[i]);
    EXPECT_EQ(written[32], CheckByte(package));
    for (const HidReport& report : EncodeWriteReports(package)) EXPECT_TRUE(IsWriteDataReport(report));

    // The decoded write output, check byte included, is fed into the read encoding, so both sides
    // must place byte 32 the same way.
    const DecodedPackage read = DecodeReadReports(EncodeReadReports(written, 0xA0));
    EXPECT_EQ(read.bytes, written);
    EXPECT_TRUE(read.checkOk);
  }
}

TEST(PortRequestTest, LayoutPerCommand) {
  Package data{};
  data.fill(0x77);
  struct Case {
    const char* name;
    PortBuffer buffer;
    std::uint8_t command;
    std::uint8_t packageNo;
    bool carriesData;
  };
  // Status and end of write leave the package byte 0 even though a package number is passed.
  const Case cases[] = {
      {"read", BuildPortRequest(PortCommand::ReadPackage, 17), 1, 17, false},
      {"status", BuildPortRequest(PortCommand::Status, 17), 2, 0, false},
      {"write", BuildPortWriteRequest(63, data), 3, 63, true},
      {"end of write", BuildPortRequest(PortCommand::EndOfWrite, 9), 4, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.buffer[33], c.command);
    EXPECT_EQ(c.buffer[32], c.packageNo);
    // Bytes 0..31 carry the package only for a write; byte 32 holds the package number and byte 33
    // the command.
    for (std::size_t i = 0; i < 32; ++i) ASSERT_EQ(c.buffer[i], c.carriesData ? 0x77 : 0x00) << i;
    for (std::size_t i = 34; i < kPortBufferSize; ++i) ASSERT_EQ(c.buffer[i], 0x00) << i;
  }
}

TEST(PortRequestTest, PackageComesFromTheFirst32OutputBytes) {
  PortBuffer output{};
  // Each byte holds its index plus one, so the first and last package bytes show the package is
  // bytes 0..31.
  for (std::size_t i = 0; i < kPortBufferSize; ++i) output[i] = static_cast<std::uint8_t>(i + 1);
  const Package package = PackageFromPortReply(output);
  EXPECT_EQ(package.front(), 1);
  EXPECT_EQ(package.back(), 32);
}

}  // namespace
}  // namespace zarvo
