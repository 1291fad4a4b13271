#include "fl/FileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "fl/Error.h"
#include "fl/FileCalls.h"

namespace fl {

namespace FileSystem {

namespace {

// The system's reason for the failed call that set errno, and the step that
// failed.
std::string reason(const std::string& step) { return std::string(std::strerror(errno)) + " (" + step + ")"; }

// Whether a failed fsync of a folder says that its file system cannot force
// folders to disk at all (EINVAL: VirtualBox shared folders; ENOTSUP: some
// network file systems), rather than that forcing failed.
bool cannotForceFolders(int error) { return error == EINVAL || error == ENOTSUP; }

// Forces the names in the folder of `path` to disk, so that a rename into it
// lasts; unset when that worked or the file system cannot do it (as databases
// do, the file's own forcing then has to do), else why not.
std::optional<std::string> syncFolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  std::string step = "forcing the folder " + folder + " to disk after the rename";
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return reason(step);
  std::optional<std::string> failure;
  if (FileCalls::current().syncFolder(folder, fd) != 0 && !cannotForceFolders(errno)) failure = reason(step);
  ::close(fd);
  return failure;
}

// The steps of writeFile; unset when all of them worked, else why not. The
// file beside `path` goes when a step before the rename fails.
std::optional<std::string> replaceWhole(const std::string& path, std::string_view content) {
  const std::string beside = path + ".new";
  int fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return reason("creating " + beside);
  size_t written = 0;
  std::optional<std::string> failure = writeAll(beside, fd, content, written);
  if (!failure && FileCalls::current().syncData(beside, fd) != 0) failure = reason("forcing " + beside + " to disk");
  if (::close(fd) != 0 && !failure) failure = reason("closing " + beside);
  if (!failure && FileCalls::current().rename(beside, path) != 0)
    failure = reason("renaming " + beside + " over it");
  if (failure) {
    std::remove(beside.c_str());
    return failure;
  }
  return syncFolderOf(path);
}

}  // namespace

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

void writeFile(const std::string& path, std::string_view content) {
  if (auto failure = replaceWhole(path, content)) throw Error("cannot write " + path + ": " + *failure);
}

void copyFile(const std::string& from, const std::string& to) {
  auto fail = [&](const std::string& why) { throw Error("cannot copy " + from + " to " + to + ": " + why); };
  std::unique_ptr<std::FILE, decltype(&std::fclose)> source(std::fopen(from.c_str(), "rb"), &std::fclose);
  if (!source) fail(std::strerror(errno));
  std::string content;
  char buffer[1 << 16];
  for (size_t count; (count = std::fread(buffer, 1, sizeof buffer, source.get())) > 0;) content.append(buffer, count);
  if (std::ferror(source.get())) fail(reason("reading " + from));
  if (auto failure = replaceWhole(to, content)) fail(*failure);
}

void syncFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || FileCalls::current().syncData(path, fd) != 0) {
    std::string why = std::strerror(errno);
    if (fd >= 0) ::close(fd);
    throw Error("cannot force " + path + " to disk: " + why);
  }
  ::close(fd);
}

}  // namespace FileSystem

}  // namespace fl
