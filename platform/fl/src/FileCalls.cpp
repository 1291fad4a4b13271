/*
 * Routes writes, data syncs, renames and folder syncs through a replaceable FileCalls object that
 * defaults to the system calls; writeAll pushes a whole buffer through it and describes any
 * failure.
 */
#include "fl/FileCalls.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace fl {

namespace {

FileCalls systemCalls;
FileCalls* currentCalls = &systemCalls;

}  // namespace

FileCalls& FileCalls::current() { return *currentCalls; }

// Null restores the system calls.
void FileCalls::setCurrent(FileCalls* calls) { currentCalls = calls ? calls : &systemCalls; }

// The path arguments go unused here; they let a replacement tell files apart.
ssize_t FileCalls::write(const std::string&, int fd, const void* data, size_t size) { return ::write(fd, data, size); }

int FileCalls::syncData(const std::string&, int fd) { return ::fdatasync(fd); }

int FileCalls::rename(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()); }

int FileCalls::syncFolder(const std::string&, int fd) { return ::fsync(fd); }

// Unset when every byte was written, else the reason; `written` tells how many bytes made it.
// Interrupted writes are retried.
std::optional<std::string> writeAll(const std::string& path, int fd, std::string_view text, size_t& written) {
  written = 0;
  ssize_t count = 0;
  while (written < text.size()) {
    count = FileCalls::current().write(path, fd, text.data() + written, text.size() - written);
    if (count < 0 && errno == EINTR) continue;
    // A write of zero bytes also ends the loop, so a write that makes no progress cannot spin
    // forever.
    if (count <= 0) break;
    written += static_cast<size_t>(count);
  }
  if (written == text.size()) return std::nullopt;
  // For example, 4096 of 10000 bytes and then ENOSPC give the strerror text followed by "(the
  // write stopped after 4096 of 10000 bytes)".
  std::string why = count < 0 ? std::strerror(errno) : "no byte could be written";
  if (written > 0)
    why += " (the write stopped after " + std::to_string(written) + " of " + std::to_string(text.size()) + " bytes)";
  return why;
}

}  // namespace fl
