#pragma once

#include <string>
#include <string_view>

namespace fl {

// Plain file-system operations on paths relative to the working directory;
// each throws an Error naming the path when it fails.
namespace FileSystem {
bool exists(const std::string& path);
void createDirectory(const std::string& path);
void deleteFile(const std::string& path);
// Replaces the file `path` whole with `content`, so that neither a failure
// nor a power cut leaves it cut short or empty: the content is written beside
// it (`path` + ".new"), forced to disk and renamed over it, and then the
// folder is forced to disk, which makes the rename last (where the file
// system cannot force folders, answering EINVAL or ENOTSUP, that step is
// left out). A write that fails or stops short, or a failed rename, leaves
// `path` as it was and nothing beside it; the error names `path` and the
// system's reason.
void writeFile(const std::string& path, std::string_view content);
// Copies `from` over `to`, replacing it as writeFile does.
void copyFile(const std::string& from, const std::string& to);
// Forces what was written to the file `path` to disk (its data and the size
// that reading it needs).
void syncFile(const std::string& path);
}  // namespace FileSystem

}  // namespace fl
