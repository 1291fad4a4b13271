#pragma once

#include <string>
#include <utility>
#include <vector>

// Replaces every occurrence of `from` in `text` by `to`, left to right.
void replaceAll(std::string& text, const std::string& from, const std::string& to);

// The number of lines of `text`: one more than its line feeds.
int lineCount(const std::string& text);

// The texts in order, with `separator` between them ("001.tfl, 002.tfl").
std::string listed(const std::vector<std::string>& texts, const std::string& separator = ", ");

// Message composition: every occurrence of each placeholder is replaced by its
// value, one placeholder after the other in the order given, then every
// double-quote character is removed from the whole text.
std::string composeMessage(std::string text, const std::vector<std::pair<std::string, std::string>>& placeholders);

