#include "FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "DataFolder.h"
#include "fl/Error.h"

namespace {

const char* const kLockFile = "data/.lock";

// The open lock file, kept without closing it; not inherited by a program
// that the process runs. It is open for writing: over NFS an exclusive flock
// is a whole-file write lock (fcntl), which a read-only file cannot take.
int heldLock = -1;

fl::Error cannotLock(const std::string& folder, const std::string& path, int reason) {
  return fl::Error("cannot lock the experiment folder " + folder + " against other copies of QELT Task: " + path +
                   ": " + std::strerror(reason));
}

}  // namespace

void lockExperimentFolder() {
  if (heldLock >= 0) close(heldLock);
  heldLock = -1;
  std::string folder = std::filesystem::current_path().string();
  if (std::error_code error = makeDataFolder()) throw cannotLock(folder, "data", error.value());
  int lock = open(kLockFile, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (lock < 0) throw cannotLock(folder, kLockFile, errno);
  if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
    int reason = errno;
    close(lock);
    if (reason == EWOULDBLOCK)
      throw fl::Error("another copy of QELT Task is already running in the experiment folder " + folder +
                      "; only one copy can run in a folder at a time");
    throw cannotLock(folder, kLockFile, reason);
  }
  heldLock = lock;
}
