// Files replaced whole: written beside the target, forced to disk, renamed
// over it and the folder forced to disk, so that no failure leaves the
// target cut short; and files forced to disk on their own.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "fl/Error.h"
#include "fl/FileSystem.h"
#include "support/RecordedFileCalls.h"

namespace fs = std::filesystem;

namespace {

// A temporary folder that is the working directory while it exists.
class WorkingFolder {
 public:
  WorkingFolder() : previous_(fs::current_path()) {
    std::random_device seed;
    root_ = fs::temp_directory_path() / ("fl-files-" + std::to_string(seed()) + std::to_string(seed()));
    fs::create_directories(root_);
    fs::current_path(root_);
  }
  ~WorkingFolder() {
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

  void write(const std::string& relative, const std::string& content) const {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << content;
  }
  std::string read(const std::string& relative) const {
    std::ifstream in(root_ / relative, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }
  bool exists(const std::string& relative) const { return fs::exists(root_ / relative); }

 private:
  fs::path previous_;
  fs::path root_;
};

const std::string kOld = "the old content\n";
const std::string kNew = "the new content, longer than the ten bytes of a short write\n";

// trials/001.tfl holding kOld, and archive/001.tfl holding kNew to go over it.
struct TargetAndSource : WorkingFolder {
  TargetAndSource() {
    write("trials/001.tfl", kOld);
    write("archive/001.tfl", kNew);
  }
};

// The two ways of replacing trials/001.tfl with kNew: writing it, and copying
// archive/001.tfl (which holds kNew) over it; and the start of their errors.
const struct {
  const char* name;
  std::function<void()> replace;
  std::string error;
} kReplacements[] = {
    {"writeFile", [] { fl::FileSystem::writeFile("trials/001.tfl", kNew); }, "cannot write trials/001.tfl: "},
    {"copyFile", [] { fl::FileSystem::copyFile("archive/001.tfl", "trials/001.tfl"); },
     "cannot copy archive/001.tfl to trials/001.tfl: "},
};

}  // namespace

TEST(FileSystem, AReplacementIsWrittenBesideForcedToDiskRenamedAndItsFolderForcedToDisk) {
  for (const auto& replacement : kReplacements) {
    SCOPED_TRACE(replacement.name);
    TargetAndSource folder;
    RecordedFileCalls calls;
    replacement.replace();
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"write trials/001.tfl.new", "sync trials/001.tfl.new",
                                                      "rename trials/001.tfl.new trials/001.tfl",
                                                      "sync folder trials"}));
    EXPECT_EQ(folder.read("trials/001.tfl"), kNew);
    EXPECT_FALSE(folder.exists("trials/001.tfl.new"));
  }
}

// A file in the working directory itself has the working directory, ".", as
// its folder; a missing target is made.
TEST(FileSystem, AFileInTheWorkingDirectoryIsMadeAndTheWorkingDirectoryForcedToDisk) {
  WorkingFolder folder;
  RecordedFileCalls calls;
  fl::FileSystem::writeFile("nick.dat", kNew);
  EXPECT_EQ(calls.calls, (std::vector<std::string>{"write nick.dat.new", "sync nick.dat.new",
                                                    "rename nick.dat.new nick.dat", "sync folder ."}));
  EXPECT_EQ(folder.read("nick.dat"), kNew);
}

// A write that stops short is followed by one for the rest: the file is
// whole, as without it.
TEST(FileSystem, AShortWriteIsCompletedByWritingTheRest) {
  for (const auto& replacement : kReplacements) {
    SCOPED_TRACE(replacement.name);
    TargetAndSource folder;
    RecordedFileCalls calls;
    calls.failure = {.call = "write trials/001.tfl.new", .error = 0, .room = 10};
    replacement.replace();
    EXPECT_EQ(calls.count("write trials/001.tfl.new"), 2);
    EXPECT_EQ(folder.read("trials/001.tfl"), kNew);
    EXPECT_FALSE(folder.exists("trials/001.tfl.new"));
  }
}

// A step that fails before the rename has taken effect leaves the target as it
// was and nothing beside it; one that fails after it leaves the new content.
// Either way the error names the target and gives the system's reason.
TEST(FileSystem, AFailedStepOfAReplacementIsAnErrorWithTheSystemsReason) {
  const size_t size = kNew.size();
  const struct {
    const char* name;
    RecordedFileCalls::Failure failure;
    std::string reason;   // after the error's start
    std::string content;  // of the target afterwards
  } cases[] = {
      {"a full disk: a failed write", {.call = "write trials/001.tfl.new", .error = ENOSPC}, "No space left on device",
       kOld},
      {"a disk that fills: a short write",
       {.call = "write trials/001.tfl.new", .error = ENOSPC, .room = 10},
       "No space left on device (the write stopped after 10 of " + std::to_string(size) + " bytes)", kOld},
      {"a failed sync",
       {.call = "sync trials/001.tfl.new", .error = EIO},
       "Input/output error (forcing trials/001.tfl.new to disk)", kOld},
      {"a failed rename",
       {.call = "rename trials/001.tfl.new trials/001.tfl", .error = EACCES},
       "Permission denied (renaming trials/001.tfl.new over it)", kOld},
      {"a failed sync of the folder",
       {.call = "sync folder trials", .error = EIO},
       "Input/output error (forcing the folder trials to disk after the rename)", kNew},
  };
  for (const auto& replacement : kReplacements) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(replacement.name) + ", " + c.name);
      TargetAndSource folder;
      RecordedFileCalls calls;
      calls.failure = c.failure;
      try {
        replacement.replace();
        ADD_FAILURE() << "no error";
      } catch (const fl::Error& error) {
        EXPECT_EQ(std::string(error.what()), replacement.error + c.reason);
      }
      EXPECT_EQ(folder.read("trials/001.tfl"), c.content);
      EXPECT_FALSE(folder.exists("trials/001.tfl.new"));
    }
  }
}

// A folder that its file system cannot force to disk answers EINVAL
// (VirtualBox shared folders) or ENOTSUP (some network file systems): that is
// no failure, the file itself was forced to disk. Other failures of that step
// stay errors (above).
TEST(FileSystem, AFolderThatCannotBeForcedToDiskIsNoFailure) {
  for (const auto& replacement : kReplacements) {
    for (int error : {EINVAL, ENOTSUP}) {
      SCOPED_TRACE(std::string(replacement.name) + ", " + std::strerror(error));
      TargetAndSource folder;
      RecordedFileCalls calls;
      calls.failure = {.call = "sync folder trials", .error = error};
      EXPECT_NO_THROW(replacement.replace());
      EXPECT_EQ(calls.count("sync trials/001.tfl.new"), 1) << "the file itself was forced to disk";
      EXPECT_EQ(calls.count("sync folder trials"), 1);
      EXPECT_EQ(folder.read("trials/001.tfl"), kNew);
      EXPECT_FALSE(folder.exists("trials/001.tfl.new"));
    }
  }
}

// A save that a crash cut short leaves a file beside its target, longer than
// the next content: the next replacement starts that file afresh, so none of
// its old bytes trail the new content.
TEST(FileSystem, AFileLeftBesideByAnEarlierCrashGivesNoStaleTail) {
  for (const auto& replacement : kReplacements) {
    SCOPED_TRACE(replacement.name);
    TargetAndSource folder;
    folder.write("trials/001.tfl.new", kNew + "a row of the earlier save\n" + kNew);
    replacement.replace();
    EXPECT_EQ(folder.read("trials/001.tfl"), kNew);
    EXPECT_FALSE(folder.exists("trials/001.tfl.new"));
  }
}

TEST(FileSystem, SyncFileForcesTheFilesDataToDiskAndNamesAFileItCannot) {
  WorkingFolder folder;
  folder.write("data/001.dat", kOld);
  RecordedFileCalls calls;
  fl::FileSystem::syncFile("data/001.dat");
  EXPECT_EQ(calls.calls, std::vector<std::string>{"sync data/001.dat"});
  EXPECT_EQ(folder.read("data/001.dat"), kOld);

  calls.failure = {.call = "sync data/001.dat", .error = EIO};
  try {
    fl::FileSystem::syncFile("data/001.dat");
    ADD_FAILURE() << "no error";
  } catch (const fl::Error& error) {
    EXPECT_EQ(std::string(error.what()), "cannot force data/001.dat to disk: Input/output error");
  }
}
