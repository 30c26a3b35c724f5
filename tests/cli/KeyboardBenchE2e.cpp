// Whole roll-outs across processes: zarvo-cli writing benches of keyboards served by zarvo-kbsim --usb-devices,
// with the keyboards' real pauses. The benches run side by side, each on its own simulator, so the whole test takes
// about as long as its longest bench (a backup, a write and a read-back: about 42 s).
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "CliTestSupport.h"

namespace zarvo {
namespace {

using clitest::Exists;
using clitest::KeyAreaTemplate;
using clitest::ReadBytes;
using clitest::RunResult;
using clitest::WriteBytes;


// The table's rows split into their columns (two or more spaces apart), after the heading.
std::vector<std::vector<std::string>> TableRows(const std::string& out) {
  std::vector<std::vector<std::string>> rows;
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find('\n', start);
    const std::string line = out.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? out.size() : end + 1;
    std::vector<std::string> columns;
    std::size_t at = 0;
    while (at < line.size()) {
      const std::size_t gap = line.find("  ", at);
      columns.push_back(line.substr(at, gap == std::string::npos ? std::string::npos : gap - at));
      if (gap == std::string::npos) break;
      at = line.find_first_not_of(' ', gap);
    }
    rows.push_back(columns);
  }
  if (!rows.empty()) rows.erase(rows.begin());
  return rows;
}

using Row = std::vector<std::string>;

using clitest::Bench;

TEST(KeyboardBenchE2e, BenchesAreWrittenVerifiedAndBackedUpWhileFailingKeyboardsAreReported) {
  const std::string previous = KeyAreaTemplate(7);
  const std::string next = KeyAreaTemplate(13);

  // Bench A: backup, write, verify; keyboard 2 cannot even be read, so it keeps what it had.
  Bench a;
  WriteBytes(a.folder / "previous.bin", previous);
  WriteBytes(a.folder / "next.bin", next);
  ASSERT_TRUE(a.simulator.Start({"--usb-devices", "3", "--image", a.folder / "previous.bin", "--fault-device", "2",
                                 "--fail-package", "3"}));
  const std::string backups = a.folder / "backups";
  auto benchA = std::async(std::launch::async, [&] {
    return clitest::RunCli({"write", a.folder / "next.bin", "--all", "--verify", "--backup", backups}, a.Options());
  });

  // Bench B: a plain write; keyboard 2 is pulled out after package 10.
  Bench b;
  WriteBytes(b.folder / "next.bin", next);
  ASSERT_TRUE(b.simulator.Start({"--usb-devices", "3", "--fault-device", "2", "--unplug-after", "10"}));
  auto benchB = std::async(std::launch::async,
                           [&] { return clitest::RunCli({"write", b.folder / "next.bin", "--all"}, b.Options()); });

  // Bench C: one keyboard picked from the list is written while another one is read.
  Bench c;
  WriteBytes(c.folder / "previous.bin", previous);
  WriteBytes(c.folder / "next.bin", next);
  ASSERT_TRUE(c.simulator.Start({"--usb-devices", "3", "--image", c.folder / "previous.bin"}));
  const RunResult listed = clitest::RunCli({"list"}, c.Options());
  ASSERT_EQ(listed.exitCode, 0);
  ASSERT_NE(listed.out.find(c.Keyboard(2) + "\t"), std::string::npos) << listed.out;
  auto writeOne = std::async(std::launch::async, [&] {
    return clitest::RunCli({"write", c.folder / "next.bin", "--port", "usb", "--device", c.Keyboard(2)},
                           c.Options());
  });
  auto readOne = std::async(std::launch::async, [&] {
    return clitest::RunCli({"read", "--device", c.Keyboard(3), "-o", c.folder / "read.bin"}, c.Options());
  });

  // Bench D: the hard cases of a real bench at once. Keyboard 1 is listed twice (hidraw lists a device once per usage
  // pair), keyboards 1 and 3 have serial numbers that make one file name, keyboard 2 answers only zeros, and every
  // read reply comes twice.
  Bench d;
  WriteBytes(d.folder / "previous.bin", previous);
  WriteBytes(d.folder / "next.bin", next);
  ASSERT_TRUE(d.simulator.Start({"--usb-devices", "3", "--image", d.folder / "previous.bin", "--list-twice", "1",
                                 "--zero-device", "2", "--serial", "1=K/1", "--serial", "3=K_1", "--double-reply"}));
  const std::string backupsD = d.folder / "backups";
  auto benchD = std::async(std::launch::async, [&] {
    return clitest::RunCli({"write", d.folder / "next.bin", "--all", "--verify", "--backup", backupsD},
                           d.Options());
  });
  // Bench E: a PS/2 read from a port driver service that sends every read reply twice.
  Bench e;
  WriteBytes(e.folder / "previous.bin", previous);
  ASSERT_TRUE(e.simulator.Start({"--image", e.folder / "previous.bin", "--double-reply"}));
  auto readPs2 = std::async(std::launch::async, [&] {
    return clitest::RunCli({"read", "--port", "ps2", "-o", e.folder / "read.bin"}, e.Options());
  });

  const RunResult resultA = benchA.get();
  EXPECT_EQ(resultA.exitCode, 1) << resultA.err;
  EXPECT_EQ(TableRows(resultA.out),
            (std::vector<Row>{{a.Keyboard(1), "verified", "backup in " + backups + "/SIM0001.tpl"},
                              {a.Keyboard(2), "failed", "not written, no backup: Data Read Error, Count=3"},
                              {a.Keyboard(3), "verified", "backup in " + backups + "/SIM0003.tpl"}}))
      << resultA.out;
  EXPECT_EQ(ReadBytes(backups + "/SIM0001.tpl"), previous);
  EXPECT_EQ(ReadBytes(backups + "/SIM0003.tpl"), previous);
  EXPECT_FALSE(Exists(backups + "/SIM0002.tpl"));
  EXPECT_EQ(ReadBytes(a.Memory(1)), next);
  EXPECT_FALSE(Exists(a.Memory(2)));
  EXPECT_EQ(ReadBytes(a.Memory(3)), next);

  const RunResult resultB = benchB.get();
  EXPECT_EQ(resultB.exitCode, 1) << resultB.err;
  EXPECT_EQ(TableRows(resultB.out), (std::vector<Row>{{b.Keyboard(1), "written"},
                                                      {b.Keyboard(2), "failed", "Data Written Error, Count=11"},
                                                      {b.Keyboard(3), "written"}}))
      << resultB.out;
  EXPECT_EQ(ReadBytes(b.Memory(1)), next);
  EXPECT_FALSE(Exists(b.Memory(2)));
  EXPECT_EQ(ReadBytes(b.Memory(3)), next);

  const RunResult resultD = benchD.get();
  EXPECT_EQ(resultD.exitCode, 1) << resultD.err;
  const std::vector<Row> rowsD = TableRows(resultD.out);
  ASSERT_EQ(rowsD.size(), 3u) << resultD.out;
  const std::string namedAfterPath = " (named after its path: serial number gives the name of another keyboard's backup)";
  for (const int keyboard : {1, 3}) {
    SCOPED_TRACE(keyboard);
    const Row& row = rowsD[static_cast<std::size_t>(keyboard - 1)];
    ASSERT_EQ(row.size(), 3u) << resultD.out;
    EXPECT_EQ(row[0], d.Keyboard(keyboard));
    EXPECT_EQ(row[1], "verified");
    ASSERT_EQ(row[2].rfind("backup in " + backupsD + "/", 0), 0u) << row[2];
    ASSERT_GE(row[2].size(), namedAfterPath.size());
    EXPECT_EQ(row[2].substr(row[2].size() - namedAfterPath.size()), namedAfterPath);
    const std::string file = row[2].substr(10, row[2].size() - 10 - namedAfterPath.size());
    EXPECT_EQ(ReadBytes(file), previous);
    EXPECT_EQ(ReadBytes(d.Memory(keyboard)), next);
  }
  EXPECT_NE(rowsD[0][2], rowsD[2][2]);
  EXPECT_EQ(rowsD[1], (Row{d.Keyboard(2), "failed",
                           "not written, no backup: what the keyboard sent fails the template checks (The template "
                           "data file is corrupted !); nothing saved"}));
  EXPECT_FALSE(Exists(d.Memory(2)));
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(backupsD)) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 2u);

  const RunResult readThroughDoubles = readPs2.get();
  EXPECT_EQ(readThroughDoubles.exitCode, 0) << readThroughDoubles.err;
  EXPECT_EQ(ReadBytes(e.folder / "read.bin"), previous);

  const RunResult wrote = writeOne.get();
  const RunResult read = readOne.get();
  EXPECT_EQ(wrote.exitCode, 0) << wrote.err;
  EXPECT_EQ(read.exitCode, 0) << read.err;
  EXPECT_EQ(ReadBytes(c.folder / "read.bin"), previous);
  EXPECT_FALSE(Exists(c.Memory(1)));
  EXPECT_EQ(ReadBytes(c.Memory(2)), next);
  EXPECT_FALSE(Exists(c.Memory(3)));
}

}  // namespace
}  // namespace zarvo
