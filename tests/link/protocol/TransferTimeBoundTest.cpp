// A peer that answers every message just under the socket's time-out: each exchange succeeds, so only a bound on the
// whole transfer keeps it from running for hours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KeyboardSimulator.h"
#include "SimulatedHidSystem.h"
#include "SimulatedPortDriver.h"
#include "doubles/FixedPlatform.h"
#include "doubles/VirtualClock.h"
#include "protocol/KeyboardLink.h"
#include "protocol/PackageTransactions.h"
#include "protocol/UsbIdentity.h"

namespace zarvo {
namespace {

// Each feature report first advances the virtual clock by this much, so every single exchange
// stays inside its own time-out while the transfer as a whole keeps growing.
constexpr Clock::Milliseconds kJustUnderTheTimeOut{4900};

// Wraps a simulated device. Identity and error calls pass through unchanged, and each SetFeature
// or GetFeature costs 4900 ms of virtual time before it is forwarded.
class SlowDevice final : public HidDevice {
 public:
  SlowDevice(std::unique_ptr<HidDevice> device, VirtualClock& clock) : device_(std::move(device)), clock_(clock) {}
  std::optional<std::u16string> ManufacturerString() override { return device_->ManufacturerString(); }
  std::optional<std::u16string> ProductString() override { return device_->ProductString(); }
  std::optional<HidAttributes> Attributes() override { return device_->Attributes(); }
  bool SetFeature(const HidReport& report) override {
    clock_.Advance(kJustUnderTheTimeOut);
    return device_->SetFeature(report);
  }
  bool GetFeature(HidReport& report) override {
    clock_.Advance(kJustUnderTheTimeOut);
    return device_->GetFeature(report);
  }
  int LastError() const override { return device_->LastError(); }

 private:
  std::unique_ptr<HidDevice> device_;
  VirtualClock& clock_;
};

// Lookups pass straight through. Each device that opens is wrapped in a SlowDevice, and a failed
// open still returns null.
class SlowHid final : public HidSystem {
 public:
  SlowHid(HidSystem& hid, VirtualClock& clock) : hid_(hid), clock_(clock) {}
  InterfaceLookup InterfaceAt(HidInterfaceClass interfaceClass, int index) override {
    return hid_.InterfaceAt(interfaceClass, index);
  }
  std::unique_ptr<HidDevice> Open(const std::string& path) override {
    auto device = hid_.Open(path);
    if (!device) return nullptr;
    return std::make_unique<SlowDevice>(std::move(device), clock_);
  }

 private:
  HidSystem& hid_;
  VirtualClock& clock_;
};

// Runs once reading and once writing, each time on a fresh clock and simulator, so time from one
// direction does not carry into the other.
TEST(TransferTimeBoundTest, ATransferEndsWithinItsBoundHoweverSlowlyThePeerAnswers) {
  for (const bool writing : {false, true}) {
    SCOPED_TRACE(writing ? "write" : "read");
    VirtualClock clock;
    SimulatorIdentity identity;
    identity.vendorId = kUsbVendorId;
    identity.productId = kUsbProductId;
    KeyboardSimulator keyboard(clock, identity);
    SimulatedHidSystem simulated(keyboard);
    SlowHid hid(simulated, clock);
    SimulatedPortDriver driver(keyboard);
    FixedPlatform platform;
    KeyboardLink link(LinkServices{clock, hid, driver, platform});
    // USB is used because the slow wrapper only touches HID feature reports.
    ASSERT_TRUE(link.ChooseUsb(0));
    std::vector<std::string> messages;
    TransferCallbacks callbacks;
    callbacks.message = [&messages](std::string_view text) { messages.emplace_back(text); };
    const Clock::Milliseconds started = clock.Now();
    KeyboardImage image{};
    const TransferResult result =
        writing ? link.Write([](KeyboardImage& transfer) { transfer.fill(0x11); return true; }, callbacks)
                : link.Read(image, 2013, callbacks);
    EXPECT_EQ(result.status, TransferStatus::PackageFailed);
    // A failed package strictly between 0 and kPackageCount shows the transfer got under way and
    // was cut short, not refused at the start or left to finish.
    ASSERT_GT(result.failedPackage, 0);
    EXPECT_LT(result.failedPackage, kPackageCount);
    const std::string word = writing ? "Written" : "Read";
    // Exactly one message, and its count is the package that was stopped.
    EXPECT_EQ(messages, std::vector<std::string>{"Data " + word + " Error, Count=" +
                                                 std::to_string(result.failedPackage)});
    // It stopped at the first package that began after the bound: at most one package's exchanges later.
    const auto took = clock.Now() - started;
    EXPECT_GT(took, Clock::Milliseconds(kTransferTimeBoundMs));
    // The slack of 15 exchanges of 4900 ms allows for the package in progress when the bound
    // passed.
    EXPECT_LT(took, Clock::Milliseconds(kTransferTimeBoundMs) + 15 * kJustUnderTheTimeOut);
  }
}

}  // namespace
}  // namespace zarvo
