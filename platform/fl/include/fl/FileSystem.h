#pragma once

#include <string>

namespace fl {

// Plain file-system operations on paths relative to the working directory;
// each throws an Error naming the path when it fails.
namespace FileSystem {
bool exists(const std::string& path);
void createDirectory(const std::string& path);
void deleteFile(const std::string& path);
// Copies `from` over `to`, replacing it whole: a failed copy leaves `to` as
// it was.
void copyFile(const std::string& from, const std::string& to);
}  // namespace FileSystem

}  // namespace fl
