#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Replaces every occurrence of `from` in `text` by `to`, left to right.
void replaceAll(std::string& text, const std::string& from, const std::string& to);

// Message composition: every occurrence of each placeholder is replaced by its
// value, one placeholder after the other in the order given, then every
// double-quote character is removed from the whole text.
std::string composeMessage(std::string text, const std::vector<std::pair<std::string, std::string>>& placeholders);

// A value taken from a file, in double quotes, for an error or a note on
// stderr. A value longer than 200 bytes is cut there (at a character
// boundary) and marked with "..." and its length, so that no message grows
// with its file.
std::string quoteValue(std::string_view value);
