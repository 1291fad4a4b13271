#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fl/Error.h"
#include "fl/TextStream.h"

// The fields of a line of the task's data, configuration and trial files:
// the texts around every run of TAB and comma characters (the pattern
// "[\t\t,]+"). A separator at either end gives an empty field there; an empty
// line is one empty field.
std::vector<std::string> splitFields(std::string_view line);

// The fields of a line as splitFields gives them, each without the spaces
// around it: a space typed before or after a value ("999 ", ", 2") is no part
// of it.
std::vector<std::string> splitTrimmedFields(std::string_view line);

// The texts around every run of TABs in `line`: the cells of a line of the
// locale table, and the cells of a TAB-separated row as written.
std::vector<std::string> splitTabCells(std::string_view line);

// Field `index` of a split line; unset past the last one.
inline std::optional<std::string> fieldAt(const std::vector<std::string>& fields, size_t index) {
  if (index < fields.size()) return fields[index];
  return std::nullopt;
}

// A value as the task reads it from a field: `text` without the spaces at
// its start and end.
std::string trimSpaces(std::string_view text);

// True for a text of one digit or more and nothing else.
bool isDigits(std::string_view text);

// The first number written with a decimal comma in `text` ("0,5" in
// "onset 0,5 s"), if any.
std::optional<std::string> decimalCommaNumber(std::string_view text);
// `number` with its decimal comma written as a point ("0,5" gives "0.5").
std::string withDecimalPoint(std::string number);

// True when `line` holds nothing but spaces, TABs and commas: an empty line,
// or the empty row of a spreadsheet (",,,,").
bool isBlankLine(std::string_view line);

// Calls `handle` with every remaining row of `stream`, a table: each line up
// to the end of input, except the blank lines at its end, which an editor's
// extra line end leaves and which are no rows. A blank line between rows is
// handed on when the next row comes. Ends at the end of input and on nothing
// else (an EndOfInput raised by `handle` itself passes on).
template <class Handler>
void readEachRow(fl::TextStream& stream, Handler&& handle) {
  std::vector<std::string> blankLines;
  for (;;) {
    std::string line;
    try {
      line = stream.readLine();
    } catch (const fl::EndOfInput&) {
      return;
    }
    if (isBlankLine(line)) {
      blankLines.push_back(std::move(line));
      continue;
    }
    for (const std::string& blank : blankLines) handle(blank);
    blankLines.clear();
    handle(line);
  }
}
