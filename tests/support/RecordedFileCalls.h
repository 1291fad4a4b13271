#pragma once

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fl/FileCalls.h"

// While it exists, the file-system layer writes, forces to disk and renames
// through it: it records each call, in order, as "write PATH", "sync PATH",
// "rename FROM TO" or "sync folder FOLDER", and makes one fail as a full or
// failing disk does.
class RecordedFileCalls : public fl::FileCalls {
 public:
  // From the `from`-th call recorded as `call` on, calls recorded so fail
  // with `error`; a `call` that ends in "*" stands for every call that begins
  // with what comes before it ("sync folder *": every folder). A write first
  // puts `room` bytes of its text in (a write that stops short); with an
  // `error` of 0 that is all that goes wrong, and the writes after it go in
  // whole.
  struct Failure {
    std::string call;
    int from = 1;
    int error = 0;
    size_t room = 0;
  };

  RecordedFileCalls() { fl::FileCalls::setCurrent(this); }
  ~RecordedFileCalls() override { fl::FileCalls::setCurrent(nullptr); }
  RecordedFileCalls(const RecordedFileCalls&) = delete;
  RecordedFileCalls& operator=(const RecordedFileCalls&) = delete;

  ssize_t write(const std::string& path, int fd, const void* data, size_t size) override {
    if (!fails("write " + path)) return FileCalls::write(path, fd, data, size);
    if (failure->room > 0) {
      size_t part = std::min(size, failure->room);
      failure->room -= part;
      return FileCalls::write(path, fd, data, part);
    }
    if (failure->error == 0) {
      failure.reset();
      return FileCalls::write(path, fd, data, size);
    }
    errno = failure->error;
    return -1;
  }
  int syncData(const std::string& path, int fd) override {
    return fails("sync " + path) ? failWith() : FileCalls::syncData(path, fd);
  }
  int rename(const std::string& from, const std::string& to) override {
    return fails("rename " + from + " " + to) ? failWith() : FileCalls::rename(from, to);
  }
  int syncFolder(const std::string& folder, int fd) override {
    return fails("sync folder " + folder) ? failWith() : FileCalls::syncFolder(folder, fd);
  }

  // How many of the calls recorded are `call` (or, as above, begin so).
  int count(const std::string& call) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const std::string& recorded) { return standsFor(call, recorded); }));
  }

  std::vector<std::string> calls;
  std::optional<Failure> failure;
  // Told of each call as it is recorded, before it is made.
  std::function<void(const std::string& call)> onCall;

 private:
  // Records `call`; whether it is to fail.
  bool fails(const std::string& call) {
    calls.push_back(call);
    if (onCall) onCall(call);
    return failure && standsFor(failure->call, call) && count(failure->call) >= failure->from;
  }
  static bool standsFor(const std::string& pattern, const std::string& call) {
    if (pattern.ends_with('*')) return call.starts_with(std::string_view(pattern).substr(0, pattern.size() - 1));
    return call == pattern;
  }
  int failWith() {
    errno = failure->error;
    return -1;
  }
};
