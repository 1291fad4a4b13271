#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace fl {

// Whether a line of text (UTF-8, no line feed) fits where it is shown.
using LineFits = std::function<bool(std::string_view line)>;

// `text` broken into lines that fit, for a box or a field that does not wrap
// by itself. Lines break at a space, which the break replaces; a word that
// does not fit a line of its own is broken between its characters (one
// character at least on each line). The text's own line feeds stay.
std::string wrapText(std::string_view text, const LineFits& fits);
// The same for lines of at most `lineLength` characters.
std::string wrapText(std::string_view text, size_t lineLength);

}  // namespace fl
