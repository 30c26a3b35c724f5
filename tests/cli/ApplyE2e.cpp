// zarvo-cli apply across processes against zarvo-kbsim benches, with the keyboards' real pauses: a keyboard that
// holds the template costs one read and is never written, one that differs is backed up, written and read back,
// and a keyboard that fails or is pulled out is reported without stopping the others. The benches run side by
// side, each on its own simulator, so the test takes about as long as its longest bench (about 70 s).
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <nlohmann/json.hpp>
#include <thread>
#include <string>
#include <vector>

#include "CliTestSupport.h"

namespace zarvo {
namespace {

using clitest::Exists;
using clitest::KeyAreaTemplate;
using clitest::ReadBytes;
using clitest::RunResult;
using clitest::SoundTemplate;
using clitest::WriteBytes;
using Json = nlohmann::json;

struct ApplyBench : clitest::Bench {
  // What the host asked of each keyboard so far, as zarvo-kbsim --counts keeps it.
  std::string Counts() const { return ReadBytes(folder / "counts"); }
  RunResult Apply(std::vector<std::string> args) const {
    args.insert(args.begin(), "apply");
    return clitest::RunCli(args, Options());
  }
};

// What a keyboard that held `previous` is told of the template `next`: zarvo-cli diff's own answer for the two.
Json DiffOf(const std::string& previous, const std::string& next) {
  const RunResult result = clitest::RunCli({"diff", previous, next, "--json"});
  EXPECT_EQ(result.exitCode, 1) << result.err;
  return Json::parse(result.out, nullptr, false);
}

const Json kSame = {{"same", true}, {"keys", Json::array()}, {"settings", Json::array()}, {"bytes", Json::array()}};

// One keyboard's entry of the JSON without its time, which only has to be there, and without its diff, which must
// be `changed` for a keyboard that was found to differ, the empty one for a keyboard that held the template
// already, and null for one that could not be read.
Json WithoutSeconds(Json keyboard, const Json& changed) {
  EXPECT_TRUE(keyboard["seconds"].is_number()) << keyboard;
  keyboard.erase("seconds");
  const std::string status = keyboard["status"];
  const std::string message = keyboard["message"];
  const Json expected = status == "unchanged"                             ? kSame
                        : message.starts_with("not written: Data Read")   ? Json(nullptr)
                                                                          : changed;
  EXPECT_EQ(keyboard["diff"], expected) << status << ": " << message;
  keyboard.erase("diff");
  return keyboard;
}

Json Entry(const std::string& path, const std::string& serial, const std::string& status, const std::string& message,
           const Json& backup = nullptr) {
  return {{"path", path}, {"serial_number", serial}, {"status", status}, {"message", message}, {"backup", backup}};
}

std::vector<Json> Keyboards(const Json& run, const Json& changed) {
  std::vector<Json> keyboards;
  for (const Json& keyboard : run["keyboards"]) keyboards.push_back(WithoutSeconds(keyboard, changed));
  return keyboards;
}

TEST(ApplyE2e, OnlyKeyboardsThatDifferAreWrittenAndASecondRunWritesNothing) {
  const std::string previous = KeyAreaTemplate(7);
  const std::string next = KeyAreaTemplate(13);

  // Bench A: keyboard 1 holds the template already, 2 differs, 3 cannot be read. Check, apply, apply again.
  ApplyBench a;
  WriteBytes(a.folder / "previous.tpl", previous);
  WriteBytes(a.folder / "next.tpl", next);
  // Every key of the two differs, and the bytes after the 176th key.
  const Json changed = DiffOf(a.folder / "previous.tpl", a.folder / "next.tpl");
  ASSERT_EQ(changed["keys"].size(), 175u) << changed;
  ASSERT_TRUE(a.simulator.Start({"--usb-devices", "3", "--image", a.folder / "previous.tpl", "--image-of",
                                 "1=" + a.folder / "next.tpl", "--fault-device", "3", "--fail-package", "3",
                                 "--counts", a.folder / "counts"}));
  const std::string backups = a.folder / "backups";
  auto benchA = std::async(std::launch::async, [&] {
    std::vector<RunResult> runs;
    runs.push_back(a.Apply({a.folder / "next.tpl", "--all", "--check", "--json"}));
    runs.push_back(a.Apply({a.folder / "next.tpl", "--all", "--json", "--backup", backups}));
    runs.push_back(a.Apply({a.folder / "next.tpl", "--all", "--json", "--backup", backups}));
    return runs;
  });

  // Bench B: keyboard 2 is pulled out during the first read; the next run finds only keyboard 1.
  ApplyBench b;
  WriteBytes(b.folder / "previous.tpl", previous);
  WriteBytes(b.folder / "next.tpl", next);
  ASSERT_TRUE(b.simulator.Start({"--usb-devices", "2", "--image", b.folder / "previous.tpl", "--fault-device", "2",
                                 "--unplug-after", "20", "--counts", b.folder / "counts"}));
  auto benchB = std::async(std::launch::async, [&] {
    std::vector<RunResult> runs;
    runs.push_back(b.Apply({b.folder / "next.tpl", "--all"}));
    runs.push_back(b.Apply({b.folder / "next.tpl", "--all", "--check"}));
    return runs;
  });

  // Bench C: the keyboard on the PS/2 port. Check, apply, check.
  ApplyBench c;
  WriteBytes(c.folder / "previous.tpl", previous);
  WriteBytes(c.folder / "next.tpl", next);
  ASSERT_TRUE(c.simulator.Start({"--image", c.folder / "previous.tpl", "--counts", c.folder / "counts"}));
  std::vector<RunResult> ps2;
  std::vector<std::string> ps2Counts;
  ps2.push_back(c.Apply({c.folder / "next.tpl", "--port", "ps2", "--check"}));
  ps2Counts.push_back(c.Counts());
  ps2.push_back(c.Apply({c.folder / "next.tpl", "--port", "ps2", "--json"}));
  ps2Counts.push_back(c.Counts());
  ps2.push_back(c.Apply({c.folder / "next.tpl", "--port", "ps2", "--json", "--check"}));
  ps2Counts.push_back(c.Counts());

  EXPECT_EQ(ps2[0].exitCode, 4) << ps2[0].err;
  EXPECT_EQ(ps2[0].out, "KEYBOARD  RESULT     MESSAGE\nPS/2      differs    175 keys, 39 other bytes differ\n");
  EXPECT_EQ(ps2Counts[0], "zarvo-kbsim: 64 package read attempts, 0 package write attempts, 0 completed writes\n");
  EXPECT_EQ(ps2[1].exitCode, 0) << ps2[1].err;
  Json run = Json::parse(ps2[1].out, nullptr, false);
  EXPECT_EQ(run["changed"], true);
  EXPECT_EQ(run["failed"], false);
  EXPECT_EQ(Keyboards(run, changed), (std::vector<Json>{{{"path", "PS/2"}, {"serial_number", nullptr}, {"status", "written"},
                                                {"message", "175 keys, 39 other bytes differed"}, {"backup", nullptr}}}));
  EXPECT_EQ(ReadBytes(c.simulator.SavedPath()), next);
  EXPECT_EQ(ps2Counts[1], "zarvo-kbsim: 192 package read attempts, 64 package write attempts, 1 completed writes\n");
  EXPECT_EQ(ps2[2].exitCode, 0) << ps2[2].err;
  run = Json::parse(ps2[2].out, nullptr, false);
  EXPECT_EQ(run["changed"], false);
  EXPECT_EQ(run["check"], true);
  EXPECT_EQ(Keyboards(run, changed)[0]["status"], "unchanged");
  EXPECT_EQ(ps2Counts[2], "zarvo-kbsim: 256 package read attempts, 64 package write attempts, 1 completed writes\n");

  const std::vector<RunResult> runsA = benchA.get();
  // The check: nothing written, keyboard 2 would be.
  EXPECT_EQ(runsA[0].exitCode, 1) << runsA[0].err;
  run = Json::parse(runsA[0].out, nullptr, false);
  EXPECT_EQ(run["changed"], true);
  EXPECT_EQ(run["failed"], true);
  EXPECT_EQ(run["check"], true);
  EXPECT_EQ(Keyboards(run, changed), (std::vector<Json>{
                                Entry(a.Keyboard(1), "SIM0001", "unchanged", ""),
                                Entry(a.Keyboard(2), "SIM0002", "differs", "175 keys, 39 other bytes differ"),
                                Entry(a.Keyboard(3), "SIM0003", "failed", "not written: Data Read Error, Count=3"),
                            }));
  // The run: keyboard 2 backed up, written, read back.
  EXPECT_EQ(runsA[1].exitCode, 1) << runsA[1].err;
  run = Json::parse(runsA[1].out, nullptr, false);
  EXPECT_EQ(run["changed"], true);
  EXPECT_EQ(run["failed"], true);
  EXPECT_EQ(run["check"], false);
  EXPECT_EQ(run["template"], a.folder / "next.tpl");
  EXPECT_EQ(Keyboards(run, changed),
            (std::vector<Json>{
                Entry(a.Keyboard(1), "SIM0001", "unchanged", ""),
                Entry(a.Keyboard(2), "SIM0002", "written",
                      "175 keys, 39 other bytes differed; backup in " + backups + "/SIM0002.tpl", backups + "/SIM0002.tpl"),
                Entry(a.Keyboard(3), "SIM0003", "failed", "not written: Data Read Error, Count=3"),
            }));
  EXPECT_EQ(ReadBytes(backups + "/SIM0002.tpl"), previous);
  struct stat backup{};
  ASSERT_EQ(::stat((backups + "/SIM0002.tpl").c_str(), &backup), 0);
  EXPECT_EQ(backup.st_mode & 0777, 0600u);
  // The second run: nothing to write, nothing backed up, the failing keyboard still reported.
  EXPECT_EQ(runsA[2].exitCode, 1) << runsA[2].err;
  run = Json::parse(runsA[2].out, nullptr, false);
  EXPECT_EQ(run["changed"], false);
  EXPECT_EQ(Keyboards(run, changed), (std::vector<Json>{
                                Entry(a.Keyboard(1), "SIM0001", "unchanged", ""),
                                Entry(a.Keyboard(2), "SIM0002", "unchanged", ""),
                                Entry(a.Keyboard(3), "SIM0003", "failed", "not written: Data Read Error, Count=3"),
                            }));
  EXPECT_FALSE(Exists(a.Memory(1)));
  EXPECT_EQ(ReadBytes(a.Memory(2)), next);
  EXPECT_FALSE(Exists(a.Memory(3)));
  EXPECT_FALSE(Exists(backups + "/SIM0001.tpl"));
  EXPECT_FALSE(Exists(backups + "/SIM0002+2.tpl"));
  EXPECT_FALSE(Exists(backups + "/SIM0003.tpl"));
  // Three reads of keyboards 1 and 2, one write of keyboard 2 and its read-back; keyboard 3 got five tries at
  // package 3 per run.
  EXPECT_EQ(a.Counts(),
            "zarvo-kbsim: keyboard 1 192 package read attempts, 0 package write attempts, 0 completed writes\n"
            "zarvo-kbsim: keyboard 2 256 package read attempts, 64 package write attempts, 1 completed writes\n"
            "zarvo-kbsim: keyboard 3 24 package read attempts, 0 package write attempts, 0 completed writes\n");

  const std::vector<RunResult> runsB = benchB.get();
  EXPECT_EQ(runsB[0].exitCode, 1) << runsB[0].err;
  const std::string pad(b.Keyboard(2).size() - b.Keyboard(1).size(), ' ');
  EXPECT_EQ(runsB[0].out, "KEYBOARD" + std::string(b.Keyboard(2).size() - 8, ' ') + "  RESULT     MESSAGE\n" +
                              b.Keyboard(1) + pad + "  written    175 keys, 39 other bytes differed\n" + b.Keyboard(2) +
                              "  failed     not written: Data Read Error, Count=21\n");
  EXPECT_EQ(runsB[1].exitCode, 0) << runsB[1].err;
  EXPECT_EQ(runsB[1].out, "KEYBOARD" + std::string(b.Keyboard(1).size() - 8, ' ') + "  RESULT     MESSAGE\n" +
                              b.Keyboard(1) + "  unchanged\n");
  EXPECT_EQ(ReadBytes(b.Memory(1)), next);
  EXPECT_FALSE(Exists(b.Memory(2)));
}

TEST(ApplyE2e, EachKeyboardSaysWhatItHeldUnlikeTheTemplateFromTheOneReadItNeeded) {
  ApplyBench bench;
  // The keyboard holds a sound template; the new one has "A" on key 121, delay 5 instead of 2 and 07 in byte 2023,
  // which no setting uses.
  std::string next = SoundTemplate();
  next[0] = 'A';
  next[2042] = 5;
  next[2023] = 7;
  WriteBytes(bench.folder / "previous.tpl", SoundTemplate());
  WriteBytes(bench.folder / "next.tpl", next);
  ASSERT_TRUE(bench.simulator.Start({"--image", bench.folder / "previous.tpl", "--counts", bench.folder / "counts"}));
  const auto diff = [](const Json& name) {
    return Json{{"same", false},
                {"keys", {{{"key", 121}, {"name", name}, {"old", ""}, {"new", "A"}}}},
                {"settings", {{{"path", "keyboard.inter_character_delay"}, {"old", 2}, {"new", 5}}}},
                {"bytes", {{{"offset", 2023}, {"length", 1}, {"old", "00"}, {"new", "07"}}}}};
  };

  // --model names the keys: the MV110 has no key 121.
  RunResult result = bench.Apply({bench.folder / "next.tpl", "--port", "ps2", "--check", "--json", "--model", "MV110"});
  EXPECT_EQ(result.exitCode, 4) << result.err;
  Json run = Json::parse(result.out, nullptr, false);
  ASSERT_EQ(run["keyboards"].size(), 1u) << result.out;
  EXPECT_EQ(run["keyboards"][0]["status"], "differs");
  EXPECT_EQ(run["keyboards"][0]["message"], "1 key, 1 setting, 1 other byte differ");
  EXPECT_EQ(run["keyboards"][0]["diff"], diff(nullptr));
  EXPECT_EQ(bench.Counts(), "zarvo-kbsim: 64 package read attempts, 0 package write attempts, 0 completed writes\n");

  result = bench.Apply({bench.folder / "next.tpl", "--port", "ps2", "--json"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  run = Json::parse(result.out, nullptr, false);
  ASSERT_EQ(run["keyboards"].size(), 1u) << result.out;
  EXPECT_EQ(run["keyboards"][0]["status"], "written");
  EXPECT_EQ(run["keyboards"][0]["message"], "1 key, 1 setting, 1 other byte differed");
  EXPECT_EQ(run["keyboards"][0]["diff"], diff("K24"));
  EXPECT_EQ(ReadBytes(bench.simulator.SavedPath()), next);
  // One read for the comparison, the write and its read-back: nothing read for saying what differed.
  EXPECT_EQ(bench.Counts(), "zarvo-kbsim: 192 package read attempts, 64 package write attempts, 1 completed writes\n");

  result = bench.Apply({bench.folder / "next.tpl", "--port", "ps2"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "KEYBOARD  RESULT     MESSAGE\nPS/2      unchanged\n");
}

// Waits (at most ten seconds) until the simulator's first keyboard has been asked for a package.
bool FirstPackageAsked(const ApplyBench& bench) {
  for (int i = 0; i < 1000; ++i) {
    const std::string counts = bench.Counts();
    if (!counts.empty() && counts.find(" 0 package read attempts") == std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Two runs on one keyboard from two processes interleaved their packages: one of them reported "written" with a
// backup that was a mix of both reads, and the keyboard's original image was gone. The keyboard is held for the
// whole run now: the second run is refused at once and touches nothing.
TEST(ApplyE2e, ASecondProcessIsRefusedTheKeyboardThatARunHolds) {
  ApplyBench bench;
  const std::string original = KeyAreaTemplate(7);
  WriteBytes(bench.folder / "original.tpl", original);
  WriteBytes(bench.folder / "first.tpl", KeyAreaTemplate(13));
  WriteBytes(bench.folder / "second.tpl", KeyAreaTemplate(17));
  ASSERT_TRUE(bench.simulator.Start({"--image", bench.folder / "original.tpl", "--counts", bench.folder / "counts"}));
  const std::string backups = bench.folder / "bk";
  auto first = std::async(std::launch::async, [&] {
    return bench.Apply({bench.folder / "first.tpl", "--all", "--backup", backups, "--json"});
  });
  ASSERT_TRUE(FirstPackageAsked(bench)) << bench.Counts();
  const RunResult second = bench.Apply({bench.folder / "second.tpl", "--all", "--backup", backups, "--json"});
  const std::string countsMeanwhile = bench.Counts();
  const RunResult firstRun = first.get();

  EXPECT_EQ(second.exitCode, 1) << second.err;
  Json run = Json::parse(second.out, nullptr, false);
  EXPECT_EQ(run["changed"], false);
  ASSERT_EQ(run["keyboards"].size(), 1u) << second.out;
  EXPECT_EQ(run["keyboards"][0]["status"], "failed");
  EXPECT_EQ(run["keyboards"][0]["message"], "not written: another transfer is running on this keyboard");
  EXPECT_EQ(run["keyboards"][0]["backup"], nullptr);
  EXPECT_NE(countsMeanwhile.find(", 0 package write attempts"), std::string::npos) << countsMeanwhile;

  EXPECT_EQ(firstRun.exitCode, 0) << firstRun.err;
  run = Json::parse(firstRun.out, nullptr, false);
  ASSERT_EQ(run["keyboards"].size(), 1u) << firstRun.out;
  EXPECT_EQ(run["keyboards"][0]["status"], "written");
  EXPECT_EQ(run["keyboards"][0]["backup"], backups + "/SIM0001.tpl");
  EXPECT_EQ(ReadBytes(backups + "/SIM0001.tpl"), original);
  EXPECT_EQ(ReadBytes(bench.simulator.SavedPath()), KeyAreaTemplate(13));
  EXPECT_EQ(bench.Counts(), "zarvo-kbsim: 128 package read attempts, 64 package write attempts, 1 completed writes\n");
}

// A write that failed part-way has changed the keyboard: "changed" says so, or configuration management would
// take the till for untouched.
TEST(ApplyE2e, AWriteThatFailedPartWayHasChangedTheKeyboard) {
  ApplyBench bench;
  WriteBytes(bench.folder / "original.tpl", KeyAreaTemplate(7));
  WriteBytes(bench.folder / "next.tpl", KeyAreaTemplate(13));
  ASSERT_TRUE(bench.simulator.Start({"--image", bench.folder / "original.tpl", "--no-ack", "40"}));
  const RunResult result = bench.Apply({bench.folder / "next.tpl", "--all", "--json"});
  EXPECT_EQ(result.exitCode, 1) << result.err;
  const Json run = Json::parse(result.out, nullptr, false);
  EXPECT_EQ(run["changed"], true);
  EXPECT_EQ(run["failed"], true);
  ASSERT_EQ(run["keyboards"].size(), 1u) << result.out;
  EXPECT_EQ(run["keyboards"][0]["status"], "failed");
  EXPECT_EQ(run["keyboards"][0]["message"], "Data Written Error, Count=40");
}

// A run killed during the write left a keyboard that holds a mix of both templates; the rerun took that mix for
// the keyboard's backup (SIM0001+2.tpl, which passes every check) and never named SIM0001.tpl, the real one. The
// marker beside the backup makes every later run keep SIM0001.tpl: a run stopped with Ctrl-C says so with exit
// 130, and the run that completes the write reports it and takes the marker away.
TEST(ApplyE2e, RerunsAfterAKilledOrInterruptedWriteKeepTheRealBackup) {
  ApplyBench bench;
  const std::string original = KeyAreaTemplate(7);
  const std::string next = KeyAreaTemplate(13);
  WriteBytes(bench.folder / "original.tpl", original);
  WriteBytes(bench.folder / "next.tpl", next);
  const std::string counts = bench.folder / "counts";
  ASSERT_TRUE(bench.simulator.Start({"--image", bench.folder / "original.tpl", "--counts", counts}));
  const std::string backups = bench.folder / "bk";
  const std::vector<std::string> args{"apply", bench.folder / "next.tpl", "--all", "--backup", backups, "--json"};
  // Stopped once the write is this many package attempts further than before.
  const auto stopDuringTheWrite = [&](int signal, int writesBefore) {
    clitest::Background run(bench.folder, ZARVO_CLI_PATH, args, bench.Options());
    EXPECT_TRUE(clitest::WaitFor(
        [&] { return clitest::CountOf(ReadBytes(counts), "package write attempts") >= writesBefore + 20; }, 60))
        << ReadBytes(counts);
    run.Signal(signal);
    return run.Wait();
  };

  const RunResult killed = stopDuringTheWrite(SIGKILL, 0);
  EXPECT_EQ(killed.exitCode, -1);
  EXPECT_EQ(ReadBytes(backups + "/SIM0001.tpl"), original);
  EXPECT_TRUE(Exists(backups + "/SIM0001.tpl.writing"));

  const int writesBefore = clitest::CountOf(ReadBytes(counts), "package write attempts");
  const RunResult interrupted = stopDuringTheWrite(SIGINT, writesBefore);
  EXPECT_EQ(interrupted.exitCode, 130) << interrupted.err;
  Json run = Json::parse(interrupted.out, nullptr, false);
  EXPECT_EQ(run["changed"], true);
  EXPECT_EQ(run["failed"], true);
  ASSERT_EQ(run["keyboards"].size(), 1u) << interrupted.out;
  const int packages = clitest::CountOf(ReadBytes(counts), "package write attempts") - writesBefore;
  EXPECT_EQ(run["keyboards"][0]["message"],
            "interrupted after package " + std::to_string(packages) +
                " of 64: the keyboard holds part of the new template; write it again; backup in " + backups +
                "/SIM0001.tpl");
  EXPECT_EQ(run["keyboards"][0]["backup"], backups + "/SIM0001.tpl");
  EXPECT_FALSE(Exists(backups + "/SIM0001+2.tpl"));

  const RunResult completed = bench.Apply({bench.folder / "next.tpl", "--all", "--backup", backups, "--json"});
  EXPECT_EQ(completed.exitCode, 0) << completed.err;
  run = Json::parse(completed.out, nullptr, false);
  ASSERT_EQ(run["keyboards"].size(), 1u) << completed.out;
  EXPECT_EQ(run["keyboards"][0]["status"], "written");
  EXPECT_EQ(run["keyboards"][0]["backup"], backups + "/SIM0001.tpl");
  EXPECT_FALSE(Exists(backups + "/SIM0001+2.tpl"));
  EXPECT_FALSE(Exists(backups + "/SIM0001.tpl.writing"));
  EXPECT_EQ(ReadBytes(backups + "/SIM0001.tpl"), original);
  EXPECT_EQ(ReadBytes(bench.simulator.SavedPath()), next);
}

}  // namespace
}  // namespace zarvo
