#include "fl/WrapText.h"

#include <algorithm>

#include "fl/Utf8.h"

namespace fl {

namespace {

// The byte length of the longest start of `word` that fits, one character at
// least.
size_t fittingStart(std::string_view word, const LineFits& fits) {
  size_t length = nextBoundary(word, 0);
  for (size_t longer = nextBoundary(word, length); longer > length && fits(word.substr(0, longer));
       longer = nextBoundary(word, longer))
    length = longer;
  return length;
}

// Appends one line of `text` (no line feeds in it) to `out`, wrapped.
void wrapLine(std::string_view line, const LineFits& fits, std::string& out) {
  std::string current;  // the output's last line
  for (size_t begin = 0; begin <= line.size();) {
    size_t end = std::min(line.find(' ', begin), line.size());
    std::string_view word = line.substr(begin, end - begin);
    if (begin > 0 && fits(current + ' ' + std::string(word))) {
      current.append(" ").append(word);
    } else {
      if (begin > 0) out.append(current).append("\n");
      while (characterCount(word) > 1 && !fits(word)) {
        size_t cut = fittingStart(word, fits);
        out.append(word.substr(0, cut)).append("\n");
        word.remove_prefix(cut);
      }
      current = word;
    }
    begin = end + 1;
  }
  out += current;
}

}  // namespace

std::string wrapText(std::string_view text, const LineFits& fits) {
  std::string wrapped;
  for (size_t begin = 0; begin <= text.size();) {
    size_t end = std::min(text.find('\n', begin), text.size());
    if (begin > 0) wrapped += '\n';
    wrapLine(text.substr(begin, end - begin), fits, wrapped);
    begin = end + 1;
  }
  return wrapped;
}

std::string wrapText(std::string_view text, size_t lineLength) {
  lineLength = std::max<size_t>(lineLength, 1);
  return wrapText(text, [lineLength](std::string_view line) { return characterCount(line) <= lineLength; });
}

}  // namespace fl
