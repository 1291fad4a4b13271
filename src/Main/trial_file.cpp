// The session's trial file and the conventions of its rows.
#include "Conversions.h"
#include "Main.h"
#include "TextFiles.h"

namespace {

std::string trialFilePath(const std::string& name) { return "tfiles/" + name + ".tfl"; }

}  // namespace

// Reads tfiles/<name>.tfl into tFile from row 1, counting its separator rows
// into totalBlocks; lineNum ends one past the last row.
TrialFile& Main::parseTFile(const std::string& name) {
  fl::TextStream file = fl::TextStream::openRead(trialFilePath(name));
  lineNum = 1;
  readEachLine(file, [&](const std::string& line) {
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
// present (row 1 only opens the first block), and every rapid-response row a
// target that a button can answer, or the session would end at once or never.
void Main::checkTrialTable(const std::string& name) const {
  bool anyTrial = false;
  for (int row = 2; row < lineNum; ++row) {
    if (isSeparatorRow(tFile, row)) continue;
    anyTrial = true;
    const Value& target = tFile.targetButton.get(row);
    if (hasRapidResponseOnset(tFile, row) && (cellInteger(target) < 1 || cellInteger(target) > 4))
      throw fl::Error(trialFilePath(name) + ", row " + toText(row) +
                      ": a rapid-response row (onset 999) needs a target button from 1 to 4, but its target is " +
                      fl::quoteValue(cellText(target)));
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
