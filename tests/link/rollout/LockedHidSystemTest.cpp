// The HID system shared by the workers of a bench roll-out: its system-wide calls and the closing of devices take
// turns, whatever the threads do.
#include "rollout/LockedHidSystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace zarvo {
namespace {

// Records how many threads are inside a system-wide call (or a close) at once; each call lingers a little so
// threads that are not kept apart do meet.
class CrowdedHidSystem final : public HidSystem {
 public:
  void Enter() {
    const int now = ++inside_;
    int seen = mostInside.load();
    while (now > seen && !mostInside.compare_exchange_weak(seen, now)) {
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    --inside_;
  }

  InterfaceLookup InterfaceAt(HidInterfaceClass, int index) override {
    Enter();
    return {InterfaceLookupStatus::Found, "/dev/hidraw" + std::to_string(index), 0};
  }
  std::unique_ptr<HidDevice> Open(const std::string& path) override;

  std::atomic<int> mostInside{0};
  std::atomic<int> featureReports{0};

 private:
  std::atomic<int> inside_{0};
};

class CrowdedDevice final : public HidDevice {
 public:
  explicit CrowdedDevice(CrowdedHidSystem& system) : system_(system) {}
  ~CrowdedDevice() override { system_.Enter(); }
  std::optional<std::u16string> ManufacturerString() override { return u"maker"; }
  std::optional<std::u16string> ProductString() override { return u"TQ480U"; }
  std::optional<std::u16string> SerialNumberString() override { return u"S1"; }
  std::optional<HidAttributes> Attributes() override { return HidAttributes{1, 2, 3}; }
  bool SetFeature(const HidReport&) override {
    ++system_.featureReports;
    return true;
  }
  bool GetFeature(HidReport& report) override {
    report[1] = 0xAC;
    return true;
  }
  int LastError() const override { return 77; }

 private:
  CrowdedHidSystem& system_;
};

std::unique_ptr<HidDevice> CrowdedHidSystem::Open(const std::string& path) {
  Enter();
  if (path.empty()) return nullptr;
  return std::make_unique<CrowdedDevice>(*this);
}

// Eight workers, as for a bench of eight keyboards: look up, open, talk, close, over and over.
void Crowd(HidSystem& hid) {
  std::vector<std::thread> workers;
  for (int worker = 0; worker < 8; ++worker) {
    workers.emplace_back([&hid, worker] {
      for (int round = 0; round < 25; ++round) {
        const InterfaceLookup lookup = hid.InterfaceAt(HidInterfaceClass::Hid, worker);
        std::unique_ptr<HidDevice> device = hid.Open(lookup.path);
        ASSERT_NE(device, nullptr);
        device->SetFeature(HidReport{});
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
}

TEST(LockedHidSystemTest, SystemCallsAndClosingTakeTurnsAcrossThreads) {
  CrowdedHidSystem unguarded;
  Crowd(unguarded);
  ASSERT_GT(unguarded.mostInside.load(), 1) << "the workers never met; the test would prove nothing";

  CrowdedHidSystem system;
  LockedHidSystem locked(system);
  Crowd(locked);
  EXPECT_EQ(system.mostInside.load(), 1);
  EXPECT_EQ(system.featureReports.load(), 8 * 25);
}

TEST(LockedHidSystemTest, DevicesAnswerAsTheWrappedOnes) {
  CrowdedHidSystem system;
  LockedHidSystem locked(system);
  EXPECT_EQ(locked.InterfaceAt(HidInterfaceClass::Keyboard, 4).path, "/dev/hidraw4");
  EXPECT_EQ(locked.Open(""), nullptr);
  std::unique_ptr<HidDevice> device = locked.Open("/dev/hidraw4");
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->ProductString(), u"TQ480U");
  EXPECT_EQ(device->ManufacturerString(), u"maker");
  EXPECT_EQ(device->SerialNumberString(), u"S1");
  EXPECT_EQ(device->Attributes()->productId, 2);
  HidReport report{};
  EXPECT_TRUE(device->GetFeature(report));
  EXPECT_EQ(report[1], 0xAC);
  EXPECT_EQ(device->LastError(), 77);
}

}  // namespace
}  // namespace zarvo
