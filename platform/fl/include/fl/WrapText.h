#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fl/TextFormat.h"

namespace fl {

// A piece of a text: its bytes from `begin` up to `end`.
struct TextSpan {
  size_t begin;
  size_t end;
  bool operator==(const TextSpan&) const = default;
};

// Whether the piece of a text from byte `begin` up to `end` fits on a line.
using SpanFits = std::function<bool(size_t begin, size_t end)>;

// The lines into which the line `line` of `text` (no line feed in it) wraps,
// the one rule for text that is wider than where it is shown. Lines break at
// a space, which the break replaces (no line holds it); a word that does not
// fit a line of its own is broken between its characters (one character at
// least on each line).
std::vector<TextSpan> wrapLine(std::string_view text, TextSpan line, const SpanFits& fits);

// Whether the piece of a text from byte `begin` up to `end` fits on line
// `index` (0 the first) of the lines into which a line wraps.
using IndexedSpanFits = std::function<bool(size_t index, size_t begin, size_t end)>;

// wrapLine for lines that need not all be alike, such as lines beside
// something that takes part of their width.
std::vector<TextSpan> wrapLine(std::string_view text, TextSpan line, const IndexedSpanFits& fits);

// Whether a line of text (UTF-8, no line feed) fits where it is shown.
using LineFits = std::function<bool(std::string_view line)>;

// `text` broken into lines that fit (wrapLine), for a box or a field that
// does not wrap by itself. The text's own line feeds stay.
std::string wrapText(std::string_view text, const LineFits& fits);
// The same where each line has a room of its own: `fits` is asked with the
// line's index among all the lines of the wrapped text (0 the first).
std::string wrapText(std::string_view text, const IndexedSpanFits& fits);
// The same for lines of at most `lineLength` characters.
std::string wrapText(std::string_view text, size_t lineLength);
// The same for lines no wider than `lineWidth` pixels in `format`, as the
// current host measures them (TextMeasure).
std::string wrapText(std::string_view text, const TextFormat& format, double lineWidth);

}  // namespace fl
