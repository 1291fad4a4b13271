#include "Messages.h"

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::string composeMessage(std::string text, const std::vector<std::pair<std::string, std::string>>& placeholders) {
  for (const auto& [placeholder, value] : placeholders) replaceAll(text, placeholder, value);
  std::erase(text, '"');
  return text;
}

std::string quoteValue(std::string_view value) {
  constexpr size_t kMostQuoted = 200;
  if (value.size() <= kMostQuoted) return "\"" + std::string(value) + "\"";
  size_t end = kMostQuoted;
  // A UTF-8 continuation byte (10xxxxxx) would split a character.
  while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) --end;
  return "\"" + std::string(value.substr(0, end)) + "...\" (" + std::to_string(value.size()) + " bytes)";
}
