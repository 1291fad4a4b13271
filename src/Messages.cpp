/*
 * Text helpers for messages: placeholder substitution followed by removal of double quotes,
 * joining texts with a separator, and counting lines.
 */
#include "Messages.h"

#include <algorithm>

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  // Searching resumes just past the inserted text, so replacing "a" by "aa" in "a" gives "aa"
  // instead of growing again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::string composeMessage(std::string text, const std::vector<std::pair<std::string, std::string>>& placeholders) {
  for (const auto& [placeholder, value] : placeholders) replaceAll(text, placeholder, value);
  std::erase(text, '"');
  return text;
}

std::string listed(const std::vector<std::string>& texts, const std::string& separator) {
  std::string list;
  for (size_t i = 0; i < texts.size(); ++i) list += (i == 0 ? "" : separator) + texts[i];
  return list;
}

int lineCount(const std::string& text) { return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')); }
