// The session's trial file and the conventions of its rows.
#include "Conversions.h"
#include "Main.h"
#include "TextFiles.h"

// Reads tfiles/<name>.tfl into tFile from row 1, counting its separator rows
// into totalBlocks; lineNum ends one past the last row.
TrialFile& Main::parseTFile(const std::string& name) {
  fl::TextStream file = fl::TextStream::openRead("tfiles/" + name + ".tfl");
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
