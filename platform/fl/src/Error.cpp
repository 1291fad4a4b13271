/*
 * Builds errors that carry the call stack from where they were made, using glibc backtrace and the
 * C++ ABI demangler, and quotes values for messages, cutting long ones short.
 */
#include "fl/Error.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

#include "fl/Utf8.h"

namespace fl {

namespace {

// backtrace_symbols gives "binary(mangled+0x1f) [0x...]"; keep the demangled
// function name where there is one, else the whole entry.
std::string readableFrame(const char* symbol) {
  std::string entry(symbol);
  auto open = entry.find('(');
  // '+' is searched from '(' on, so a '+' inside the binary's path is not taken.
  auto plus = entry.find('+', open == std::string::npos ? 0 : open);
  // An entry with no symbol name, such as "bin(+0x1f)", is returned whole.
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return entry;
  std::string mangled = entry.substr(open + 1, plus - open - 1);
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
  // When demangling fails, as for a plain C name, the name between '(' and '+' is kept.
  return status == 0 && name ? std::string(name.get()) : mangled;
}

}  // namespace

std::vector<std::string> captureCallStack(int skip) {
  // At most 64 frames are captured.
  void* frames[64];
  int count = backtrace(frames, 64);
  std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
  std::vector<std::string> lines;
  if (!symbols) return lines;
  // Starting at skip + 1 drops this function's own frame plus `skip` callers; Error passes 1 to
  // drop its constructor.
  for (int i = skip + 1; i < count; ++i) lines.push_back(readableFrame(symbols.get()[i]));
  return lines;
}

Error::Error(const std::string& message)
    : std::runtime_error(message), callStack_(captureCallStack(1)) {}

EndOfInput::EndOfInput(const std::string& path)
    : Error("Eof: no more lines to read in " + path) {}

std::string quoteValue(std::string_view value) {
  constexpr size_t kMostQuoted = 200;
  if (value.size() <= kMostQuoted) return "\"" + std::string(value) + "\"";
  size_t end = kMostQuoted;
  while (end > 0 && isContinuationByte(value[end])) --end;
  return "\"" + std::string(value.substr(0, end)) + "...\" (" + std::to_string(value.size()) + " bytes)";
}

}  // namespace fl
