#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fl {

// `text` broken into lines of at most `lineLength` characters (UTF-8), for a
// message box that does not wrap by itself. Lines break at a space, which
// the break replaces; a word longer than a line is broken between its
// characters. The text's own line feeds stay.
std::string wrapText(std::string_view text, size_t lineLength);

}  // namespace fl
