#pragma once

#include <cstddef>
#include <optional>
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

// The character boundary after byte offset `offset` of `text` (its end at
// most), and the one before it (0 at least).
inline size_t nextBoundary(std::string_view text, size_t offset) {
  if (offset >= text.size()) return text.size();
  do ++offset;
  while (offset < text.size() && isContinuationByte(text[offset]));
  return offset;
}
inline size_t previousBoundary(std::string_view text, size_t offset) {
  if (offset == 0) return 0;
  do --offset;
  while (offset > 0 && isContinuationByte(text[offset]));
  return offset;
}

// The byte length of the first `count` characters of `text` (all of it when
// it has fewer).
inline size_t lengthOfCharacters(std::string_view text, size_t count) {
  size_t end = 0;
  for (; count > 0 && end < text.size(); --count) end = nextBoundary(text, end);
  return end;
}

// The offset of the first byte of `text` that does not belong to a valid
// UTF-8 character (a NUL byte included), or none when all of it is UTF-8.
std::optional<size_t> firstInvalidUtf8Byte(std::string_view text);

}  // namespace fl
