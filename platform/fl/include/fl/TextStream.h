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
  // Nothing changes in the file until the first write, which first ends the
  // file's last line when it lacks a line end, so that the new text starts a
  // line of its own.
  static TextStream openAppend(const std::string& path);

  // The next line without its line end: a line feed, a carriage return and
  // line feed, or a lone carriage return (old Mac files) ends a line; a last
  // line without one counts. The first line
  // loses the UTF-8 byte-order mark that some editors and spreadsheets put
  // before the text. Throws EndOfInput when the read starts at the end of the
  // file.
  std::string readLine();
  // Writes `text` unchanged.
  void write(std::string_view text);
  // Appends `line` (its line end included) in one unbuffered write, whole or
  // not at all: when the write fails or stops short, the file is cut back to
  // its length before the line and an Error is thrown. Appenders only.
  void appendLine(std::string_view line);
  // Hands what was written to the operating system.
  void flush();
  void close();

  bool isOpen() const { return file_ != nullptr; }
  bool isReader() const { return mode_ == Mode::Read; }
  const std::string& path() const { return path_; }

 private:
  enum class Mode { Read, Write, Append };

  static TextStream open(const std::string& path, const char* flags, Mode mode, const char* purpose);
  [[noreturn]] void fail(const std::string& what) const;
  // "\n" when this appender's first write must end the file's last line.
  std::string lineEndOwed() const;

  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  std::string path_;
  Mode mode_ = Mode::Read;
  bool wroteBefore_ = false;
  bool readBefore_ = false;
};

}  // namespace fl
