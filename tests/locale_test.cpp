// The locale table: the language search, the key lines, and message
// composition.
#include <gtest/gtest.h>

#include <sstream>

#include "Main.h"
#include "Messages.h"
#include "support/TaskHarness.h"

namespace {

using LocaleText = std::optional<std::string> Localization::*;

// The lines written to stdout, without their line ends.
std::vector<std::string> linesOf(const std::string& text) {
  // Splits captured stdout at each newline using getline, which drops the newline itself and
  // yields no empty line after a final one; "a\nb\n" gives {"a", "b"}.
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The size check comes first so that text.size() - end.size() cannot wrap around when the text is
// shorter than the ending.
bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A started task on which tables of the test's own are read with setLocale.
class LocaleTable : public testing::Test {
 protected:
  // run is declared before task, so it is built first; start(run) in this initializer relies on
  // that declaration order.
  LocaleTable() : task(start(run)) {}
  static Main& start(TaskRun& run) {
    run.folder.saveConfiguration();
    // Start-up reads its own locale table and stops on a table that lacks keys a screen shows, so
    // this one-language table goes through withEveryLocaleKey; the tables under test are read
    // later through read.
    run.folder.write("locale/locale.txt", withEveryLocaleKey("key\tEN\n"));
    return run.start();
  }

  struct Reading {
    Localization texts;
    std::vector<std::string> traces;
  };
  // Reads `table` for `language` into a new record.
  Reading read(const std::string& table, const std::optional<std::string>& language = "EN") {
    run.folder.write("table.txt", table);
    fl::TextStream stream = fl::TextStream::openRead("table.txt");
    Reading reading;
    // gtest allows only one stdout capture at a time, so the catch ends this capture before
    // rethrowing; otherwise a later read or capture in the same test would fail.
    testing::internal::CaptureStdout();
    try {
      task.setLocale(stream, reading.texts, language);
    } catch (...) {
      testing::internal::GetCapturedStdout();
      throw;
    }
    // Each line setLocale printed becomes one trace; a test matches a trace by its ending only.
    reading.traces = linesOf(testing::internal::GetCapturedStdout());
    return reading;
  }

  TaskRun run;
  Main& task;
};

// Header plus one row. The columns are EN, NL and FR, so EN is the first language and the
// fallback.
const std::string kThreeLanguages = "key\tEN\tNL\tFR\ngetReady\tReady\tKlaar\tPrêt\n";

// Starts a saved configuration with the locale table `table`: the error that
// stops the start, or none.
std::optional<std::string> startRefusal(TaskRun& run, const std::string& table) {
  run.folder.saveConfiguration();
  run.folder.write("locale/locale.txt", table);
  std::optional<std::string> error;
  testing::internal::CaptureStdout();
  try {
    run.start();
  } catch (const fl::Error& stop) {
    error = stop.what();
  }
  testing::internal::GetCapturedStdout();
  return error;
}

}  // namespace

// Each case expects one trace for every header cell after the first, up to and including the
// requested language's cell. EN, the first cell, gives none; FR gives NL then FR.
TEST_F(LocaleTable, TheLanguagePicksItsColumnAndTracesEachHeaderCellMovedTo) {
  const struct {
    const char* language;
    const char* getReady;
    std::vector<std::string> traces;
  } cases[] = {
      {"EN", "Ready", {}},
      {"NL", "Klaar", {"NL"}},
      {"FR", "Prêt", {"NL", "FR"}},
  };
  for (const auto& [language, getReady, traces] : cases) {
    SCOPED_TRACE(language);
    Reading reading = read(kThreeLanguages, language);
    EXPECT_EQ(reading.texts.getReady, getReady);
    ASSERT_EQ(reading.traces.size(), traces.size());
    // endsWith is used because each trace line carries text before the language name.
    for (size_t i = 0; i < traces.size(); ++i) EXPECT_TRUE(endsWith(reading.traces[i], traces[i])) << reading.traces[i];
  }
}

// Start-up names the language and the offer (on the configuration screen
// and stderr); the table reader only falls back and keeps the offer.
TEST_F(LocaleTable, ALanguageTheHeaderDoesNotOfferTakesTheFirstLanguageAndKeepsTheOffer) {
  // A lowercase name, a leading space, a language not in the header, and no language at all. All
  // four miss, so the language match is exact, case-sensitive and untrimmed.
  const std::optional<std::string> cases[] = {"fr", " FR", "DE", std::nullopt};
  for (const auto& language : cases) {
    SCOPED_TRACE(language.value_or("unset"));
    testing::internal::CaptureStderr();
    Reading reading = read(kThreeLanguages, language);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "start-up words the problem";
    EXPECT_EQ(reading.texts.getReady, "Ready") << "the first language's text";
    // The flag is set on every read, not kept from earlier ones. The read of "NL" below turns it
    // back to true.
    EXPECT_FALSE(task.localeLanguageFound);
    EXPECT_EQ(task.offeredLanguages, (std::vector<std::string>{"EN", "NL", "FR"}));
  }
  read(kThreeLanguages, "NL");
  EXPECT_TRUE(task.localeLanguageFound) << "a later table that offers the language";
}

// The fault is in the table, which the error names first.
TEST_F(LocaleTable, AHeaderThatOffersNoLanguageIsAnError) {
  // A bare "key" and a "key" followed by TABs both give a header with no language cell, because
  // TABs at the end of a line make no cells.
  for (const char* header : {"key", "key\t\t"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(header)));
    try {
      read(std::string(header) + "\ngetReady\tReady\n");
      ADD_FAILURE() << "the table was read without a column";
    } catch (const fl::Error& error) {
      // rfind(prefix, 0) == 0 tests that the message starts with the prefix. The message names the
      // table file and the requested language "EN".
      EXPECT_EQ(std::string(error.what()).rfind("table.txt: its first line names no language, so the language \"EN\" "
                                                "of data/config.cfg has no texts",
                                                0),
                0u)
          << error.what();
    }
  }
}

// Runs of TABs are one separator, so a row without a text for each language
// of the header would show another language's text or none: an emptied cell
// lets the next language's text move in, a missing last one leaves a blank.
// Such a row is an error naming the line, its key and both numbers of cells.
// TABs at the end of a line make no cells, and blank lines are no rows.
TEST_F(LocaleTable, ARowWithoutATextForEachLanguageIsAnError) {
  const struct {
    const char* name;
    std::string rows;  // after the header "key\tEN\tNL\tFR"
    std::optional<std::string> error;
  } cases[] = {
      {"emptied NL cell", "tooLate\tLate\tTe laat\tTard\ngetReady\tReady\t\tPrêt\n",
       "table.txt, line 3: the row of the key \"getReady\" holds 3 cells, but the first line holds 4 (the key, then "
       "EN, NL, FR)"},
      {"missing FR cell", "getReady\tReady\tKlaar\n",
       "table.txt, line 2: the row of the key \"getReady\" holds 3 cells, but the first line holds 4"},
      {"missing FR cell, TABs at the end", "getReady\tReady\tKlaar\t\t\n",
       "table.txt, line 2: the row of the key \"getReady\" holds 3 cells, but the first line holds 4"},
      {"a key alone", "\n\ngetReady\n", "table.txt, line 4: the row of the key \"getReady\" holds 1 cells"},
      {"a cell too many", "getReady\tReady\tKlaar\tPrêt\tFertig\n",
       "table.txt, line 2: the row of the key \"getReady\" holds 5 cells, but the first line holds 4"},
      {"TABs at the end of a whole row", "getReady\tReady\tKlaar\tPrêt\t\t\n", std::nullopt},
      {"blank lines between and after the rows", "tooLate\tLate\tTe laat\tTard\n\n\t\t\ngetReady\tReady\tKlaar\tPrêt\n\n",
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      Reading reading = read("key\tEN\tNL\tFR\t\n" + c.rows, "FR");
      EXPECT_FALSE(c.error) << "the table was read";
      // Every table that passes here yields the FR text, so the extra TABs and blank lines did not
      // move cells.
      EXPECT_EQ(reading.texts.getReady, "Prêt");
    } catch (const fl::Error& error) {
      ASSERT_TRUE(c.error) << error.what();
      EXPECT_EQ(std::string(error.what()).rfind(*c.error, 0), 0u) << error.what();
    }
  }
}

// Each case reads a one-language table and checks one field through a pointer to member.
// std::nullopt means the key line set nothing.
TEST_F(LocaleTable, KeyLinesSetTheirTextsByExactKey) {
  const struct {
    const char* name;
    std::string lines;  // after the header "key\tEN"
    LocaleText field;
    std::optional<std::string> text;
  } cases[] = {
      {"plain", "tooLate\tToo late\n", &Localization::tooLate, "Too late"},
      {"two TABs are one separator", "getReady\t\tReady\n", &Localization::getReady, "Ready"},
      {"bars are line breaks", "showTimes\tA|B|C|D\n", &Localization::showTimes, "A\nB\nC\nD"},
      {"the last line of a key wins", "getReady\tfirst\ngetReady\tsecond\n", &Localization::getReady, "second"},
      {"\"paused\" fills pausedMessage", "paused\tPaused\n", &Localization::pausedMessage, "Paused"},
      {"\"pausedMessage\" fills nothing", "pausedMessage\tPaused\n", &Localization::pausedMessage, std::nullopt},
      {"case counts", "PowerScreen\tWelcome\n", &Localization::powerScreen, std::nullopt},
      {"spaces around a key are no part of it", "powerScreen \tWelcome\n", &Localization::powerScreen, "Welcome"},
      {"a space before a key", " getReady\tReady\n", &Localization::getReady, "Ready"},
      {"double quotes stay", "tooEarly\tToo \"early\"\n", &Localization::tooEarly, "Too \"early\""},
      {"carriage returns", "tooEarly\tToo early\r\n", &Localization::tooEarly, "Too early"},
      {"commas are text", "getReady\tReady, steady\n", &Localization::getReady, "Ready, steady"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reading reading = read("key\tEN\n" + c.lines);
    // Each read builds a fresh Reading, so a field that no line sets stays std::nullopt.
    EXPECT_EQ(reading.texts.*c.field, c.text);
  }
}

TEST_F(LocaleTable, EveryKeyFillsItsOwnFieldAndLineNumCountsTheLines) {
  const std::pair<const char*, LocaleText> keys[] = {
      {"powerScreen", &Localization::powerScreen},
      {"sessionMessage", &Localization::sessionMessage},
      {"subjectID", &Localization::subjectID},
      {"setVolumeInitial", &Localization::setVolumeInitial},
      {"setVolumeFinal", &Localization::setVolumeFinal},
      {"startBlockRightHand", &Localization::startBlockRightHand},
      {"pushIndexRight", &Localization::pushIndexRight},
      {"pushMiddleRight", &Localization::pushMiddleRight},
      {"pushRingRight", &Localization::pushRingRight},
      {"pushLittleRight", &Localization::pushLittleRight},
      {"startBlockLeftHand", &Localization::startBlockLeftHand},
      {"pushIndexLeft", &Localization::pushIndexLeft},
      {"pushMiddleLeft", &Localization::pushMiddleLeft},
      {"pushRingLeft", &Localization::pushRingLeft},
      {"pushLittleLeft", &Localization::pushLittleLeft},
      {"creditSingular", &Localization::creditSingular},
      {"creditPlural", &Localization::creditPlural},
      {"secondSingular", &Localization::secondSingular},
      {"secondPlural", &Localization::secondPlural},
      {"instructionsRapidResponseHands", &Localization::instructionsRapidResponseHands},
      {"instructionsForcedResponseHands", &Localization::instructionsForcedResponseHands},
      {"instructionsRapidResponseSymbols", &Localization::instructionsRapidResponseSymbols},
      {"instructionsForcedResponseSymbols", &Localization::instructionsForcedResponseSymbols},
      {"instructionsLearningBlock", &Localization::instructionsLearningBlock},
      {"instructionsWithCredit", &Localization::instructionsWithCredit},
      {"instructionsWithNoCredit", &Localization::instructionsWithNoCredit},
      {"pressAnyKeyToBegin", &Localization::pressAnyKeyToBegin},
      {"getReady", &Localization::getReady},
      {"paused", &Localization::pausedMessage},
      {"tooEarly", &Localization::tooEarly},
      {"tooLate", &Localization::tooLate},
      {"blockComplete", &Localization::blockComplete},
      {"pressAnyKeyToContinue", &Localization::pressAnyKeyToContinue},
      {"newRecordTime", &Localization::newRecordTime},
      {"showTimes", &Localization::showTimes},
      {"takeABreak", &Localization::takeABreak},
      {"sessionComplete", &Localization::sessionComplete},
      {"progressScreen", &Localization::progressScreen},
      {"dayComplete", &Localization::dayComplete},
  };
  // The count guards the list: one entry per key the table knows.
  ASSERT_EQ(std::size(keys), 39u);
  std::string table = "key\tEN\tNL\n";
  // Each row's text names its own key ("nl getReady"), so a key that filled the wrong field would
  // fail the check on the next lines.
  for (const auto& [key, field] : keys) table += std::string(key) + "\ten " + key + "\tnl " + key + "\n";

  Reading dutch = read(table, "NL");
  // A header and 39 rows are 40 lines; lineNum ends at the number of lines read.
  EXPECT_EQ(task.lineNum, 40);
  for (const auto& [key, field] : keys) EXPECT_EQ(dutch.texts.*field, std::string("nl ") + key);

  // A header alone leaves lineNum at 1 and no field set.
  Reading headerOnly = read("key\tEN\tNL\n", "NL");
  EXPECT_EQ(task.lineNum, 1);
  for (const auto& [key, field] : keys) EXPECT_EQ(headerOnly.texts.*field, std::nullopt) << key;
}

TEST_F(LocaleTable, EmptyAndUnknownLinesAreSkippedButCounted) {
  // The lines, counted from 1, are: the header, tooLate, a blank, an unknown key, a line starting
  // with a TAB, and tooEarly. lineNum is 6, so skipped lines still count.
  Reading reading = read("key\tEN\ntooLate\tLate\n\nnoSuchKey\tx\n\tno key\ntooEarly\tEarly\n");
  EXPECT_EQ(reading.texts.tooLate, "Late");
  EXPECT_EQ(reading.texts.tooEarly, "Early");
  EXPECT_EQ(task.lineNum, 6);
}

TEST(LocaleStartup, TheConfiguredLanguageFillsTheTasksTexts) {
  TaskRun run;
  run.folder.saveConfiguration();
  // The eighth TAB-separated field of the configuration row is the language; here it is FR, the
  // third column.
  run.folder.write("data/config.cfg",
                   kConfigHeader + "000\tAnon\t18\tF\tR\t29.3\t16.7\tFR\tY");
  run.folder.write("locale/locale.txt",
                   withEveryLocaleKey(kThreeLanguages + "paused\tPaused\tGepauzeerd\tEn pause\n"));
  testing::internal::CaptureStdout();
  Main& task = run.start();
  auto traces = linesOf(testing::internal::GetCapturedStdout());
  EXPECT_EQ(task.locale.getReady, "Prêt");
  EXPECT_EQ(task.locale.pausedMessage, "En pause");
  EXPECT_EQ(task.lineNum, 40) << "one past the table's 39 rows";
  ASSERT_EQ(traces.size(), 2u);
  // Reaching FR passes NL first, so start-up prints two traces in header order.
  EXPECT_TRUE(endsWith(traces[0], "NL")) << traces[0];
  EXPECT_TRUE(endsWith(traces[1], "FR")) << traces[1];
}

// A Dutch session whose table lost the NL text of one row never starts
// showing that row's French text: start-up stops with the table's error.
TEST(LocaleStartup, ARowWithAnEmptiedCellStopsTheStart) {
  TaskRun run;
  run.folder.saveConfiguration();
  run.folder.write("data/config.cfg", kConfigHeader + "000\tAnon\t18\tF\tR\t29.3\t16.7\tNL\tY");
  run.folder.write("locale/locale.txt", kThreeLanguages + "paused\tPaused\t\tEn pause\n");
  testing::internal::CaptureStdout();
  try {
    run.start();
    ADD_FAILURE() << "the task started";
  } catch (const fl::Error& error) {
    EXPECT_EQ(std::string(error.what()).rfind("locale/locale.txt, line 3: the row of the key \"paused\" holds 3 cells", 0),
              0u)
        << error.what();
  }
  // Ends the capture on both paths, since run.start() either throws into the catch or returns.
  testing::internal::GetCapturedStdout();
}

// A table cut short by a copy or an editor would show "null" where its texts
// are missing ("null 001" on the power screen, "null null" at the last rest):
// start-up stops instead, naming the table and each key that it lacks and a
// screen shows. secondSingular is shown nowhere, and rows for keys that the
// task does not use change nothing.
TEST(LocaleStartup, ATableWithoutATextThatTheTaskShowsStopsTheStart) {
  // The table shipped in a fresh ExperimentFolder, split the same way as linesOf.
  std::vector<std::string> sample;  // the sample's table, line by line
  {
    ExperimentFolder folder;
    std::istringstream lines(folder.read("locale/locale.txt"));
    for (std::string line; std::getline(lines, line);) sample.push_back(line);
  }
  ASSERT_EQ(sample.size(), 40u) << "a header and 39 rows";
  // firstLines(n) keeps the header plus n − 1 rows. firstLines(20) keeps 19 of the 39 rows, and so
  // lacks the 20 keys listed for that case.
  auto firstLines = [&](size_t count) {
    std::string table;
    for (size_t i = 0; i < count; ++i) table += sample[i] + "\n";
    return table;
  };
  // Drops only lines starting with the key followed by a TAB, so removing "paused" leaves a key
  // that merely begins with "paused".
  auto without = [&](const std::string& key) {
    std::string table;
    for (const std::string& line : sample)
      if (!line.starts_with(key + "\t")) table += line + "\n";
    return table;
  };
  std::vector<std::string> everyShownKey;
  // Starts at 1 to skip the header. It takes each row's text before its first TAB, leaving out
  // secondSingular: 38 keys.
  for (size_t i = 1; i < sample.size(); ++i)
    if (!sample[i].starts_with("secondSingular\t")) everyShownKey.push_back(sample[i].substr(0, sample[i].find('\t')));
  // The renamed key does not count as powerScreen, so powerScreen is reported missing.
  std::string renamed = without("powerScreen") + "PowerScreen\tWelcome\tWelkom\tBienvenue\n";
  const struct {
    const char* name;
    std::string table;
    std::vector<std::string> missing;  // none when the start goes on
  } cases[] = {
      {"cut short to its header", firstLines(1), everyShownKey},
      {"cut at half its rows", firstLines(20),
       {"instructionsRapidResponseHands", "instructionsForcedResponseHands", "instructionsRapidResponseSymbols",
        "instructionsForcedResponseSymbols", "instructionsLearningBlock", "instructionsWithCredit",
        "instructionsWithNoCredit", "pressAnyKeyToBegin", "getReady", "paused", "tooEarly", "tooLate",
        "blockComplete", "pressAnyKeyToContinue", "newRecordTime", "showTimes", "takeABreak", "sessionComplete",
        "progressScreen", "dayComplete"}},
      {"without the pause text", without("paused"), {"paused"}},
      {"without the last rest's texts", without("sessionComplete") + "\n\n", {"sessionComplete"}},
      {"a key in other letter case", renamed, {"powerScreen"}},
      {"without secondSingular, which no screen shows", without("secondSingular"), {}},
      {"rows for keys that the task does not use", firstLines(40) + "practiceNote\tPractice\tOefenen\tEssai\n", {}},
      {"a key written with a space after it, which an editor does not show",
       without("getReady") + "getReady \tGet ready\tKlaar\tPr\u00eat\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaskRun run;
    std::optional<std::string> error = startRefusal(run, c.table);
    if (c.missing.empty()) {
      EXPECT_FALSE(error) << *error;
      // A start that passes the check reaches the power screen.
      EXPECT_EQ(run.task().currentState, State::PowerScreen);
      continue;
    }
    if (!error) {
      ADD_FAILURE() << "the task started";
      continue;
    }
    // The message says "the key" for one missing key and "the keys" for several, followed by
    // listed's rendering of the expected keys.
    std::string keys = (c.missing.size() == 1 ? "the key " : "the keys ") + listed(c.missing) + ", whose text";
    EXPECT_EQ(error->rfind("locale/locale.txt has no row for " + keys, 0), 0u) << *error;
  }
}

namespace {

// `utf8` as Latin-1 (and Windows-1252) saves its letters from U+0080 to
// U+00FF: one byte each.
std::string asLatin1(const std::string& utf8) {
  std::string bytes;
  for (size_t i = 0; i < utf8.size(); ++i) {
    auto byte = static_cast<unsigned char>(utf8[i]);
    if ((byte == 0xC2 || byte == 0xC3) && i + 1 < utf8.size()) {
      // A lead byte 0xC2 or 0xC3 and its continuation byte encode U+0080 to U+00FF; the low five
      // bits of the lead and the low six of the continuation form the code point. "ê" (0xC3 0xAA)
      // gives (0x03 << 6) | 0x2A = 0xEA.
      bytes += static_cast<char>(((byte & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
      continue;
    }
    bytes += utf8[i];
  }
  return bytes;
}

}  // namespace

// A table in another encoding than UTF-8 would show its accented letters as
// boxes ("S□ance"): start-up stops, naming the file, its first line that
// is not UTF-8 and the byte, and says to save it as UTF-8.
TEST(LocaleStartup, ATableThatIsNotUtf8StopsTheStart) {
  std::string sample = ExperimentFolder().read("locale/locale.txt");
  std::string apostrophe = sample;
  // The 10 characters replaced are the TAB and the nine of "Get ready".
  apostrophe.replace(apostrophe.find("\tGet ready"), 10, "\tDon\x92t move");  // Windows-1252's '
  const struct {
    const char* name;
    std::string table;
    std::string error;  // the start of the error; none when the task starts
  } cases[] = {
      {"the sample as UTF-8", sample, ""},
      {"the sample saved as Latin-1", asLatin1(sample),
       "locale/locale.txt, line 2 is not UTF-8: the byte 0xE9 after \"||Bienvenue !|Appuyez sur Entr\""},
      {"a Windows-1252 apostrophe in a later row", apostrophe,
       "locale/locale.txt, line 29 is not UTF-8: the byte 0x92 after \"Don\""},
      {"saved as UTF-16", std::string("\xff\xfek\0e\0y\0\t\0E\0N\0\n\0", 16),
       "locale/locale.txt, line 1 is not UTF-8: the byte 0xFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaskRun run;
    std::optional<std::string> error = startRefusal(run, c.table);
    if (c.error.empty()) {
      EXPECT_FALSE(error) << *error;
      continue;
    }
    ASSERT_TRUE(error) << "the task started";
    EXPECT_EQ(error->rfind(c.error, 0), 0u) << *error;
    // Besides its prefix, every refusal also tells the user to save the table as UTF-8.
    EXPECT_NE(error->find("save the table as UTF-8"), std::string::npos) << *error;
  }
}

// Placeholders are replaced in list order, each over the whole text as it stands, so a value that
// brings in a later placeholder is replaced too ("%a%" to "%b%" to "x"), but not an earlier one.
// Inserted text is not searched again for the same placeholder. Matching is case-sensitive. Double
// quotes are removed last, including those from values, and a lone '%' stays.
TEST(MessageComposition, PlaceholdersAreReplacedInOrderThenDoubleQuotesRemoved) {
  using Placeholders = std::vector<std::pair<std::string, std::string>>;
  const struct {
    const char* text;
    Placeholders placeholders;
    const char* composed;
  } cases[] = {
      {"Block %currentBlock% of %totalBlocks%, still %currentBlock%",
       {{"%currentBlock%", "2"}, {"%totalBlocks%", "5"}},
       "Block 2 of 5, still 2"},
      {"Press \"any\" key", {}, "Press any key"},
      {"Volume %currentVolume%%", {{"%currentVolume%", "\"55.5\""}}, "Volume 55.5%"},
      {"%a%", {{"%a%", "%b%"}, {"%b%", "x"}}, "x"},
      {"%a%", {{"%b%", "x"}, {"%a%", "%b%"}}, "%b%"},
      {"%a% and %a%", {{"%a%", "[%a%]"}}, "[%a%] and [%a%]"},
      {"Wait %WaitTime% s", {{"%waitTime%", "3"}}, "Wait %WaitTime% s"},
      {"", {{"%waitTime%", "3"}}, ""},
  };
  for (const auto& [text, placeholders, composed] : cases) EXPECT_EQ(composeMessage(text, placeholders), composed);
}
