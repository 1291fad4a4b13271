// Splits lines of the task's files into fields with PCRE2 patterns, trims spaces, tests for blank
// and all-digit text, and finds a number written with a decimal comma. Each pattern is compiled
// once into a function-local static Splitter. Its split walks the matches left to right and keeps
// the text between them.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "TextFiles.h"

#include <pcre2.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace {

// A compiled pattern that splits text at each of its matches.
class Splitter {
 public:
  explicit Splitter(const char* pattern) {
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, 0, &errorCode,
                          &errorOffset, nullptr);
    if (!code_) throw fl::Error(std::string("cannot compile the field pattern ") + pattern);
  }
  ~Splitter() { pcre2_code_free(code_); }
  Splitter(const Splitter&) = delete;
  Splitter& operator=(const Splitter&) = delete;

  std::vector<std::string> split(std::string_view text) const {
    // The match data is sized from the pattern, and the unique_ptr frees it even when emplace_back
    // throws.
    std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data*)> match(
        pcre2_match_data_create_from_pattern(code_, nullptr), pcre2_match_data_free);
    std::vector<std::string> fields;
    PCRE2_SIZE start = 0;
    PCRE2_SIZE fieldStart = 0;
    while (start <= text.size()) {
      int found = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, 0, match.get(),
                              nullptr);
      if (found < 0) break;
      PCRE2_SIZE* range = pcre2_get_ovector_pointer(match.get());
      fields.emplace_back(text.substr(fieldStart, range[0] - fieldStart));
      fieldStart = range[1];
      // After an empty match the search steps one unit on, so it cannot match at the same place
      // again and loop forever.
      start = range[1] > range[0] ? range[1] : range[1] + 1;
    }
    // The text after the last match is the final field, so "a,b," gives "a", "b" and an empty
    // field.
    fields.emplace_back(text.substr(fieldStart));
    return fields;
  }

 private:
  pcre2_code* code_;
};

}  // namespace

std::vector<std::string> splitFields(std::string_view line) {
  static const Splitter splitter("[\t\t,]+");
  return splitter.split(line);
}

std::vector<std::string> splitTrimmedFields(std::string_view line) {
  std::vector<std::string> fields = splitFields(line);
  for (std::string& field : fields) field = trimSpaces(field);
  return fields;
}

bool isBlankLine(std::string_view line) { return line.find_first_not_of(" \t,") == std::string_view::npos; }

std::vector<std::string> splitTabCells(std::string_view line) {
  static const Splitter splitter("\t+");
  return splitter.split(line);
}

std::string trimSpaces(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  // Only space characters are trimmed, not TABs. For " 7 " both ends are at index 1, so the length
  // is 1.
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::optional<std::string> decimalCommaNumber(std::string_view text) {
  auto isDigit = [&](size_t at) { return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); };
  for (size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',', comma + 1)) {
    // A comma needs a digit on both sides. In "x,1" or "1, 2" it is skipped, and the search goes
    // on to the next comma.
    if (comma == 0 || !isDigit(comma - 1) || !isDigit(comma + 1)) continue;
    size_t start = comma - 1;
    while (start > 0 && isDigit(start - 1)) --start;
    size_t end = comma + 1;
    while (isDigit(end)) ++end;
    return std::string(text.substr(start, end - start));
  }
  return std::nullopt;
}

std::string withDecimalPoint(std::string number) {
  std::replace(number.begin(), number.end(), ',', '.');
  return number;
}

bool isDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}
