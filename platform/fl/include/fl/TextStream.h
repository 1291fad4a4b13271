#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace fl {

// A text file open for reading line by line, or for writing or appending.
// A default-made stream is not open.
class TextStream {
 public:
  TextStream() = default;

  // Each throws an Error naming the file when it cannot be opened.
  static TextStream openRead(const std::string& path);
  static TextStream openWrite(const std::string& path);  // creates or empties
  static TextStream openAppend(const std::string& path);

  // The next line without its line end (a carriage return before the line
  // feed is dropped; a last line without a line feed counts). Throws
  // EndOfInput when the read starts at the end of the file.
  std::string readLine();
  // Writes `text` unchanged.
  void write(std::string_view text);
  // Hands what was written to the operating system.
  void flush();
  void close();

  bool isOpen() const { return file_ != nullptr; }
  bool isReader() const { return reading_; }
  const std::string& path() const { return path_; }

 private:
  static TextStream open(const std::string& path, const char* mode, const char* purpose);
  [[noreturn]] void fail(const std::string& what) const;

  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  std::string path_;
  bool reading_ = false;
};

}  // namespace fl
