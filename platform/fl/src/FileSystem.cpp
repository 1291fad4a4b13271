#include "fl/FileSystem.h"

#include <filesystem>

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

void copyFile(const std::string& from, const std::string& to) {
  std::error_code error;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
  if (error) throw Error("cannot copy " + from + " to " + to + ": " + error.message());
}

}  // namespace FileSystem

}  // namespace fl
