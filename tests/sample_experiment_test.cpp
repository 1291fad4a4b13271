// The sample experiment as the build lays it out: every asset of the manifest
// is there and readable, the locale table is complete and each archived
// session starts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Conversions.h"
#include "Main.h"
#include "fl/Error.h"
#include "fl/Keyboard.h"
#include "fl/SVG.h"
#include "support/TaskHarness.h"

namespace {

// Root folder of the experiment as the build lays it out, taken from the SAMPLE_EXPERIMENT macro;
// every manifest, locale and archive path below is joined onto it.
const std::filesystem::path kRoot = SAMPLE_EXPERIMENT;

// Reads the whole file as raw bytes, so byte offsets in wave headers hold. A file that cannot be
// opened gives an empty string, which the callers' size and emptiness checks then report.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Splits as std::getline does, so a final newline adds no empty last line: "a\nb\n" gives {"a",
// "b"}. A '\r' before a newline stays in the line.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Keeps empty cells, so each separator adds exactly one cell: "a\t\tb" gives {"a", "", "b"} and an
// empty line gives {""}. That is how the locale test sees doubled or stray TABs.
std::vector<std::string> split(const std::string& line, char separator) {
  std::vector<std::string> cells;
  size_t start = 0;
  for (size_t at; (at = line.find(separator, start)) != std::string::npos; start = at + 1)
    cells.push_back(line.substr(start, at - start));
  cells.push_back(line.substr(start));
  return cells;
}

// The manifest's assets of one type, as (id, path) pairs.
std::vector<std::pair<std::string, std::string>> manifestAssets(const std::string& type) {
  // Parses the manifest again on each call; a missing "assets", "type", "id" or "path" key makes
  // at() throw, which fails the calling test.
  auto manifest = nlohmann::json::parse(readFile(kRoot / "manifest/default.json"));
  std::vector<std::pair<std::string, std::string>> assets;
  for (const auto& asset : manifest.at("assets"))
    if (asset.at("type") == type) assets.emplace_back(asset.at("id"), asset.at("path"));
  return assets;
}

// Reads `size` bytes from `at` as an unsigned little-endian number, last byte first, so each shift
// makes room for the next lower byte: bytes 10 27 (hex) give 0x2710, which is 10000.
uint32_t little(const std::string& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

TEST(SampleExperiment, ManifestListsTheAssetsTheProgramLoads) {
  // Compared as sets, so neither the order nor a repeat in the manifest counts.
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"text", {"img/1.svg", "img/2.svg", "img/3.svg", "img/4.svg", "img/11.svg", "img/12.svg", "img/13.svg",
                "img/14.svg", "img/1001.svg", "img/1002.svg", "img/1003.svg", "img/1004.svg", "img/power.svg",
                "img/fingers.svg"}},
      {"sound", {"audio/beep.wav", "audio/beep1.wav", "audio/beep2.wav", "audio/beep3.wav", "audio/beep4.wav",
                 "audio/buzzer.wav", "audio/orch1.wav", "audio/orch2.wav", "audio/orch3.wav", "audio/orch4.wav",
                 "audio/orch5.wav", "audio/orch6.wav", "audio/orch7.wav", "audio/orch8.wav", "audio/newPB.wav",
                 "audio/taskchange.wav", "audio/coin.wav"}},
      {"font", {"assets/arial.ttf", "assets/helvetica.ttf", "assets/img/helvetica.ttf", "img/helvetica.ttf"}},
  };
  for (const auto& [type, ids] : expected) {
    std::set<std::string> listed;
    for (const auto& [id, path] : manifestAssets(type)) {
      listed.insert(id);
      EXPECT_TRUE(std::filesystem::is_regular_file(kRoot / path)) << type << " " << id << " at " << path;
    }
    EXPECT_EQ(listed, std::set<std::string>(ids.begin(), ids.end())) << type;
  }
}

TEST(SampleExperiment, SoundsArePcmWaveFiles) {
  for (const auto& [id, path] : manifestAssets("sound")) {
    SCOPED_TRACE(id);
    const std::string bytes = readFile(kRoot / path);
    // 44 bytes is the smallest header holding the RIFF, fmt and data fields read below.
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // The RIFF size field counts everything after its own eight bytes.
    EXPECT_EQ(little(bytes, 4, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 4), "WAVE");
    bool format = false;
    uint32_t data = 0;
    // Walks the chunks after the 12-byte RIFF header. Each has a 4-byte tag and a 4-byte body
    // size, and the next chunk starts 8 + size bytes on; in a plain 44-byte header, "fmt " sits at
    // 12 with size 16 and "data" at 36.
    for (size_t at = 12; at + 8 <= bytes.size(); at += 8 + little(bytes, at + 4, 4)) {
      const std::string chunk = bytes.substr(at, 4);
      const uint32_t size = little(bytes, at + 4, 4);
      ASSERT_LE(at + 8 + size, bytes.size()) << chunk;
      if (chunk == "fmt ") {
        // Within the fmt body, the format tag is at 0, the sample rate at 4 and the bits per
        // sample at 14, which is at + 22 from the chunk's start.
        format = little(bytes, at + 8, 2) == 1 && little(bytes, at + 22, 2) == 16;  // PCM, 16 bits
        EXPECT_EQ(little(bytes, at + 12, 4), 44100u);
      }
      if (chunk == "data") data = size;
    }
    EXPECT_TRUE(format);
    EXPECT_GE(data, 2000u);  // tens of milliseconds at least
  }
}

TEST(SampleExperiment, PicturesParse) {
  auto pictures = manifestAssets("text");
  // The hand pictures are not among the manifest's text assets, so they are added by their
  // img/<id>.svg paths.
  for (const char* hand : {"R1", "R2", "R3", "R4", "L1", "L2", "L3", "L4"})
    pictures.emplace_back(hand, std::string("img/") + hand + ".svg");
  for (const auto& [id, path] : pictures) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(std::filesystem::is_regular_file(kRoot / path));
    auto svg = fl::SVG::parse(readFile(kRoot / path), id);
    EXPECT_GT(svg->documentWidth(), 0);
    EXPECT_GT(svg->documentHeight(), 0);
  }
}

// Picture n of each hand colours the finger that rests on button n's key, so
// that stimulus 100n pairs with target n for either hand: with the four keys
// in a row, that is the n-th finger from the left of the picture.
TEST(SampleExperiment, HandPictureNColoursTheNthFingerFromTheLeft) {
  // Raster size in pixels; the ordering check below demands a step of kSize / 20 = 10 columns
  // between pictures.
  constexpr int kSize = 200;
  // The mean x of the picture's pixels in the colour that marks a finger.
  auto markedX = [](const std::string& path) {
    auto svg = fl::SVG::parse(readFile(kRoot / path), path);
    auto pixels = svg->rasterize(kSize, kSize);
    double sum = 0;
    int count = 0;
    for (int i = 0; i < kSize * kSize; ++i) {
      uint32_t pixel = pixels[i];
      int red = pixel >> 16 & 0xFF, green = pixel >> 8 & 0xFF, blue = pixel & 0xFF;
      if (red > 200 && green > 60 && green < 110 && blue < 70) {
        // i runs row by row, so i % kSize is the pixel's column: i = 403 is column 3 of row 2.
        sum += i % kSize;
        ++count;
      }
    }
    EXPECT_GT(count, 100) << path << " marks a finger";
    // With no marked pixel the mean is -1, so the ordering check fails along with the count check.
    return count ? sum / count : -1.0;
  };
  for (const char* hand : {"R", "L"}) {
    SCOPED_TRACE(hand);
    double previous = -1;
    for (int n = 1; n <= 4; ++n) {
      double x = markedX(std::string("img/") + hand + std::to_string(n) + ".svg");
      // Means of 30, 70, 110 and 150 pass; 30 followed by 38 fails, since 38 is not above 30 + 10.
      // The first picture only needs a mean above 9.
      EXPECT_GT(x, previous + kSize / 20.0) << "picture " << n << " marks a finger right of picture " << n - 1 << "'s";
      previous = x;
    }
  }
}

TEST(SampleExperiment, LocaleTableHasEveryKeyInEveryLanguage) {
  const std::set<std::string> keys = {
      "powerScreen", "sessionMessage", "subjectID", "setVolumeInitial", "setVolumeFinal", "startBlockRightHand",
      "pushIndexRight", "pushMiddleRight", "pushRingRight", "pushLittleRight", "startBlockLeftHand",
      "pushIndexLeft", "pushMiddleLeft", "pushRingLeft", "pushLittleLeft", "creditSingular", "creditPlural",
      "secondSingular", "secondPlural", "instructionsRapidResponseHands", "instructionsForcedResponseHands",
      "instructionsRapidResponseSymbols", "instructionsForcedResponseSymbols", "instructionsLearningBlock",
      "instructionsWithCredit", "instructionsWithNoCredit", "pressAnyKeyToBegin", "getReady", "paused", "tooEarly",
      "tooLate", "blockComplete", "pressAnyKeyToContinue", "newRecordTime", "showTimes", "takeABreak",
      "sessionComplete", "progressScreen", "dayComplete"};
  const std::string text = readFile(kRoot / "locale/locale.txt");
  // Also catches a file that could not be read; text.back() needs at least one character.
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  const auto rows = lines(text);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], "key\tEN\tNL\tFR");
  std::set<std::string> found;
  for (size_t i = 1; i < rows.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1));
    const auto cells = split(rows[i], '\t');  // an empty cell here is a doubled or stray TAB
    ASSERT_EQ(cells.size(), 4u);
    for (const auto& cell : cells) EXPECT_FALSE(cell.empty());
    // insert returns false in .second for a key already seen.
    EXPECT_TRUE(found.insert(cells[0]).second) << cells[0] << " twice";
  }
  // Fails on a missing key as well as on an extra one.
  EXPECT_EQ(found, keys);
}

// Each archived session passes the checks of the session start with nothing
// to note on stderr (a learning block with nothing to end at would be), and
// pairs each stimulus with its target: picture n of a set with button n.
TEST(SampleExperiment, EverySessionStartsWithoutARefusalOrANote) {
  for (const std::string session : {"001", "002", "003"}) {
    SCOPED_TRACE(session);
    TaskRun run;
    run.folder.saveConfiguration(readFile(kRoot / "archive/000" / (session + ".tfl")));
    // Capture begins before start() so that anything the start writes is included.
    testing::internal::CaptureStderr();
    Main& task = run.start();
    run.host.frame();
    try {
      // A thrown fl::Error is recorded with its message instead of ending the test, so the stderr
      // and state checks still run and the capture is still ended.
      run.host.key(fl::Keyboard::ENTER);
      run.host.key(fl::Keyboard::ENTER);
    } catch (const fl::Error& error) {
      ADD_FAILURE() << "refused: " << error.what();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(task.currentState, State::Instructions);
    for (int row = 2; row < task.lineNum; ++row) {
      if (isSeparatorRow(task.tFile, row)) continue;
      // The target is the stimulus's last decimal digit: stimulus 1003 or 13 needs target 3.
      EXPECT_EQ(cellInteger(task.tFile.targetButton.get(row)), cellInteger(task.tFile.stimulus.get(row)) % 10)
          << "row " << row;
    }
  }
}
