// The programs run as root beside an unprivileged user who may plant links and files where both can write. These
// tests make that user real (nobody, through setpriv) and must hold whatever the kernel's fs.protected_symlinks
// is: the links here are planted where that rule does not apply (a folder the other user owns) or are checked by
// our own rules.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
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
RunResult RunAsNobody(const std::vector<std::string>& command) {
  std::vector<std::string> args{"--reuid=nobody", "--regid=nogroup", "--clear-groups"};
  args.insert(args.end(), command.begin(), command.end());
  return RunProgram(kSetpriv, args);
}

class OtherUsersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The other user must reach the folders of the test.
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
  }
  // A folder like /tmp: everyone may write, only a file's owner may remove it.
  std::string SharedFolder() {
    const std::string shared = folder.At("pub");
    EXPECT_EQ(::mkdir(shared.c_str(), 0700), 0);
    EXPECT_EQ(::chmod(shared.c_str(), 01777), 0);
    return shared;
  }
  // A folder the other user owns: the kernel's link protection never applies to their links there.
  std::string TheirFolder() {
    const std::string theirs = folder.At("theirs");
    EXPECT_EQ(::mkdir(theirs.c_str(), 0755), 0);
    EXPECT_EQ(::chown(theirs.c_str(), kNobody, kNogroup), 0);
    return theirs;
  }
  TestFolder folder;
};

// The simulator's counts file is replaced through a temporary file beside it; the other user had planted a link at
// the name that temporary file once had (FILE.new), and root's file behind the link was overwritten.
TEST_F(OtherUsersTest, TheSimulatorsCountsNeverFollowALinkPlantedBesideThem) {
  SKIP_UNLESS_ROOT_WITH_SETPRIV();
  const std::string secret = folder.At("roots-file");
  WriteFile(secret, "root's bytes\n");
  const std::string counts = TheirFolder() + "/counts";
  const RunResult planted = RunAsNobody({"/bin/ln", "-s", secret, counts + ".new"});
  ASSERT_EQ(planted.exitCode, 0) << planted.err;

  Simulator simulator(folder);
  ASSERT_TRUE(simulator.Start({"--counts", counts}));
  for (int i = 0; i < 500 && ReadFile(counts).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  simulator.Stop();

  EXPECT_EQ(ReadFile(secret), "root's bytes\n");
  EXPECT_NE(ReadFile(counts).find("package read attempts"), std::string::npos) << ReadFile(counts);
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
  const std::string store = folder.At("store.tpl");
  WriteFile(store, SoundTemplate());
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
      WriteFile(target, "ours\n");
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
    EXPECT_NE(ReadFile(target), "theirs\n");
  }
}

}  // namespace
}  // namespace zarvo::clitest
