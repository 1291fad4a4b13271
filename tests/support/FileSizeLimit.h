#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <iostream>

// While it exists, no file of this process can grow past `bytes`: a write
// that would fails (EFBIG) or stops short at the limit, as on a full disk,
// instead of raising SIGXFSZ. The limit and the signal's handling are put
// back afterwards, and so is the standard streams' good state: a line that
// the limit kept out of a stderr redirected to a file (as a test's capture
// of it is) would leave std::cerr failed, and every later line of the
// process lost.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : previousHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
    std::clearerr(stdout);
    std::clearerr(stderr);
    std::cout.clear();
    std::cerr.clear();
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  void (*previousHandler_)(int);
  rlimit previous_{};
};
