#pragma once

namespace fl {

// True for a byte 10xxxxxx, which continues a UTF-8 character: cutting text
// or placing a caret before it would split the character.
inline bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace fl
