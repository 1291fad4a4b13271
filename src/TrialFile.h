#pragma once

#include <string>
#include <vector>

#include "ValueArray.h"

// The trial table of a session's trial file: cell n of each column holds field
// n of line n (counted from 1) as text; a field the line lacks stays unset.
struct TrialFile {
  ValueArray phase;
  ValueArray accAssessment;
  ValueArray stimulus;
  ValueArray targetButton;  // a cell becomes an Int once a response key is recorded on its row
  ValueArray onset;
  bool credit = false;  // some separator row carries a credit increment
};

// The trial file of session `name`: "001" gives tfiles/001.tfl.
std::string trialFilePath(const std::string& name);
// The names of the trial files in tfiles/, sorted ("001.tfl", "002.tfl").
std::vector<std::string> trialFileNames();
// The same names joined by ", " ("001.tfl, 002.tfl"); empty when there are
// none.
std::string trialFilesKept();

// Row conventions of the trial table (rows count from 1; a row past the end
// has unset cells).
// A separator row opens a block: its stimulus is exactly "-".
bool isSeparatorRow(const TrialFile& table, int row);
// A learning row is assessed for the accuracy criterion: "true" or "t", in
// any letter case ("TRUE", "True", "T").
bool isLearningRow(const TrialFile& table, int row);
// A row without assessment: "false" or "f", in any letter case.
bool isUnassessedRow(const TrialFile& table, int row);
// A rapid-response row by the text test: its onset is exactly "999".
bool hasRapidResponseOnset(const TrialFile& table, int row);
// The row's stimulus is a hand picture (its code 1000 or more), not a
// symbol.
bool showsHand(const TrialFile& table, int row);
// The row has a stimulus, and it is no hand picture.
bool showsSymbol(const TrialFile& table, int row);
// The stimulus of the row names a picture: the symbols 1 to 4 and 11 to 14,
// the hand pictures 1001 to 1004, as exact texts (with the pictures, in
// pictures_sounds.cpp).
bool namesPicture(const TrialFile& table, int row);
// The row whose onset picks the trial loop of the block that row `opening`
// opens: row 2 for the first block (opened by row 1), otherwise the fifth row
// after the separator row. Every row of the block runs in that loop.
int loopDecidingRow(int opening);
