#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fl {

// The project's one error type: its text says which file or asset and what was
// wrong; it records the call stack where it was raised for the error report.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message);
  const std::vector<std::string>& callStack() const { return callStack_; }

 private:
  std::vector<std::string> callStack_;
};

// Raised by a line reader when a read starts at the end of its file. Read loops
// end on it; where nothing catches it, it is reported like any other error.
class EndOfInput : public Error {
 public:
  explicit EndOfInput(const std::string& path);
};

// Thrown by System::exit: unwinds to the event loop or the process entry,
// which end with `code`. Not an error.
struct ExitRequest {
  int code;
};

// A value taken from a file, in double quotes, for an error or a note on
// stderr. A value longer than 200 bytes is cut there (at a character
// boundary) and marked with "..." and its length, so that no message grows
// with its file.
std::string quoteValue(std::string_view value);

// The current call stack as readable lines, innermost first, without the
// `skip` innermost frames.
std::vector<std::string> captureCallStack(int skip);

}  // namespace fl
