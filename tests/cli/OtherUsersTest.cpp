// The programs run as root beside an unprivileged user who may plant links and files where both can write. These
// tests make that user real (nobody, through setpriv) and must hold whatever the kernel's fs.protected_symlinks
// is: the links here are planted where that rule does not apply (a folder the other user owns) or are checked by
// our own rules.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "CliTestSupport.h"

namespace zarvo::clitest {
namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
constexpr const char* kSetpriv = "/usr/bin/setpriv";

// Skips the test unless it can act as root and as the other user.
#define SKIP_UNLESS_ROOT_WITH_SETPRIV()                                                                       \
  do {                                                                                                        \
    if (::geteuid() != 0) GTEST_SKIP() << "not root: acting as another user (nobody) needs root";              \
    if (::access(kSetpriv, X_OK) != 0) GTEST_SKIP() << "no " << kSetpriv << " to act as another user (nobody)"; \
  } while (false)

// Runs a program as nobody, with no supplementary groups: the other user of these tests.
RunResult RunAsNobody(const std::vector<std::string>& command, const RunOptions& options = {}) {
  std::vector<std::string> args{"--reuid=nobody", "--regid=nogroup", "--clear-groups"};
  args.insert(args.end(), command.begin(), command.end());
  return RunProgram(kSetpriv, args, options);
}

class OtherUsersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The other user must reach the folders of the test.
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
  }
  // A folder like /tmp: everyone may write, only a file's owner may remove it.
  std::string SharedFolder() {
    const std::string shared = folder / "pub";
    EXPECT_EQ(::mkdir(shared.c_str(), 0700), 0);
    EXPECT_EQ(::chmod(shared.c_str(), 01777), 0);
    return shared;
  }
  // A folder the other user owns: the kernel's link protection never applies to their links there.
  std::string TheirFolder() {
    const std::string theirs = folder / "theirs";
    EXPECT_EQ(::mkdir(theirs.c_str(), 0755), 0);
    EXPECT_EQ(::chown(theirs.c_str(), kNobody, kNogroup), 0);
    return theirs;
  }
  // A simulated keyboard that every user may reach, counting what it is asked for.
  void StartKeyboard(const std::vector<std::string>& options = {}) {
    WriteBytes(folder / "original.tpl", KeyAreaTemplate(7));
    WriteBytes(folder / "t.tpl", KeyAreaTemplate(13));
    std::vector<std::string> all{"--image", folder / "original.tpl", "--counts", folder / "counts"};
    all.insert(all.end(), options.begin(), options.end());
    ASSERT_TRUE(simulator.Start(all));
    ASSERT_EQ(::chmod(simulator.HidPath().c_str(), 0666), 0);
    ASSERT_EQ(::chmod(simulator.KbportPath().c_str(), 0666), 0);
  }
  RunOptions KeyboardOptions() const {
    RunOptions options;
    options.environment = simulator.Environment();
    return options;
  }
  std::string Counts() const { return ReadBytes(folder / "counts"); }

  TempFolder folder;
  Simulator simulator{folder};
};

constexpr const char* kNothingAsked =
    "zarvo-kbsim: 0 package read attempts, 0 package write attempts, 0 completed writes\n";

// The simulator's counts file is replaced through a temporary file beside it; the other user had planted a link at
// the name that temporary file once had (FILE.new), and root's file behind the link was overwritten.
TEST_F(OtherUsersTest, TheSimulatorsCountsNeverFollowALinkPlantedBesideThem) {
  SKIP_UNLESS_ROOT_WITH_SETPRIV();
  const std::string secret = folder / "roots-file";
  WriteBytes(secret, "root's bytes\n");
  const std::string counts = TheirFolder() + "/counts";
  const RunResult planted = RunAsNobody({"/bin/ln", "-s", secret, counts + ".new"});
  ASSERT_EQ(planted.exitCode, 0) << planted.err;

  Simulator simulator(folder);
  ASSERT_TRUE(simulator.Start({"--counts", counts}));
  for (int i = 0; i < 500 && ReadBytes(counts).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  simulator.Stop();

  EXPECT_EQ(ReadBytes(secret), "root's bytes\n");
  EXPECT_NE(ReadBytes(counts).find("package read attempts"), std::string::npos) << ReadBytes(counts);
  struct stat status {};
  ASSERT_EQ(::lstat(counts.c_str(), &status), 0);
  EXPECT_TRUE(S_ISREG(status.st_mode)) << "the counts file is a link";
}

// Saving over an existing file: its permissions are kept only when it is ours, and never its set-user-id,
// set-group-id or sticky bits. Root saving over another user's 6777 file in a shared folder left a set-user-id
// file of root's, holding root's bytes, that the other user could still write.
TEST_F(OtherUsersTest, SavingOverAFileNeverCarriesSpecialBitsNorAnotherUsersPermissions) {
  SKIP_UNLESS_ROOT_WITH_SETPRIV();
  const std::string shared = SharedFolder();
  const std::string store = folder / "store.tpl";
  WriteBytes(store, SoundTemplate());
  struct Case {
    const char* what;
    bool theirs;
    mode_t mode;
    mode_t expected;
  };
  const Case cases[] = {
      {"another user's file open to all, with every special bit", true, 06777, 0644},
      {"another user's private file", true, 0600, 0644},
      {"our own set-user-id file", false, 04750, 0750},
      {"our own file with the sticky bit", false, 01640, 0640},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = shared + "/r" + std::to_string(++n) + ".txt";
    const std::string mode = std::to_string(c.mode / 01000) + std::to_string(c.mode / 0100 % 8) +
                             std::to_string(c.mode / 010 % 8) + std::to_string(c.mode % 8);
    if (c.theirs) {
      const RunResult made = RunAsNobody({"/bin/sh", "-c", "echo theirs > \"$0\" && chmod " + mode + " \"$0\"", target});
      ASSERT_EQ(made.exitCode, 0) << made.err;
    } else {
      WriteBytes(target, "ours\n");
      ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
    }
    const mode_t previous = ::umask(022);
    const RunResult saved = RunCli({"export", store, "--model", "TQ480", "-o", target});
    ::umask(previous);
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, c.expected);
    EXPECT_EQ(status.st_uid, 0u);
    EXPECT_NE(ReadBytes(target), "theirs\n");
  }
}

// --backup DIR was checked with stat(), which follows links, and any existing folder was taken: a link another user
// planted in a shared sticky folder, or a folder another user made, put root's backups where that user can remove
// or read them. Such a folder is refused before any keyboard is touched, whatever fs.protected_symlinks is.
TEST_F(OtherUsersTest, ABackupFolderAnotherUserCouldChooseOrEmptyIsRefusedBeforeAnyKeyboardIsRead) {
  SKIP_UNLESS_ROOT_WITH_SETPRIV();
  const std::string shared = SharedFolder();
  const std::string theirs = TheirFolder();
  ASSERT_EQ(RunAsNobody({"/bin/ln", "-s", theirs, shared + "/zbk"}).exitCode, 0);
  ASSERT_EQ(RunAsNobody({"/bin/mkdir", shared + "/made"}).exitCode, 0);
  const std::string open = folder / "open";
  ASSERT_EQ(::mkdir(open.c_str(), 0700), 0);
  ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
  StartKeyboard();
  struct Case {
    const char* what;
    std::string backup;
    std::string why;
  };
  const Case cases[] = {
      {"another user's link in a shared sticky folder", shared + "/zbk", "a symbolic link that may not be followed"},
      {"a folder another user made", shared + "/made", "it belongs to another user"},
      {"a folder of ours that anyone may write, without the sticky bit", open,
       "other users may write in it (and it has no sticky bit)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* command : {"write", "apply"}) {
      SCOPED_TRACE(command);
      const RunResult run = RunCli({command, folder / "t.tpl", "--all", "--backup", c.backup}, KeyboardOptions());
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_NE(run.err.find("cannot use the backup folder " + c.backup + ": " + c.why), std::string::npos) << run.err;
    }
  }
  EXPECT_EQ(Counts(), kNothingAsked);
  EXPECT_TRUE(std::filesystem::is_empty(theirs));
  EXPECT_TRUE(std::filesystem::is_empty(shared + "/made"));
}

// A shared sticky folder passed the folder checks: another user planted SIM0001.tpl.writing naming a decoy of theirs,
// and write and apply skipped the backup and reported the decoy as the keyboard's backup, exit 0. A folder that
// others may write in at all is refused now, sticky bit or not, before any keyboard is read.
TEST_F(OtherUsersTest, ASharedStickyBackupFolderIsRefusedSoAStrangersMarkerIsNeverTaken) {
  SKIP_UNLESS_ROOT_WITH_SETPRIV();
  const std::string shared = SharedFolder();
  const RunResult planted = RunAsNobody(
      {"/bin/sh", "-c", "printf 'decoy.tpl\\n' > \"$0/SIM0001.tpl.writing\" && printf attacker > \"$0/decoy.tpl\"",
       shared});
  ASSERT_EQ(planted.exitCode, 0) << planted.err;
  StartKeyboard();
  const std::vector<std::vector<std::string>> commands = {
      {"write", folder / "t.tpl", "--port", "usb", "--backup", shared},
      {"write", folder / "t.tpl", "--all", "--backup", shared},
      {"apply", folder / "t.tpl", "--all", "--json", "--backup", shared},
  };
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command[0] + " " + command[2]);
    const RunResult run = RunCli(command, KeyboardOptions());
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.err.find("cannot use the backup folder " + shared +
                           ": other users may write in it (a shared folder, sticky bit or not, where they could "
                           "plant files the run takes for backups); use a folder only you may write in"),
              std::string::npos)
        << run.err << run.out;
    EXPECT_EQ(run.out.find("decoy.tpl"), std::string::npos) << run.out;
  }
  EXPECT_EQ(Counts(), kNothingAsked);
  EXPECT_EQ(ReadBytes(shared + "/decoy.tpl"), "attacker");
}

// The simulator's lock files were made 0644: any user could open one and flock it, blocking every transfer of the
// keyboard, and a lock file a user could not open was passed over, the transfer going on unguarded. They are 0600
// and the simulator's user's now, and a lock that cannot be taken refuses the transfer.
TEST_F(OtherUsersTest, TheSimulatorsLockFilesAreItsUsersAloneAndALockThatCannotBeTakenRefusesTheTransfer) {
  SKIP_UNLESS_ROOT_WITH_SETPRIV();
  StartKeyboard();
  const std::string lock = simulator.HidPath() + ".transfer-lock";
  struct stat status {};
  ASSERT_EQ(::lstat(lock.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  EXPECT_EQ(status.st_uid, ::geteuid());
  const RunResult blocked = RunAsNobody({"/bin/sh", "-c", "exec 3< \"$0\"", lock});
  EXPECT_NE(blocked.exitCode, 0) << "another user may open the lock file (and so flock it)";

  const RunResult write = RunAsNobody({ZARVO_CLI_PATH, "write", folder / "t.tpl", "--port", "usb"}, KeyboardOptions());
  EXPECT_EQ(write.exitCode, 1) << write.out;
  EXPECT_NE(write.err.find("another transfer is running on this keyboard"), std::string::npos) << write.err;
  EXPECT_EQ(Counts(), kNothingAsked);
}

// Only the backup path's last name was guarded: a link another user planted in a folder above redirected the
// backups, and a folder above that belongs to another user (who may rename what is in it) was not looked at. The
// path is walked one name at a time now.
TEST_F(OtherUsersTest, ALinkOrAFolderOfAnotherUserAboveTheBackupFolderIsRefusedBeforeAnyKeyboardIsRead) {
  SKIP_UNLESS_ROOT_WITH_SETPRIV();
  const std::string shared = SharedFolder();
  const std::string theirs = TheirFolder();
  ASSERT_EQ(RunAsNobody({"/bin/ln", "-s", theirs, shared + "/planted"}).exitCode, 0);
  const std::string ours = theirs + "/ours";
  ASSERT_EQ(::mkdir(ours.c_str(), 0700), 0);  // root's own folder, in a folder nobody owns
  StartKeyboard();
  struct Case {
    const char* what;
    std::string backup;
    std::string why;
  };
  const Case cases[] = {
      {"another user's link above", shared + "/planted/bk",
       "a symbolic link of another user on the way (" + shared + "/planted)"},
      {"another user's folder above", ours, "a folder on the way belongs to another user (" + theirs + ")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"write", folder / "t.tpl", "--all", "--backup", c.backup},
          std::vector<std::string>{"apply", folder / "t.tpl", "--all", "--check", "--backup", c.backup}}) {
      SCOPED_TRACE(command[0]);
      const RunResult run = RunCli(command, KeyboardOptions());
      EXPECT_EQ(run.exitCode, 1) << run.out;
      EXPECT_NE(run.err.find("cannot use the backup folder " + c.backup + ": " + c.why), std::string::npos)
          << run.err;
    }
  }
  EXPECT_EQ(Counts(), kNothingAsked);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(theirs), std::filesystem::directory_iterator()), 1)
      << "something was made in the other user's folder";
}

// A folder where no file can be made was found out only when the first keyboard's backup was saved, after its
// 12.8 s read; now before any keyboard is read.
TEST_F(OtherUsersTest, ABackupFolderWhereNoFileCanBeMadeIsRefusedBeforeAnyKeyboardIsRead) {
  SKIP_UNLESS_ROOT_WITH_SETPRIV();
  const std::string readOnly = TheirFolder();
  ASSERT_EQ(::chmod(readOnly.c_str(), 0555), 0);
  StartKeyboard();
  const RunResult run =
      RunAsNobody({ZARVO_CLI_PATH, "write", folder / "t.tpl", "--all", "--backup", readOnly}, KeyboardOptions());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("cannot use the backup folder " + readOnly + ": no file can be created in it"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(Counts(), kNothingAsked);
}

// The folder is opened once: swapping its path for a link to another user's folder while the keyboard is read
// changes nothing, the backup lands in the folder that was opened.
TEST_F(OtherUsersTest, FullReadBackupsLandInTheFolderOpenedAtTheStartWhateverItsPathLeadsToLater) {
  SKIP_UNLESS_ROOT_WITH_SETPRIV();
  const std::string theirs = TheirFolder();
  const std::string backups = folder / "bk";
  ASSERT_EQ(::mkdir(backups.c_str(), 0700), 0);
  StartKeyboard();
  auto writing = std::async(std::launch::async, [&] {
    return RunCli({"write", folder / "t.tpl", "--port", "usb", "--backup", backups}, KeyboardOptions());
  });
  bool reading = false;
  for (int i = 0; i < 1000 && !reading; ++i) {
    reading = !Counts().empty() && Counts().find(" 0 package read attempts") == std::string::npos;
    if (!reading) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(reading);
  ASSERT_EQ(::rename(backups.c_str(), (backups + ".old").c_str()), 0);
  ASSERT_EQ(::symlink(theirs.c_str(), backups.c_str()), 0);
  const RunResult run = writing.get();
  EXPECT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_EQ(ReadBytes(backups + ".old/SIM0001.tpl"), KeyAreaTemplate(7));
  EXPECT_TRUE(std::filesystem::is_empty(theirs));
}

}  // namespace
}  // namespace zarvo::clitest
