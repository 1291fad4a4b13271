#include "fl/TextStream.h"

#include <cerrno>
#include <cstring>

#include "fl/Error.h"

namespace fl {

TextStream TextStream::open(const std::string& path, const char* mode, const char* purpose) {
  TextStream stream;
  stream.path_ = path;
  stream.reading_ = mode[0] == 'r';
  stream.file_.reset(std::fopen(path.c_str(), mode));
  if (!stream.file_) throw Error("cannot open " + path + " for " + purpose + ": " + std::strerror(errno));
  return stream;
}

TextStream TextStream::openRead(const std::string& path) { return open(path, "rb", "reading"); }

TextStream TextStream::openWrite(const std::string& path) { return open(path, "wb", "writing"); }

TextStream TextStream::openAppend(const std::string& path) { return open(path, "ab", "appending"); }

void TextStream::fail(const std::string& what) const {
  throw Error("cannot " + what + " " + (path_.empty() ? std::string("a closed file") : path_) + ": " +
              std::strerror(errno));
}

std::string TextStream::readLine() {
  if (!file_ || !reading_) {
    errno = EBADF;
    fail("read from");
  }
  std::string line;
  int c;
  bool any = false;
  while ((c = std::fgetc(file_.get())) != EOF) {
    any = true;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  if (std::ferror(file_.get())) fail("read from");
  if (!any) throw EndOfInput(path_);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void TextStream::write(std::string_view text) {
  if (!file_ || reading_) {
    errno = EBADF;
    fail("write to");
  }
  if (std::fwrite(text.data(), 1, text.size(), file_.get()) != text.size()) fail("write to");
}

void TextStream::flush() {
  if (file_ && !reading_ && std::fflush(file_.get()) != 0) fail("write to");
}

void TextStream::close() {
  if (!file_) return;
  std::FILE* file = file_.release();
  if (std::fclose(file) != 0 && !reading_) fail("finish writing");
}

}  // namespace fl
