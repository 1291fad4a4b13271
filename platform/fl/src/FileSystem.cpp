#include "fl/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "fl/Error.h"

namespace fl {

namespace FileSystem {

bool exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

void createDirectory(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error) throw Error("cannot create the folder " + path + ": " + error.message());
}

void deleteFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::remove(path, error) || error)
    throw Error("cannot delete " + path + ": " + (error ? error.message() : "no such file"));
}

// The copy is made beside the target and renamed over it, so that a copy
// that fails (a full disk) leaves the target as it was, not cut short. The
// bytes go through stdio, which keeps the system's reason for a failed write
// (std::filesystem::copy_file reports a full disk as an input/output error).
void copyFile(const std::string& from, const std::string& to) {
  const std::string partial = to + ".new";
  auto fail = [&](int error) {
    std::remove(partial.c_str());
    throw Error("cannot copy " + from + " to " + to + ": " + std::strerror(error));
  };
  std::unique_ptr<std::FILE, decltype(&std::fclose)> source(std::fopen(from.c_str(), "rb"), &std::fclose);
  if (!source) fail(errno);
  std::FILE* target = std::fopen(partial.c_str(), "wb");
  if (!target) fail(errno);
  char buffer[1 << 16];
  for (size_t count; (count = std::fread(buffer, 1, sizeof buffer, source.get())) > 0;) {
    if (std::fwrite(buffer, 1, count, target) != count) {
      int error = errno;
      std::fclose(target);
      fail(error);
    }
  }
  if (std::ferror(source.get())) {
    std::fclose(target);
    fail(errno);
  }
  if (std::fclose(target) != 0) fail(errno);
  if (std::rename(partial.c_str(), to.c_str()) != 0) fail(errno);
}

}  // namespace FileSystem

}  // namespace fl
