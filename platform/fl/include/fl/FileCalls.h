#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace fl {

// The system calls through which files are written and forced to disk. The
// system's own are used, unless a test puts calls of its own in their place
// to record them or to make one fail or stop short, as a full or failing disk
// does. Each sets errno when it fails, as the system's call does.
class FileCalls {
 public:
  virtual ~FileCalls() = default;

  // The calls in use; setCurrent(nullptr) puts the system's back.
  static FileCalls& current();
  static void setCurrent(FileCalls* calls);

  // write(2) of `size` bytes to `fd`, the open file `path`.
  virtual ssize_t write(const std::string& path, int fd, const void* data, size_t size);
  // fdatasync(2): what was written to the file reaches the disk.
  virtual int syncData(const std::string& path, int fd);
  // rename(2), replacing `to`.
  virtual int rename(const std::string& from, const std::string& to);
  // fsync(2) of the open folder `folder`: the names in it reach the disk.
  virtual int syncFolder(const std::string& folder, int fd);
};

// Writes `text` to `fd`, the open file `path`, through the calls in use: a
// write that stops short (where the disk's room ends) is followed by one for
// the rest, whose failure tells why. Unset when all of it was written, else
// why not in the system's words, with how far it got ("No space left on
// device (the write stopped after 2 of 6 bytes)"); `written` tells how many
// bytes went in.
std::optional<std::string> writeAll(const std::string& path, int fd, std::string_view text, size_t& written);

}  // namespace fl
