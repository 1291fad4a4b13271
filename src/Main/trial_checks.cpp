// The checks of a session's trial table before its data file is created. A
// table whose rows would run junk trials is refused, naming the file and the
// row: the session then uses up no session number.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <iostream>
#include <vector>

#include "Conversions.h"
#include "Main.h"
#include "TextFiles.h"

namespace {

// A block of the table: the row that opens it (row 1 for the first block)
// and its trial rows, opening + 1 to last.
struct Block {
  int number;
  int opening;
  int last;
  // "3 trial rows".
  std::string trialRows() const {
    int count = last - opening;
    return toText(count) + (count == 1 ? " trial row" : " trial rows");
  }
};

std::array<const ValueArray*, 5> columnsOf(const TrialFile& table) {
  return {&table.phase, &table.accAssessment, &table.stimulus, &table.targetButton, &table.onset};
}

// A decimal comma in a spreadsheet's export: inside quotes ("0,5"), or
// anywhere in a row whose cells ';' separates.
std::optional<std::string> exportedDecimalComma(std::string_view line) {
  if (line.find(';') != std::string_view::npos) return decimalCommaNumber(line);
  for (size_t open = line.find('"'); open != std::string_view::npos; open = line.find('"', open + 1)) {
    size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos) break;
    if (auto number = decimalCommaNumber(line.substr(open + 1, close - open - 1))) return number;
    open = close;
  }
  return std::nullopt;
}

// Rows 1 to end - 1 of the trial file at `path`, and its lines as written.
struct CheckedTable {
  const TrialFile& rows;
  int end;
  std::string path;
  std::vector<std::string> lines;

  // The line that row `row` was read from.
  std::string_view line(int row) const {
    return row >= 1 && row <= static_cast<int>(lines.size()) ? std::string_view(lines[row - 1]) : std::string_view();
  }

  // Semicolons or quotation marks in a row's cells: a spreadsheet's export
  // with ';' between its cells or '"' around them, which reads as junk.
  bool looksLikeExport(int row) const {
    for (const ValueArray* column : columnsOf(rows))
      if (cellText(column->get(row)).find_first_of(";\"") != std::string::npos) return true;
    return false;
  }

  // Saved again with commas between the cells, an export's decimal comma
  // would split its value, so the advice names decimals too.
  [[noreturn]] void refuse(int row, const std::string& problem) const {
    std::string message = path + ", row " + toText(row) + ": " + problem;
    if (looksLikeExport(row)) {
      message += "; the row holds ';' or '\"', so the file looks like a spreadsheet's export with ';' between its "
                 "cells or '\"' around them: save it with TABs (or commas) between the cells and no quotes";
      if (auto number = exportedDecimalComma(line(row)))
        message += ", and write decimals with a point (" + withDecimalPoint(*number) + ", not " +
                   fl::quoteValue(*number) + ")";
    }
    throw fl::Error(message);
  }
};

// The blocks in order: each separator row after row 1 opens one.
std::vector<Block> blocksOf(const CheckedTable& table) {
  std::vector<Block> blocks{{1, 1, 1}};
  for (int row = 2; row < table.end; ++row) {
    if (isSeparatorRow(table.rows, row))
      blocks.push_back({blocks.back().number + 1, row, row});
    else
      blocks.back().last = row;
  }
  return blocks;
}

// A row read from a blank line: its cells are unset or white space.
bool isBlankRow(const TrialFile& table, int row) {
  for (const ValueArray* column : columnsOf(table)) {
    const Value& cell = column->get(row);
    if (!isUnset(cell) && !(std::holds_alternative<std::string>(cell) && isBlankLine(std::get<std::string>(cell))))
      return false;
  }
  return true;
}

// The number of cells that the row's line gave, up to five.
int cellCount(const TrialFile& table, int row) {
  int count = 0;
  for (const ValueArray* column : columnsOf(table))
    if (!isUnset(column->get(row))) ++count;
  return count;
}

std::string loopName(bool rapid) { return rapid ? "the rapid-response loop" : "the timed-response loop"; }

// The file's rows as lines, read once for the checks that need the text as
// written: the splitting into cells loses NUL bytes and separators.
std::vector<std::string> linesOf(const std::string& path) {
  fl::TextStream file = fl::TextStream::openRead(path);
  std::vector<std::string> lines;
  readEachRow(file, [&](const std::string& line) { lines.push_back(line); });
  return lines;
}

// A file with NUL bytes is no text of ours: a table saved as UTF-16 ("Unicode
// text") or a binary file, whose rows would run as junk trials.
void checkIsText(const std::string& path, const std::vector<std::string>& lines) {
  for (int line = 1; line <= static_cast<int>(lines.size()); ++line)
    if (lines[line - 1].find('\0') != std::string::npos)
      throw fl::Error(path + " is not UTF-8 text (UTF-16?): line " + toText(line) +
                      " holds a NUL byte; save it as UTF-8 or plain text, one row per line");
}

// A line without the separators and spaces at its end, which end no value.
std::string_view withoutTrailingSeparators(std::string_view line) {
  size_t last = line.find_last_not_of(" \t,");
  return line.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

// The cells that a trial row's five columns are read from.
constexpr size_t kReadCells = 5;

// TABs and commas both separate cells, so in a row whose cells TABs separate,
// a comma inside one of the five cells that are read, with a value after it,
// splits that value in two: a decimal comma's onset 0,9 would run as 0. A
// comma in a later cell (a column of notes) or at the end of a cell changes
// nothing that is read.
void checkCommasInTabRows(const CheckedTable& table) {
  for (int row = 1; row <= static_cast<int>(table.lines.size()); ++row) {
    std::string_view line = withoutTrailingSeparators(table.line(row));
    if (line.find('\t') == std::string_view::npos) continue;
    std::vector<std::string> cells = splitTabCells(line);
    for (size_t k = 0; k < cells.size() && k < kReadCells; ++k) {
      std::string_view cell = withoutTrailingSeparators(cells[k]);
      if (cell.find(',') == std::string_view::npos) continue;
      table.refuse(row, "it holds both TABs and commas, which both separate cells: the comma splits " +
                            fl::quoteValue(cell) +
                            " into two cells (a decimal comma's onset 0,9 would run as 0, its 9 an ignored sixth "
                            "cell); write decimals with a point (0.9) and separate the cells with TABs only (or "
                            "commas only)");
    }
  }
}

// Row 1 only opens the first block, so the session needs a row after it
// that is no separator row.
void checkHasTrialRow(const CheckedTable& table) {
  for (int row = 2; row < table.end; ++row)
    if (!isSeparatorRow(table.rows, row)) return;
  throw fl::Error(table.path + " holds no trial row (a row after the first that is no separator row, " +
                  "whose stimulus is \"-\"), so the session would end at once");
}

[[noreturn]] void refuseBlankRow(const CheckedTable& table, int row) {
  table.refuse(row,
               "this row is blank (a line of only TABs, commas or spaces, as a spreadsheet's empty row is); "
               "blank lines may only end the table, so remove it");
}

// Row 1 opens the first block; a header row of column names in its place
// would run as a block of its own.
void checkFirstRow(const CheckedTable& table) {
  if (isBlankRow(table.rows, 1)) refuseBlankRow(table, 1);
  if (isSeparatorRow(table.rows, 1)) return;
  const Value& stimulus = table.rows.stimulus.get(1);
  std::string found =
      isUnset(stimulus) ? "it has no stimulus cell" : "its stimulus is " + fl::quoteValue(cellText(stimulus));
  if (!table.looksLikeExport(1)) found += " (a header row of column names has no place in a trial file)";
  table.refuse(1, "the first row must be a separator row, whose stimulus is \"-\", as it opens the first block, but " +
                      found);
}

// A trial row needs its five cells, a picture, an onset and an assessment,
// and in a block that runs the rapid-response loop a target that a button
// can answer, whatever its own onset: such a trial ends only on its target
// key. A timed block's trials end on time, so their targets are not checked.
void checkTrialRow(const CheckedTable& table, int row, const Block& block) {
  const TrialFile& rows = table.rows;
  if (isBlankRow(rows, row)) refuseBlankRow(table, row);
  if (int cells = cellCount(rows, row); cells < 5)
    table.refuse(row, "it has " + toText(cells) +
                          " cells, but a trial row has five: phase, accAssessment, stimulus, targetButton and onset");
  if (!namesPicture(rows, row))
    table.refuse(row, "its stimulus " + fl::quoteValue(cellText(rows.stimulus.get(row))) +
                          " names no picture (the pictures are 1 to 4, 11 to 14 and 1001 to 1004, written just so)");
  if (!std::isfinite(cellParseNumber(rows.onset.get(row))))
    table.refuse(row, "its onset " + fl::quoteValue(cellText(rows.onset.get(row))) +
                          " is no number of seconds (999 for a rapid-response trial, the picture's onset for a "
                          "timed one)");
  if (!isLearningRow(rows, row) && !isUnassessedRow(rows, row))
    table.refuse(row, "its accAssessment " + fl::quoteValue(cellText(rows.accAssessment.get(row))) +
                          " is neither true nor false (true or t marks a learning row, false or f a row without "
                          "assessment, in any letter case)");
  int deciding = loopDecidingRow(block.opening);
  int32_t target = cellInteger(rows.targetButton.get(row));
  if (hasRapidResponseOnset(rows, deciding) && (target < 1 || target > Main::kResponseButtons))
    table.refuse(row, "block " + toText(block.number) + " runs rapid-response trials (row " + toText(deciding) +
                          ", which picks its trial loop, has onset 999), so each of its rows needs a target button "
                          "from 1 to " + toText(Main::kResponseButtons) + ", but its target is " +
                          fl::quoteValue(cellText(rows.targetButton.get(row))));
}

// A later block of fewer than five trial rows has its loop picked by a row
// outside it: that row must exist and pick the loop that the block's own
// rows are written for (onset 999 rapid, any other timed).
void checkShortBlock(const CheckedTable& table, const Block& block) {
  int deciding = loopDecidingRow(block.opening);
  if (deciding <= block.last) return;
  std::string size = "block " + toText(block.number) + ", which this row opens, has " + block.trialRows() +
                     ", fewer than five, so row " + toText(deciding) + " picks its trial loop";
  if (deciding >= table.end)
    table.refuse(block.opening, size +
                                    ", but that row lies past the end of the table; give the block five trial "
                                    "rows or more");
  bool rapid = hasRapidResponseOnset(table.rows, deciding);
  for (int row = block.opening + 1; row <= block.last; ++row)
    if (hasRapidResponseOnset(table.rows, row) != rapid)
      table.refuse(row, "its onset " + fl::quoteValue(cellText(table.rows.onset.get(row))) + " is written for " +
                            loopName(!rapid) + ", but its block (block " + toText(block.number) + ") has " +
                            block.trialRows() + ", fewer than five, so row " + toText(deciding) +
                            ", outside it, picks " + loopName(rapid) + "; give the block five trial rows or more");
}

// In a row whose cells commas separate, an onset written with a decimal comma
// ("0,5") reads as a whole onset and a sixth cell of digits, and the picture
// would show at 0 s. Only a block that runs the timed-response loop reads its
// onsets.
void checkCommaRowOnsets(const CheckedTable& table, const Block& block) {
  int deciding = loopDecidingRow(block.opening);
  if (hasRapidResponseOnset(table.rows, deciding)) return;
  for (int row = block.opening + 1; row <= block.last; ++row) {
    std::string_view line = withoutTrailingSeparators(table.line(row));
    if (line.find('\t') != std::string_view::npos) continue;
    std::vector<std::string> cells = splitTrimmedFields(line);
    if (cells.size() <= kReadCells) continue;
    const std::string& onset = cells[kReadCells - 1];
    const std::string& sixth = cells[kReadCells];
    if (!isDigits(onset) || !isDigits(sixth)) continue;
    table.refuse(row, "block " + toText(block.number) + " runs timed-response trials, and this row's cells are "
                          "separated by commas, so an onset written with a decimal comma (" +
                          fl::quoteValue(onset + "," + sixth) + ") reads as the onset " + fl::quoteValue(onset) +
                          " and an ignored sixth cell " + fl::quoteValue(sixth) + ": its picture would show at " +
                          onset + " s; write decimals with a point (" + onset + "." + sixth + ")");
  }
}

// A block that runs the timed-response loop shows each row's picture at its
// onset within a trial of `duration` seconds, so an onset not below that
// would never show. The exact onset 999 runs as a trial of its full time
// without a picture (a catch trial). A rapid-response onset written other
// than 999 ("999.0", as data tools write a column of numbers) picks this
// loop and lands here too.
void checkTimedOnsets(const CheckedTable& table, const Block& block, double duration) {
  int deciding = loopDecidingRow(block.opening);
  if (hasRapidResponseOnset(table.rows, deciding)) return;
  for (int row = block.opening + 1; row <= block.last; ++row) {
    const Value& onset = table.rows.onset.get(row);
    double seconds = cellParseNumber(onset);
    if (seconds < duration || hasRapidResponseOnset(table.rows, row)) continue;
    std::string problem = "block " + toText(block.number) + " runs timed-response trials (row " + toText(deciding) +
                          ", which picks its trial loop, has no onset 999) of " + toText(duration) +
                          " s each (timedResponseTrialDuration in data/settings.cfg), but its onset " +
                          fl::quoteValue(cellText(onset)) + " is not below " + toText(duration) +
                          " s, so its picture could never be shown";
    if (seconds == 999)
      problem += "; a rapid-response row's onset is exactly 999: write 999 for " + fl::quoteValue(cellText(onset)) +
                 " (as data tools write a column of numbers)";
    table.refuse(row, problem);
  }
}

// An early end goes on at the next row whose phase is "-"; with none after a
// learning block, meeting its criterion ends the session. That may be meant
// (several learning blocks of one phase ending together), so it is only noted.
void noteLearningBlockWithoutEnd(const CheckedTable& table, const Block& block) {
  int lastLearning = 0;
  for (int row = block.opening + 1; row <= block.last; ++row)
    if (isLearningRow(table.rows, row)) lastLearning = row;
  if (lastLearning == 0) return;
  for (int row = lastLearning + 1; row < table.end; ++row)
    if (isText(table.rows.phase.get(row), "-")) return;
  std::cerr << table.path << ", rows " << block.opening + 1 << " to " << block.last << ": block " << block.number
            << " is a learning block, but no later row has the phase \"-\", where its early end goes on, so once "
               "its accuracy criterion is met the session ends; give the separator row after it the phase \"-\" "
               "unless that is meant\n";
}

}  // namespace

// Whole-file checks first, then each row in order, then the blocks.
void Main::checkTrialTable(const std::string& name) const {
  CheckedTable table{tFile, lineNum, trialFilePath(name), linesOf(trialFilePath(name))};
  checkIsText(table.path, table.lines);
  checkCommasInTabRows(table);
  checkHasTrialRow(table);
  checkFirstRow(table);
  std::vector<Block> blocks = blocksOf(table);
  for (const Block& block : blocks)
    for (int row = block.opening + 1; row <= block.last; ++row) checkTrialRow(table, row, block);
  for (const Block& block : blocks) checkShortBlock(table, block);
  for (const Block& block : blocks) checkCommaRowOnsets(table, block);
  for (const Block& block : blocks) checkTimedOnsets(table, block, timedResponseTrialDuration);
  for (const Block& block : blocks) noteLearningBlockWithoutEnd(table, block);
}
