/*
 * Wraps text to a number of UTF-8 characters per line. wrapText splits the text at its line feeds
 * and passes each line to wrapLine. wrapLine adds words one at a time, each joined to the last by
 * one space, and starts a new output line when the next word would not fit. It cuts a word longer
 * than a line into pieces of lineLength characters.
 */
#include "WrapText.h"

#include <algorithm>

#include "fl/Utf8.h"

namespace fl {

namespace {

// Appends one line of `text` (no line feeds in it) to `out`, wrapped.
void wrapLine(std::string_view line, size_t lineLength, std::string& out) {
  size_t used = 0;  // characters on the output's current line
  // The <= bound lets the loop run once past the last space, so the final word, and an empty line,
  // are still added.
  for (size_t begin = 0; begin <= line.size();) {
    size_t end = std::min(line.find(' ', begin), line.size());
    std::string_view word = line.substr(begin, end - begin);
    size_t length = characterCount(word);
    // With lineLength 5, "ab cd" stays on one line because 2 + 1 + 2 = 5.
    if (begin > 0 && used + 1 + length <= lineLength) {
      out.append(" ").append(word);
      used += 1 + length;
    } else {
      if (begin > 0) out += '\n';
      for (; length > lineLength; length -= lineLength) {
        size_t cut = lengthOfCharacters(word, lineLength);
        out.append(word.substr(0, cut)).append("\n");
        word.remove_prefix(cut);
      }
      out += word;
      used = length;
    }
    begin = end + 1;
  }
}

}  // namespace

std::string wrapText(std::string_view text, size_t lineLength) {
  // A length of 0 would keep the piece-cutting loop in wrapLine from ever shortening a word, so it
  // is raised to 1.
  lineLength = std::max<size_t>(lineLength, 1);
  std::string wrapped;
  for (size_t begin = 0; begin <= text.size();) {
    size_t end = std::min(text.find('\n', begin), text.size());
    if (begin > 0) wrapped += '\n';
    wrapLine(text.substr(begin, end - begin), lineLength, wrapped);
    begin = end + 1;
  }
  return wrapped;
}

}  // namespace fl
