// The session's trial file and the conventions of its rows.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "Conversions.h"
#include "Main.h"
#include "Messages.h"
#include "TextFiles.h"
#include "fl/FileSystem.h"

namespace {

// A start past the participant's last trial file: say so, and name the trial
// files that tfiles/ does hold.
fl::Error noTrialFile(const std::string& name) {
  std::string kept = trialFilesKept();
  return fl::Error("tfiles/ holds no trial file for session " + name + ": there is no " + trialFilePath(name) +
                   (kept.empty() ? " (tfiles/ holds no trial files)" : " (tfiles/ holds " + kept + ")"));
}

}  // namespace

// Reads tfiles/<name>.tfl into tFile from row 1, counting its separator rows
// into totalBlocks; lineNum ends one past the last row. Spaces around a cell
// are no part of it, as in data/config.cfg: "999 " is the rapid-response onset.
TrialFile& Main::parseTFile(const std::string& name) {
  if (!fl::FileSystem::exists(trialFilePath(name))) throw noTrialFile(name);
  fl::TextStream file = fl::TextStream::openRead(trialFilePath(name));
  lineNum = 1;
  readEachRow(file, [&](const std::string& line) {
    auto fields = splitTrimmedFields(line);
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

std::string trialFilePath(const std::string& name) { return "tfiles/" + name + ".tfl"; }

std::vector<std::string> trialFileNames() {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("tfiles", error))
    if (entry.path().extension() == ".tfl") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string trialFilesKept() { return listed(trialFileNames()); }

bool isSeparatorRow(const TrialFile& table, int row) { return isText(table.stimulus.get(row), "-"); }

namespace {

// Whether the row's assessment is `word` or its first letter, in any letter
// case: spreadsheets save their booleans as TRUE and FALSE.
bool assessmentReads(const TrialFile& table, int row, std::string_view word) {
  Value cell = table.accAssessment.get(row);
  const auto* text = std::get_if<std::string>(&cell);
  if (!text) return false;
  auto sameLetter = [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; };
  return std::equal(text->begin(), text->end(), word.begin(), word.end(), sameLetter) ||
         std::equal(text->begin(), text->end(), word.begin(), word.begin() + 1, sameLetter);
}

}  // namespace

bool isLearningRow(const TrialFile& table, int row) { return assessmentReads(table, row, "true"); }

bool isUnassessedRow(const TrialFile& table, int row) { return assessmentReads(table, row, "false"); }

bool hasRapidResponseOnset(const TrialFile& table, int row) { return isText(table.onset.get(row), "999"); }

bool showsHand(const TrialFile& table, int row) {
  constexpr int32_t kFirstHandCode = 1000;
  return cellInteger(table.stimulus.get(row)) >= kFirstHandCode;
}

bool showsSymbol(const TrialFile& table, int row) {
  return !isUnset(table.stimulus.get(row)) && !showsHand(table, row);
}

int loopDecidingRow(int opening) { return opening == 1 ? 2 : opening + 5; }
