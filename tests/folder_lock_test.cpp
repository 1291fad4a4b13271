// One copy of the program per experiment folder: a start locks data/.lock
// (an advisory lock, which ends with the process) before it opens its window;
// a start in a folder whose lock another process holds ends at once with an
// error that names the folder, and changes nothing in it; a signal at its
// error box is told as at any other.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ApplicationMain.h"
#include "FolderLock.h"
#include "fl/Process.h"
#include "support/TaskHarness.h"

namespace fs = std::filesystem;

namespace {

// The lock of the folder `folder` as another copy of the program holds it:
// through an open file of its own (flock's locks belong to open files, so
// they exclude each other within one process too).
class OtherCopy {
 public:
  explicit OtherCopy(const fs::path& folder) {
    fs::create_directories(folder / "data");
    fd_ = open((folder / "data/.lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    locked_ = fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) == 0;
  }
  ~OtherCopy() {
    if (fd_ >= 0) close(fd_);
  }
  OtherCopy(const OtherCopy&) = delete;
  OtherCopy& operator=(const OtherCopy&) = delete;

  bool locked() const { return locked_; }

 private:
  int fd_ = -1;
  bool locked_ = false;
};

bool lockIsFree(const fs::path& folder) { return OtherCopy(folder).locked(); }

// Each file and folder under `root` with its size and its time of last change.
using Snapshot = std::map<fs::path, std::pair<uintmax_t, fs::file_time_type>>;

Snapshot snapshot(const fs::path& root) {
  Snapshot entries;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    entries[entry.path()] = {entry.is_regular_file() ? entry.file_size() : 0, entry.last_write_time()};
  return entries;
}

// The entries that were made, changed or removed since `before`, one a line.
std::string changesSince(const Snapshot& before, const fs::path& root) {
  Snapshot after = snapshot(root);
  std::string changes;
  for (const auto& [path, state] : after)
    if (!before.contains(path) || before.at(path) != state) changes += path.string() + "\n";
  for (const auto& [path, state] : before)
    if (!after.contains(path)) changes += path.string() + " (removed)\n";
  return changes;
}

// A start of the program in the folder of `run`, as the process entry makes
// it; tells what the program wrote on stderr and whether the event loop ran.
struct Start {
  explicit Start(TaskRun& run) {
    run.host.onRun = [this](fl::Application&) {
      looped = true;
      return 0;
    };
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    status = fl::runProcess(run.host, {}, ApplicationMain::main);
    errors = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
  }

  int status;
  std::string errors;
  bool looped = false;
};

}  // namespace

TEST(FolderLock, AStartInAFolderThatAnotherCopyHoldsEndsAtOnceAndChangesNothing) {
  for (bool configured : {false, true}) {
    TaskRun run;
    if (configured) run.folder.saveConfiguration();
    OtherCopy other(run.folder.path());
    ASSERT_TRUE(other.locked());
    auto before = snapshot(run.folder.path());
    fl::setSignalReport(nullptr);

    Start start(run);
    std::string message = "another copy of QELT Task is already running in the experiment folder " +
                          run.folder.path().string() + "; only one copy can run in a folder at a time";
    EXPECT_EQ(start.status, -1) << configured;
    EXPECT_EQ(start.errors, "Error: " + message + "\n") << configured;
    EXPECT_THAT(run.host.messageBoxes, testing::ElementsAre(std::pair<std::string, std::string>("Error", message)));
    EXPECT_FALSE(start.looped) << configured;
    EXPECT_EQ(changesSince(before, run.folder.path()), "") << "configured: " << configured;
    EXPECT_EQ(fl::signalReport(SIGTERM), "Ended by SIGTERM: no session had started, so no data file was made\n")
        << "a signal at the error box is told";
  }
}

// A folder whose lock cannot be taken for a reason other than another copy:
// the start ends with an error that says so and names the file and the cause.
TEST(FolderLock, AFolderThatCannotBeLockedEndsTheStartWithAnErrorSayingSo) {
  const struct {
    const char* what;
    const char* file;  // made in the way of the lock
    std::string cause;
  } cases[] = {
      {"data is a file", "data", "data/.lock: Not a directory"},
      {"data/.lock is a folder", "data/.lock/x", "data/.lock: Is a directory"},
  };
  for (const auto& c : cases) {
    TaskRun run;
    run.folder.saveConfiguration();
    run.folder.remove("data");
    run.folder.write(c.file, "");
    auto before = snapshot(run.folder.path());

    Start start(run);
    EXPECT_EQ(start.status, -1) << c.what;
    EXPECT_EQ(start.errors, "Error: cannot lock the experiment folder " + run.folder.path().string() +
                                " against other copies of QELT Task: " + c.cause + "\n")
        << c.what;
    EXPECT_FALSE(start.looped) << c.what;
    EXPECT_EQ(changesSince(before, run.folder.path()), "") << c.what;
  }
}

// The lock outlives the event loop: it is held until the process ends, or
// until another start in the same process (as tests make) takes its own
// folder's lock in its place.
TEST(FolderLock, AStartHoldsItsFolderUntilTheProcessEndsOrStartsAgain) {
  TaskRun first;
  first.folder.saveConfiguration();
  ASSERT_EQ(Start(first).status, 0);
  EXPECT_FALSE(lockIsFree(first.folder.path())) << "held once the loop has ended";
  {
    TaskRun second;
    second.folder.saveConfiguration();
    ASSERT_EQ(Start(second).status, 0);
    EXPECT_FALSE(lockIsFree(second.folder.path()));
    EXPECT_TRUE(lockIsFree(first.folder.path())) << "the second start let the first folder go";
  }
}

namespace {

// The descriptors of this process that are open on `file`, each with the
// flags it was opened with (from /proc/self/fdinfo).
std::vector<int> openFlagsOf(const fs::path& file) {
  std::vector<int> flags;
  fs::path target = fs::canonical(file);
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code unreadable;
    if (fs::read_symlink(entry.path(), unreadable) != target) continue;
    std::ifstream info("/proc/self/fdinfo/" + entry.path().filename().string());
    std::string name;
    std::string value;
    while (info >> name >> value)
      if (name == "flags:") flags.push_back(std::stoi(value, nullptr, 8));
  }
  return flags;
}

// An account that a copy of the program runs as: its user and group ids.
struct Account {
  uid_t user;
  gid_t group;
};

// Another copy of the program, started in the working directory in a child
// process (as `account`, when given), that has taken the folder's lock there
// with the program's own lock function and holds it until it is let go; or
// was refused, and tells why.
class CopyInAChildProcess {
 public:
  explicit CopyInAChildProcess(std::optional<Account> account = std::nullopt) {
    int ready[2];
    int hold[2];
    if (pipe(ready) != 0 || pipe(hold) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(hold[1]);
      std::string outcome = kLocked;
      if (account && (setgroups(0, nullptr) != 0 || setgid(account->group) != 0 || setuid(account->user) != 0)) {
        outcome = "the account could not be taken";
      } else {
        try {
          lockExperimentFolder();
        } catch (const std::exception& refusal) {
          outcome = refusal.what();
        }
      }
      if (write(ready[1], outcome.data(), outcome.size()) != static_cast<ssize_t>(outcome.size())) _exit(EXIT_FAILURE);
      close(ready[1]);
      char ignored;
      while (read(hold[0], &ignored, 1) > 0) {
      }
      _exit(EXIT_SUCCESS);  // no test fixture's clean-up in the child
    }
    close(ready[1]);
    close(hold[0]);
    hold_ = hold[1];
    char buffer[512];
    for (ssize_t count; pid_ > 0 && (count = read(ready[0], buffer, sizeof buffer)) > 0;)
      outcome_.append(buffer, count);
    close(ready[0]);
  }
  ~CopyInAChildProcess() {
    if (hold_ >= 0) close(hold_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  CopyInAChildProcess(const CopyInAChildProcess&) = delete;
  CopyInAChildProcess& operator=(const CopyInAChildProcess&) = delete;

  bool locked() const { return outcome_ == kLocked; }
  // What the copy was told when it was refused; kLocked when it holds the lock.
  const std::string& outcome() const { return outcome_; }

 private:
  static constexpr const char* kLocked = "locked";
  pid_t pid_ = -1;
  int hold_ = -1;
  std::string outcome_;
};

}  // namespace

// Two copies of the program, each through its own lock: the start of the
// second is refused while the first holds the folder.
TEST(FolderLock, ASecondCopyIsRefusedWhileTheFirstHoldsTheFolder) {
  TaskRun run;
  run.folder.saveConfiguration();
  CopyInAChildProcess first;
  ASSERT_TRUE(first.locked());

  Start second(run);
  EXPECT_EQ(second.status, -1);
  EXPECT_THAT(run.host.messageBoxes,
              testing::ElementsAre(std::pair<std::string, std::string>(
                  "Error", "another copy of QELT Task is already running in the experiment folder " +
                               run.folder.path().string() + "; only one copy can run in a folder at a time")));
  EXPECT_FALSE(second.looped);
}

// data/.lock made by another account with mode 0644, as on a lab machine
// where researchers share an experiment folder: a start from an account that
// may not write it locks it open for reading instead, and a second copy is
// still kept out, whichever holds the lock. Only where it may not even read it
// is the start refused, naming the file and the reason. The tests run as
// root, whom file modes do not stop, so the other account's copy runs as
// nobody.
TEST(FolderLock, ALockFileThatAnotherAccountMadeIsLockedForReadingAndStillKeepsASecondCopyOut) {
  if (geteuid() != 0) GTEST_SKIP() << "a copy as another account needs root";
  const passwd* nobody = getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  const Account other{nobody->pw_uid, nobody->pw_gid};
  TaskRun run;
  run.folder.saveConfiguration();
  run.folder.write("data/.lock", "");
  fs::permissions(run.folder.path(), fs::perms(0755));
  fs::permissions(run.folder.path() / "data", fs::perms(0755));
  fs::permissions(run.folder.path() / "data/.lock", fs::perms(0644));
  const std::string folder = run.folder.path().string();
  const std::string anotherCopy = "another copy of QELT Task is already running in the experiment folder " + folder +
                                  "; only one copy can run in a folder at a time";
  {
    CopyInAChildProcess first(other);
    ASSERT_TRUE(first.locked()) << first.outcome();
    Start second(run);
    EXPECT_EQ(second.status, -1);
    EXPECT_EQ(second.errors, "Error: " + anotherCopy + "\n") << "the owner's copy is kept out";
  }
  {
    ASSERT_EQ(Start(run).status, 0) << "the owner's copy, now the first";
    CopyInAChildProcess second(other);
    EXPECT_EQ(second.outcome(), anotherCopy) << "the other account's copy is kept out";
  }
  fs::permissions(run.folder.path() / "data/.lock", fs::perms(0600));
  CopyInAChildProcess unreadable(other);
  EXPECT_EQ(unreadable.outcome(), "cannot lock the experiment folder " + folder +
                                      " against other copies of QELT Task: data/.lock: Permission denied");
}

// Over NFS an exclusive flock is a whole-file write lock, which only a file
// open for writing can take.
TEST(FolderLock, TheLockFileIsHeldOpenForWriting) {
  TaskRun run;
  run.folder.saveConfiguration();
  ASSERT_EQ(Start(run).status, 0);
  std::vector<int> flags = openFlagsOf(run.folder.path() / "data/.lock");
  ASSERT_EQ(flags.size(), 1u) << "one descriptor holds the lock";
  EXPECT_NE(flags[0] & O_ACCMODE, O_RDONLY);
}

// A folder without an experiment's manifest, as a researcher makes one
// before the sample is laid out there, or one holding someone's files: the
// start ends with an error naming the folder and what it lacks, and makes
// nothing there, not even data/.
TEST(StartFolder, AStartInAFolderThatHoldsNoExperimentEndsAndMakesNothing) {
  const struct {
    const char* what;
    std::vector<std::string> files;  // all that the folder holds
  } cases[] = {
      {"an empty folder", {}},
      {"a folder of someone's files", {"notes.txt", "thesis/chapter1.tex"}},
      {"an experiment without its manifest", {"locale/locale.txt", "img/1.svg", "tfiles/001.tfl"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TaskRun run;
    for (const auto& entry : fs::directory_iterator(run.folder.path())) fs::remove_all(entry.path());
    for (const std::string& file : c.files) run.folder.write(file, "kept\n");
    auto before = snapshot(run.folder.path());

    Start start(run);
    EXPECT_EQ(start.status, -1);
    EXPECT_THAT(run.host.messageBoxes,
                testing::ElementsAre(std::pair<std::string, std::string>(
                    "Error", "the folder " + run.folder.path().string() +
                                 " holds no experiment: it has no manifest/default.json; start QELT Task in an "
                                 "experiment folder (scripts/run lays out the sample experiment in a folder that is "
                                 "new or empty)")));
    EXPECT_FALSE(start.looped);
    EXPECT_EQ(changesSince(before, run.folder.path()), "");
    EXPECT_FALSE(run.folder.exists("data"));
  }
}
