/*
 * Converts between the task's numbers and text and reads numbers out of dynamic cells. Both
 * parsers skip leading white space, take an optional sign and read only the longest numeric
 * prefix, ignoring what follows. parseInteger clamps the result through toInteger, and parseNumber
 * hands its checked prefix to strtod. The cell helpers choose among a cell's Int, Float and text
 * forms and differ in what an unset cell or a text with no number gives.
 */
#include "Conversions.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace {

// The bounds are doubles so that a double is compared before any cast, since casting an
// out-of-range double to int32_t is undefined behaviour.
constexpr double kIntMin = std::numeric_limits<int32_t>::min();
constexpr double kIntMax = std::numeric_limits<int32_t>::max();

size_t skipSpace(const std::string& text, size_t at) {
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

size_t skipDigits(const std::string& text, size_t at) {
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

std::optional<std::string> textOf(const Value& cell) {
  if (const auto* text = std::get_if<std::string>(&cell)) return *text;
  return std::nullopt;
}

}  // namespace

std::string toText(int32_t value) { return std::to_string(value); }

std::string toText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[32];
  // %.15g drops trailing zeros and switches to an exponent for large values: 0.5 gives "0.5" and
  // 1e20 gives "1e+20".
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

std::string toText(const std::optional<std::string>& text) { return text ? *text : "null"; }

std::string toText(const Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* number = std::get_if<int32_t>(&value)) return toText(*number);
  if (const auto* number = std::get_if<double>(&value)) return toText(*number);
  return "null";
}

int32_t toInteger(double value) {
  if (std::isnan(value)) return 0;
  if (value <= kIntMin) return std::numeric_limits<int32_t>::min();
  if (value >= kIntMax) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

std::optional<int32_t> parseInteger(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  size_t start = skipSpace(*text, 0);
  size_t digits = start < text->size() && ((*text)[start] == '-' || (*text)[start] == '+') ? start + 1 : start;
  size_t end = skipDigits(*text, digits);
  // No digit after the optional sign gives none: "", "-" and " x" all do.
  if (end == digits) return std::nullopt;
  double value = 0;
  // The digits are summed in a double, so a long run cannot overflow; "99999999999" clamps to
  // 2147483647.
  for (size_t i = digits; i < end; ++i) value = value * 10 + ((*text)[i] - '0');
  return toInteger((*text)[start] == '-' ? -value : value);
}

double parseNumber(const std::optional<std::string>& text) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  if (!text) return kNaN;
  size_t start = skipSpace(*text, 0);
  size_t at = start < text->size() && ((*text)[start] == '-' || (*text)[start] == '+') ? start + 1 : start;
  size_t integerEnd = skipDigits(*text, at);
  size_t end = integerEnd;
  if (end < text->size() && (*text)[end] == '.') end = skipDigits(*text, end + 1);
  // "." and "-." hold no digit and give NaN, while "5." and ".5" each hold one.
  if (integerEnd == at && end <= integerEnd + 1) return kNaN;  // no digit at all
  if (end < text->size() && ((*text)[end] == 'e' || (*text)[end] == 'E')) {
    size_t exponent = end + 1;
    if (exponent < text->size() && ((*text)[exponent] == '-' || (*text)[exponent] == '+')) ++exponent;
    size_t exponentEnd = skipDigits(*text, exponent);
    // An exponent marker with no digits after it is left out: "2e" and "2e+" read as 2.
    if (exponentEnd > exponent) end = exponentEnd;
  }
  // The prefix is checked above, so strtod reads exactly it (in the C locale,
  // which the program never changes); overflow gives an infinity.
  return std::strtod(text->substr(start, end - start).c_str(), nullptr);
}

// Halves go toward positive infinity: 2.5 gives 3 and -2.5 gives -2.
double roundHalfUp(double x) { return std::floor(x + 0.5); }

int32_t addInt(int32_t a, int32_t b) {
  // Unsigned addition wraps modulo 2^32 without signed overflow, and the conversion back is
  // modular in C++20: 2147483647 + 1 gives -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

std::string threeDigits(int32_t number) {
  std::string text = toText(number);
  while (text.size() < 3) text = "0" + text;
  return text;
}

std::string currentDateTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r is the POSIX reentrant form and fills `local` with the local time.
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
  return buffer;
}

bool isText(const Value& cell, const std::string& text) {
  const auto* cellText = std::get_if<std::string>(&cell);
  return cellText && *cellText == text;
}

int32_t cellInteger(const Value& cell) {
  if (const auto* number = std::get_if<int32_t>(&cell)) return *number;
  if (const auto* number = std::get_if<double>(&cell)) return toInteger(*number);
  // A text cell takes its leading integer, so "12abc" gives 12; an unset cell or a text with no
  // number gives 0.
  return parseInteger(textOf(cell)).value_or(0);
}

double cellNumber(const Value& cell) {
  // An unset cell gives NaN, while a text with no leading number gives 0: "abc" reads as 0.
  if (isUnset(cell)) return std::numeric_limits<double>::quiet_NaN();
  if (const auto* number = std::get_if<int32_t>(&cell)) return *number;
  if (const auto* number = std::get_if<double>(&cell)) return *number;
  double value = parseNumber(textOf(cell));
  return std::isnan(value) ? 0 : value;
}

double cellParseNumber(const Value& cell) {
  // Unlike cellNumber, a text with no number stays NaN here, and so does an unset cell, because
  // textOf gives none for it.
  if (const auto* number = std::get_if<int32_t>(&cell)) return *number;
  if (const auto* number = std::get_if<double>(&cell)) return *number;
  return parseNumber(textOf(cell));
}
