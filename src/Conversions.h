#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ValueArray.h"

// The conversions between numbers and text that every step of the task uses.

// An Int in decimal.
std::string toText(int32_t value);
// A Float with up to 15 significant digits and no trailing zeros (3 prints as
// "3"); "NaN", "Infinity" and "-Infinity" for the values that are no number.
std::string toText(double value);
// A text as it is; unset as "null".
std::string toText(const std::optional<std::string>& text);
// A dynamic value by its kind; unset as "null".
std::string toText(const Value& value);

// A Float to an Int, the fraction dropped toward zero; NaN gives 0 and values
// beyond the Int range give the nearest bound.
int32_t toInteger(double value);

// The leading integer of a text (white space skipped, then a sign and
// digits); none when the text does not begin with one or is unset. Values
// beyond the Int range give the nearest bound.
std::optional<int32_t> parseInteger(const std::optional<std::string>& text);
// The leading number of a text (white space skipped, then a sign, digits, a
// fraction and an exponent); NaN when there is none or the text is unset.
double parseNumber(const std::optional<std::string>& text);

// The largest integer not above x + 0.5.
double roundHalfUp(double x);

// 32-bit Int addition that wraps around as the task's Int arithmetic does.
int32_t addInt(int32_t a, int32_t b);

// A session number as text, with leading zeros to at least three digits
// ("001", "042", "1000").
std::string threeDigits(int32_t number);

// The local date and time as "2019-05-07 09:30:05".
std::string currentDateTime();

// Cells of the trial table and other dynamic values.
// The text of a value: a text as it is, a number by toText, unset "null".
inline std::string cellText(const Value& cell) { return toText(cell); }
// True when the cell is exactly the text `text` (an unset cell is no text).
bool isText(const Value& cell, const std::string& text);
// The integer value of a cell: its leading integer, 0 when it has none or is
// unset; an Int or Float cell by toInteger.
int32_t cellInteger(const Value& cell);
// The number of a cell: its leading number, 0 when a text has none; NaN for
// an unset cell, so that every comparison with it is false.
double cellNumber(const Value& cell);
// parseNumber of a cell: NaN for a text without a leading number and for an
// unset cell.
double cellParseNumber(const Value& cell);
