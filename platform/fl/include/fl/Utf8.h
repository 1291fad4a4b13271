#pragma once

#include <cstddef>
#include <string_view>

namespace fl {

// True for a byte 10xxxxxx, which continues a UTF-8 character: cutting text
// or placing a caret before it would split the character.
inline bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The number of characters of the UTF-8 `text`.
inline size_t characterCount(std::string_view text) {
  size_t count = 0;
  for (char byte : text) count += !isContinuationByte(byte);
  return count;
}

}  // namespace fl
