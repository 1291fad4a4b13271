// The conversions between numbers and text, and the cell conversions of the
// trial table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>

#include "Conversions.h"

namespace {

// The int32_t bounds where toInteger and parseInteger clamp and where addInt wraps around.
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
// NaN never equals itself, so every case that expects it goes through sameNumber rather than plain
// equality.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

// Equal numbers, NaN included.
testing::AssertionResult sameNumber(double expected, double actual) {
  // The isnan pair lets two NaNs count as equal, which == alone never does; any other pair must
  // compare equal, so 0 and -0 also pass.
  if ((std::isnan(expected) && std::isnan(actual)) || expected == actual) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "expected " << expected << ", got " << actual;
}

}  // namespace

// The expected texts follow from rounding to 15 significant digits: 0.1 + 0.2 is stored just above
// 0.3 and prints as "0.3", 1.0 / 3 keeps fifteen 3s, and 123456.7890123456 rounds its fifteenth
// digit up to give 123456.789012346.
TEST(Conversions, FloatsPrintWithUpTo15SignificantDigitsAndNoTrailingZeros) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {3, "3"},
      {2.5, "2.5"},
      {-0.75, "-0.75"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {123456.7890123456, "123456.789012346"},
      {28.75, "28.75"},
      {1000, "1000"},
      {kNaN, "NaN"},
      {kInfinity, "Infinity"},
      {-kInfinity, "-Infinity"},
  };
  // The streamed value names the failing case in the message.
  for (const auto& [value, text] : cases) EXPECT_EQ(toText(value), text) << "for " << value;
}

// An unset optional text and an empty Value both print "null", while an empty text prints as
// empty; a Value holding 3.0 prints "3", as the plain double does.
TEST(Conversions, IntsTextsAndDynamicValuesPrintByTheirKind) {
  EXPECT_EQ(toText(int32_t{3}), "3");
  EXPECT_EQ(toText(kIntMin), "-2147483648");
  EXPECT_EQ(toText(std::optional<std::string>("Anon")), "Anon");
  EXPECT_EQ(toText(std::optional<std::string>()), "null");
  EXPECT_EQ(toText(std::optional<std::string>("")), "") << "the empty text is not unset";
  EXPECT_EQ(toText(Value()), "null");
  EXPECT_EQ(toText(Value(int32_t{7})), "7");
  EXPECT_EQ(toText(Value(2.5)), "2.5");
  EXPECT_EQ(toText(Value(3.0)), "3");
  EXPECT_EQ(toText(Value(std::string("-"))), "-");
}

// Fractions go toward zero, so -0.5 gives 0 and -2.9 gives -2; values beyond int32_t, infinities
// included, clamp to the nearest bound; NaN gives 0.
TEST(Conversions, ToIntegerDropsTheFractionTowardZeroAndStaysInRange) {
  const struct {
    double value;
    int32_t expected;
  } cases[] = {
      {2.9, 2},
      {-2.9, -2},
      {0.99, 0},
      {-0.5, 0},
      {1e10, kIntMax},
      {-1e10, kIntMin},
      {kInfinity, kIntMax},
      {-kInfinity, kIntMin},
      {2147483647.9, kIntMax},
      {-2147483648.9, kIntMin},
      {kNaN, 0},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(toInteger(value), expected) << "for " << value;
}

// Leading whitespace and one sign are skipped, then digits are read up to the first other
// character: "3.9" gives 3, "1e5" gives 1 and "0x1A" gives 0. With no digit right after the sign
// the result is unset, as for "- 5" and ".5"; too many digits clamp to a bound.
TEST(Conversions, ParseIntegerReadsTheLeadingInteger) {
  const struct {
    std::optional<std::string> text;
    std::optional<int32_t> expected;
  } cases[] = {
      {"42", 42},
      {"  42", 42},
      {"\t-7x", -7},
      {"+5", 5},
      {"3.9", 3},
      {"1e5", 1},
      {"0x1A", 0},
      {"007", 7},
      {"99999999999", kIntMax},
      {"-99999999999", kIntMin},
      {"-", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"abc", std::nullopt},
      {".5", std::nullopt},
      {"- 5", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  // toText prints the unset text as "null" in the message.
  for (const auto& [text, expected] : cases) EXPECT_EQ(parseInteger(text), expected) << "for " << toText(text);
}

// The exponent counts only when digits follow it, so "1e" and "1e+" read as 1. A comma ends the
// number ("29,3" gives 29), and the words "inf" and "nan" are not accepted and give NaN.
TEST(Conversions, ParseNumberReadsTheLeadingNumberOrGivesNaN) {
  const struct {
    std::optional<std::string> text;
    double expected;
  } cases[] = {
      {"2.5", 2.5},  {"  2.5", 2.5}, {"-2.5", -2.5}, {"+3", 3},        {".5", 0.5},   {"-.5", -0.5},
      {"5.", 5},     {"1e3", 1000},  {"1E-2", 0.01}, {"2.5e3x", 2500}, {"1e", 1},     {"1e+", 1},
      {"29,3", 29},  {"1.5.2", 1.5}, {"999", 999},   {"-", kNaN},      {"", kNaN},    {".", kNaN},
      {"abc", kNaN}, {"e5", kNaN},   {"inf", kNaN},  {"nan", kNaN},    {"- 1", kNaN}, {std::nullopt, kNaN},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_TRUE(sameNumber(expected, parseNumber(text))) << "for \"" << toText(text) << "\"";
}

// Halves go toward plus infinity, so -2.5 gives -2, where std::round would give -3.
TEST(Conversions, RoundHalfUpGoesTowardPlusInfinityAtHalves) {
  const struct {
    double value;
    double expected;
  } cases[] = {{2.5, 3}, {-2.5, -2}, {0.49, 0}, {-0.51, -1}, {7, 7}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(roundHalfUp(value), expected) << "for " << value;
}

// Zeros are added only up to three digits; longer numbers print unchanged, so 1000 stays "1000".
TEST(Conversions, ThreeDigitsPadsSessionNumbersToAtLeastThreeDigits) {
  const struct {
    int32_t number;
    const char* text;
  } cases[] = {{1, "001"}, {42, "042"}, {999, "999"}, {1000, "1000"}, {12345, "12345"}};
  for (const auto& [number, text] : cases) EXPECT_EQ(threeDigits(number), text);
}

// Addition wraps as two's complement: kIntMax + 1 becomes kIntMin and kIntMin - 1 becomes kIntMax.
TEST(Conversions, IntAdditionWrapsAround) {
  EXPECT_EQ(addInt(kIntMax, 1), kIntMin);
  EXPECT_EQ(addInt(kIntMin, -1), kIntMax);
  EXPECT_EQ(addInt(19, 1), 20);
}

// Only the form is checked, since the clock's value changes between runs; it is the form of the
// stamp that ends kHeader in the criterion tests.
TEST(Conversions, CurrentDateTimeHasTheDataFileForm) {
  EXPECT_TRUE(std::regex_match(currentDateTime(), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")))
      << currentDateTime();
}

// Only a text cell that matches byte for byte counts; an unset cell never does, not even against
// "null" or "", and "999.0" is not "999".
TEST(CellConversions, TextTestsCompareTheExactText) {
  const struct {
    Value cell;
    const char* text;
    bool equal;
  } cases[] = {
      {std::string("-"), "-", true},
      {std::string(" -"), "-", false},
      {std::string("999"), "999", true},
      {std::string("999.0"), "999", false},
      {std::string("True"), "true", false},
      {Value(), "null", false},
      {Value(), "", false},
      {std::string(""), "", true},
  };
  for (const auto& [cell, text, equal] : cases) EXPECT_EQ(isText(cell, text), equal) << toText(cell) << " vs " << text;
}

// For text with no leading digits, cellInteger and cellNumber give 0 while cellParseNumber gives
// NaN; an unset cell gives 0 as an integer but NaN as a number. "1e3" gives 1 as an integer,
// because the integer read stops at "e", and 1000 as a number.
TEST(CellConversions, CellsReadAsIntegersNumbersAndTexts) {
  const struct {
    Value cell;
    int32_t integer;
    double number;     // cellNumber
    double parsed;     // cellParseNumber
    const char* text;  // cellText
  } cases[] = {
      {std::string("3"), 3, 3, 3, "3"},
      {std::string(" 12abc"), 12, 12, 12, " 12abc"},
      {std::string("2.9"), 2, 2.9, 2.9, "2.9"},
      {std::string("-2.9"), -2, -2.9, -2.9, "-2.9"},
      {std::string("999.5"), 999, 999.5, 999.5, "999.5"},
      {std::string("1e3"), 1, 1000, 1000, "1e3"},
      {std::string("-"), 0, 0, kNaN, "-"},
      {std::string("true"), 0, 0, kNaN, "true"},
      {std::string(""), 0, 0, kNaN, ""},
      {Value(), 0, kNaN, kNaN, "null"},
      {Value(int32_t{4}), 4, 4, 4, "4"},
      {Value(2.7), 2, 2.7, 2.7, "2.7"},
  };
  for (const auto& [cell, integer, number, parsed, text] : cases) {
    // Each failure is labelled with the cell's text, so the case that failed can be found.
    SCOPED_TRACE(toText(cell));
    EXPECT_EQ(cellInteger(cell), integer);
    EXPECT_TRUE(sameNumber(number, cellNumber(cell)));
    EXPECT_TRUE(sameNumber(parsed, cellParseNumber(cell)));
    EXPECT_EQ(cellText(cell), text);
  }
}
