/*
 * Reads and writes text files line by line over stdio, checking each call against the mode the
 * stream was opened in. readLine accepts LF, CR LF or a lone CR as line ends and drops a byte
 * order mark from the first line. In append mode a newline is added before the first write when
 * the file does not already end with one. appendLine writes through the descriptor and cuts the
 * file back to its old length if writing fails. Every failure throws an Error naming the path and
 * the system's reason.
 */
#include "fl/TextStream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "fl/Error.h"
#include "fl/FileCalls.h"

namespace fl {

namespace {

// The UTF-8 byte order mark.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

TextStream TextStream::open(const std::string& path, const char* flags, Mode mode, const char* purpose) {
  TextStream stream;
  stream.path_ = path;
  stream.mode_ = mode;
  stream.file_.reset(std::fopen(path.c_str(), flags));
  if (!stream.file_) throw Error("cannot open " + path + " for " + purpose + ": " + std::strerror(errno));
  return stream;
}

TextStream TextStream::openRead(const std::string& path) { return open(path, "rb", Mode::Read, "reading"); }

TextStream TextStream::openWrite(const std::string& path) { return open(path, "wb", Mode::Write, "writing"); }

// Open for reading too, so that the first write can look at the last byte.
TextStream TextStream::openAppend(const std::string& path) { return open(path, "a+b", Mode::Append, "appending"); }

void TextStream::fail(const std::string& what) const {
  throw Error("cannot " + what + " " + (path_.empty() ? std::string("a closed file") : path_) + ": " +
              std::strerror(errno));
}

std::string TextStream::readLine() {
  if (!file_ || mode_ != Mode::Read) {
    // errno is set so that the message gives a bad-descriptor reason.
    errno = EBADF;
    fail("read from");
  }
  std::string line;
  int c;
  bool any = false;
  while ((c = std::fgetc(file_.get())) != EOF) {
    any = true;
    if (c == '\n') break;
    if (c == '\r') {
      // CR LF, or a lone CR as old Mac files end their lines.
      int next = std::fgetc(file_.get());
      // The byte after a CR is put back unless it completes CR LF or is end of file.
      if (next != '\n' && next != EOF) std::ungetc(next, file_.get());
      break;
    }
    line.push_back(static_cast<char>(c));
  }
  if (std::ferror(file_.get())) fail("read from");
  // `any` tells an empty line ("\n" gives "") from end of input, which throws; a last line with no
  // line end is still returned.
  if (!any) throw EndOfInput(path_);
  // Only the very first line read can lose a byte order mark.
  if (!readBefore_ && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
  readBefore_ = true;
  return line;
}

std::string TextStream::lineEndOwed() const {
  // Only an append stream owes a line end, and only before its first write; an empty file or a
  // failing stat or read owes none.
  if (mode_ != Mode::Append || wroteBefore_) return "";
  int fd = fileno(file_.get());
  struct stat status;
  char last;
  // pread reads the last byte without moving the stream's position: a file holding "a" owes "\n".
  if (fstat(fd, &status) != 0 || status.st_size == 0 || pread(fd, &last, 1, status.st_size - 1) != 1) return "";
  return last == '\n' ? "" : "\n";
}

void TextStream::write(std::string_view text) {
  if (!file_ || mode_ == Mode::Read) {
    errno = EBADF;
    fail("write to");
  }
  // An empty write writes nothing, not even an owed line end, and does not count as the first
  // write.
  if (text.empty()) return;
  std::string lineEnd = lineEndOwed();
  if (std::fwrite(lineEnd.data(), 1, lineEnd.size(), file_.get()) != lineEnd.size() ||
      std::fwrite(text.data(), 1, text.size(), file_.get()) != text.size())
    fail("write to");
  wroteBefore_ = true;
}

void TextStream::appendLine(std::string_view line) {
  if (!file_ || mode_ != Mode::Append) {
    errno = EBADF;
    fail("append a line to");
  }
  // Buffered data goes out first, so it lands before the line and is counted in the length taken
  // next.
  flush();
  int fd = fileno(file_.get());
  struct stat before;
  // This length is what the file is cut back to if the write fails.
  if (fstat(fd, &before) != 0) fail("append a line to");
  std::string text = lineEndOwed() + std::string(line);
  size_t done = 0;
  auto failure = writeAll(path_, fd, text, done);
  if (!failure) {
    wroteBefore_ = true;
    return;
  }
  std::string what = *failure;
  // Part of the line may be in the file: cut it back.
  if (::ftruncate(fd, before.st_size) != 0 && done > 0)
    what += "; part of the line is left in the file, as cutting it back failed: " + std::string(std::strerror(errno));
  else
    what += "; the file keeps its length before the line";
  throw Error("cannot write to " + path_ + ": " + what);
}

void TextStream::flush() {
  if (file_ && mode_ != Mode::Read && std::fflush(file_.get()) != 0) fail("write to");
}

void TextStream::close() {
  if (!file_) return;
  // The pointer is released first, so the file is closed once even when fail throws, and a later
  // close returns early; close failures are ignored in read mode.
  std::FILE* file = file_.release();
  if (std::fclose(file) != 0 && mode_ != Mode::Read) fail("finish writing");
}

}  // namespace fl
