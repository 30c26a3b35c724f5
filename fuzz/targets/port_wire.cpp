// What comes back from the keyboard side to the link: the port driver service's replies (53 bytes each) through
// CKBIO, and the nine data reports of a USB package. Neither may make the link read outside its buffers, and a
// reply decodes to the same request outcome however it is encoded again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>

#include "protocol/CKBIO.h"
#include "protocol/OsPlatform.h"
#include "protocol/TransferProtocol.h"
#include "sockets/PortServiceWire.h"

namespace {

class ReplayedDriver final : public zarvo::PortDriver {
 public:
  std::deque<zarvo::PortReply> replies;
  bool Open() override { return true; }
  void Close() override {}
  zarvo::PortReply Control(const zarvo::PortBuffer&) override {
    if (replies.empty()) return {};
    zarvo::PortReply reply = replies.front();
    replies.pop_front();
    return reply;
  }
};

class NtPlatform final : public zarvo::OsPlatform {
 public:
  std::optional<zarvo::OsVersionRecord> WindowsVersionRecord() override { return std::nullopt; }
  std::optional<int> PlatformIdentifier() override { return zarvo::kPlatformNtFamily; }
  zarvo::EmulationAnswer IsWow64() override { return zarvo::EmulationAnswer::NotEmulated; }
};

bool SameReply(const zarvo::PortReply& a, const zarvo::PortReply& b) {
  return a.succeeded == b.succeeded && a.bytesReturned == b.bytesReturned && a.output == b.output;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReplayedDriver driver;
  for (std::size_t at = 0; at + zarvo::kPortReplyWireSize <= size; at += zarvo::kPortReplyWireSize) {
    zarvo::PortReplyWire wire{};
    std::copy_n(data + at, wire.size(), wire.begin());
    const zarvo::PortReply reply = zarvo::DecodePortReply(wire);
    if (!SameReply(zarvo::DecodePortReply(zarvo::EncodePortReply(reply)), reply)) __builtin_trap();
    driver.replies.push_back(reply);
  }
  NtPlatform platform;
  zarvo::CKBIO kbio(driver, platform);
  kbio.OpenKBDriver();
  for (std::uint8_t packageNo = 0; !driver.replies.empty(); ++packageNo) {
    switch (packageNo % 3) {
      case 0: kbio.GetKBStatus(); break;
      case 1: kbio.ReadKBBlock(packageNo % 64); break;
      default: kbio.WriteKBBlock(packageNo % 64); break;
    }
  }

  zarvo::DataReports reports{};
  for (std::size_t i = 0; i < reports.size() * zarvo::kReportSize && i < size; ++i) {
    reports[i / zarvo::kReportSize][i % zarvo::kReportSize] = data[i];
  }
  zarvo::DecodeReadReports(reports);
  zarvo::DecodeWriteReports(reports);
  for (const zarvo::HidReport& report : reports) {
    zarvo::ParseCommandReport(report);
    zarvo::IsWriteDataReport(report);
  }
  return 0;
}
