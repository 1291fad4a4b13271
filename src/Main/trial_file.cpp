// The session's trial file and the conventions of its rows.
#include "Conversions.h"
#include "Main.h"
#include "TextFiles.h"

namespace {

std::string trialFilePath(const std::string& name) { return "tfiles/" + name + ".tfl"; }

// A row read from a blank line: its cells are unset or white space.
bool isBlankRow(const TrialFile& table, int row) {
  for (const ValueArray* column :
       {&table.phase, &table.accAssessment, &table.stimulus, &table.targetButton, &table.onset}) {
    const Value& cell = column->get(row);
    if (!isUnset(cell) && !(std::holds_alternative<std::string>(cell) && isBlankLine(std::get<std::string>(cell))))
      return false;
  }
  return true;
}

// A file with NUL bytes is no text of ours: a table saved as UTF-16 ("Unicode
// text") or a binary file, whose rows would run as junk trials.
void checkIsText(const std::string& path) {
  fl::TextStream file = fl::TextStream::openRead(path);
  int line = 0;
  readEachRow(file, [&](const std::string& text) {
    ++line;
    if (text.find('\0') != std::string::npos)
      throw fl::Error(path + " is not UTF-8 text (UTF-16?): line " + toText(line) +
                      " holds a NUL byte; save it as UTF-8 or plain text, one row per line");
  });
}

}  // namespace

// Reads tfiles/<name>.tfl into tFile from row 1, counting its separator rows
// into totalBlocks; lineNum ends one past the last row.
TrialFile& Main::parseTFile(const std::string& name) {
  fl::TextStream file = fl::TextStream::openRead(trialFilePath(name));
  lineNum = 1;
  readEachRow(file, [&](const std::string& line) {
    auto fields = splitFields(line);
    auto cell = [&](size_t index) -> Value {
      if (index < fields.size()) return fields[index];
      return std::monostate{};
    };
    tFile.phase.set(lineNum, cell(0));
    tFile.accAssessment.set(lineNum, cell(1));
    tFile.stimulus.set(lineNum, cell(2));
    tFile.targetButton.set(lineNum, cell(3));
    tFile.onset.set(lineNum, cell(4));
    if (isSeparatorRow(tFile, lineNum)) {
      ++totalBlocks;
      if (!isText(tFile.accAssessment.get(lineNum), "-")) tFile.credit = true;
    }
    ++lineNum;
  });
  return tFile;
}

// The table read from tfiles/<name>.tfl must give the session a trial to
// present (row 1 only opens the first block), and every row of a block that
// runs the rapid-response loop a target that a button can answer, whatever
// its own onset: such a trial ends only on its target key. A timed block's
// trials end on time, so their targets are not checked.
void Main::checkTrialTable(const std::string& name) const {
  checkIsText(trialFilePath(name));
  bool anyTrial = false;
  int block = 1;
  int opening = 1;
  for (int row = 2; row < lineNum; ++row) {
    if (isSeparatorRow(tFile, row)) {
      ++block;
      opening = row;
      continue;
    }
    anyTrial = true;
    const Value& target = tFile.targetButton.get(row);
    int deciding = loopDecidingRow(opening);
    if (hasRapidResponseOnset(tFile, deciding) && (cellInteger(target) < 1 || cellInteger(target) > 4))
      throw fl::Error(trialFilePath(name) + ", row " + toText(row) + ": block " + toText(block) +
                      " runs rapid-response trials (row " + toText(deciding) +
                      ", which picks its trial loop, has onset 999), so each of its rows needs a target button " +
                      "from 1 to 4, but " + (isBlankRow(tFile, row) ? "this row is blank" : "its target is " +
                      fl::quoteValue(cellText(target))));
  }
  if (!anyTrial)
    throw fl::Error(trialFilePath(name) + " holds no trial row (a row after the first that is no separator row, " +
                    "whose stimulus is \"-\"), so the session would end at once");
}

bool isSeparatorRow(const TrialFile& table, int row) { return isText(table.stimulus.get(row), "-"); }

bool isLearningRow(const TrialFile& table, int row) {
  const Value& cell = table.accAssessment.get(row);
  return isText(cell, "true") || isText(cell, "t");
}

bool isUnassessedRow(const TrialFile& table, int row) {
  const Value& cell = table.accAssessment.get(row);
  return isText(cell, "false") || isText(cell, "f");
}

bool hasRapidResponseOnset(const TrialFile& table, int row) { return isText(table.onset.get(row), "999"); }

int loopDecidingRow(int opening) { return opening == 1 ? 2 : opening + 5; }
