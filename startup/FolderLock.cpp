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
// that the process runs.
int heldLock = -1;

fl::Error cannotLock(const std::string& folder, const std::string& path, int reason) {
  return fl::Error("cannot lock the experiment folder " + folder + " against other copies of QELT Task: " + path +
                   ": " + std::strerror(reason));
}

// The lock file opened, and whether only for reading.
struct LockFile {
  int fd;
  bool readOnly;
};

// Opens the lock file, made where it is missing; an fd of -1 with errno set
// when it cannot be opened. It is opened for writing: over NFS an exclusive
// flock is a whole-file write lock (fcntl), which a read-only file cannot
// take. Where another account made it (mode 0644, in a folder that
// researchers share), writing is refused, and it is opened for reading, which
// a local flock takes as well; the reason told is the refusal to write.
LockFile openLockFile() {
  int fd = open(kLockFile, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd >= 0 || errno != EACCES) return {fd, false};
  fd = open(kLockFile, O_RDONLY | O_CLOEXEC);
  if (fd < 0) errno = EACCES;
  return {fd, true};
}

}  // namespace

void lockExperimentFolder() {
  if (heldLock >= 0) close(heldLock);
  heldLock = -1;
  std::string folder = std::filesystem::current_path().string();
  if (std::error_code error = makeDataFolder()) throw cannotLock(folder, "data", error.value());
  LockFile lock = openLockFile();
  if (lock.fd < 0) throw cannotLock(folder, kLockFile, errno);
  if (flock(lock.fd, LOCK_EX | LOCK_NB) != 0) {
    int reason = errno;
    close(lock.fd);
    if (reason == EWOULDBLOCK)
      throw fl::Error("another copy of QELT Task is already running in the experiment folder " + folder +
                      "; only one copy can run in a folder at a time");
    // A read-only file that cannot be locked (NFS) fails for want of writing.
    throw cannotLock(folder, kLockFile, lock.readOnly ? EACCES : reason);
  }
  heldLock = lock.fd;
}
