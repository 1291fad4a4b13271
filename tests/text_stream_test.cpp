// Text streams that append: a line goes in whole or not at all, and the
// first write ends a last line that lacks its line end.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "fl/Error.h"
#include "fl/TextStream.h"
#include "support/FileSizeLimit.h"
#include "support/TaskHarness.h"

TEST(TextStream, AppendLineIsWrittenWholeOrNotAtAll) {
  const struct {
    const char* name;
    std::string before;
    // FileSizeLimit holds the limit while the object lives, and limit.reset() lifts it again
    // before the stream is closed and the file is read back.
    std::optional<rlim_t> limit;  // no file may grow past this many bytes
    std::string line;
    std::string after;
    const char* error;  // a part of the error's text, or null for none
  } cases[] = {
      {"room for the line", "a\tb\n", std::nullopt, "c\td\n", "a\tb\nc\td\n", nullptr},
      {"no room at all", "a\tb\n", 4, "c\td\n", "a\tb\n", "File too large"},
      {"room for part of the line", "a\tb\n", 6, "c\td\te\n", "a\tb\n", "File too large (the write stopped after 2 of 6 bytes)"},
      {"room for the owed line end only", "a\tb", 4, "c\td\n", "a\tb", "File too large (the write stopped after 1 of 5 bytes)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExperimentFolder folder;
    folder.write("lines.txt", c.before);
    fl::TextStream stream = fl::TextStream::openAppend("lines.txt");
    // The limit is set after the stream has opened, so only the write meets it.
    std::optional<FileSizeLimit> limit;
    if (c.limit) limit.emplace(*c.limit);
    try {
      stream.appendLine(c.line);
      EXPECT_FALSE(c.error) << "no error";
    } catch (const fl::Error& error) {
      std::string text = error.what();
      ASSERT_TRUE(c.error) << text;
      // The error must name the file as well as carry the system's message.
      EXPECT_NE(text.find("lines.txt"), std::string::npos) << text;
      EXPECT_NE(text.find(c.error), std::string::npos) << text;
    }
    limit.reset();
    stream.close();
    EXPECT_EQ(folder.read("lines.txt"), c.after);
  }
}

TEST(TextStream, AppendLineToAFullDiskIsAnErrorNamingTheFile) {
  // Writes to /dev/full fail with "No space left on device". The symlink lets the stream open it
  // under a name in the folder.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  ExperimentFolder folder;
  std::filesystem::create_symlink("/dev/full", folder.path() / "full.dat");
  fl::TextStream stream = fl::TextStream::openAppend("full.dat");
  try {
    stream.appendLine("a\tb\n");
    FAIL() << "no error";
  } catch (const fl::Error& error) {
    std::string text = error.what();
    EXPECT_NE(text.find("full.dat"), std::string::npos) << text;
    EXPECT_NE(text.find("No space left on device"), std::string::npos) << text;
  }
}

TEST(TextStream, TheFirstWriteOfAnAppenderEndsALastLineWithoutItsLineEnd) {
  enum class Write { Nothing, OneLine, TwoPieces };
  const struct {
    const char* name;
    std::optional<std::string> before;  // unset: no file yet
    Write write;
    std::string after;
  } cases[] = {
      {"last line without its line end", "35.2\n40.1", Write::OneLine, "35.2\n40.1\n1.37\n"},
      {"last line with its line end", "35.2\n40.1\n", Write::OneLine, "35.2\n40.1\n1.37\n"},
      {"carriage return and line feed", "35.2\r\n", Write::OneLine, "35.2\r\n1.37\n"},
      {"empty file", "", Write::OneLine, "1.37\n"},
      {"no file", std::nullopt, Write::OneLine, "1.37\n"},
      {"only the first write ends the line", "40.1", Write::TwoPieces, "40.1\n1.3\n7\n"},
      {"nothing written leaves the file as it was", "35.2\n40.1", Write::Nothing, "35.2\n40.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExperimentFolder folder;
    if (c.before) folder.write("bt.dat", *c.before);
    fl::TextStream stream = fl::TextStream::openAppend("bt.dat");
    if (c.write == Write::OneLine) stream.appendLine("1.37\n");
    if (c.write == Write::TwoPieces) {
      stream.write("1.3\n");
      stream.appendLine("7\n");
    }
    stream.close();
    EXPECT_EQ(folder.read("bt.dat"), c.after);
  }
}
