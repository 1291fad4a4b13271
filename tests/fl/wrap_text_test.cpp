// Text broken into lines that a screen can show: the message box's, by
// characters, and a text field's, by how wide its lines are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestHost.h"
#include "fl/WrapText.h"

TEST(WrapText, BreaksAtSpacesAndWithinWordsLongerThanALine) {
  const struct {
    const char* text;
    size_t lineLength;
    const char* wrapped;
  } cases[] = {
      {"short enough", 12, "short enough"},
      {"aaaa bbbb cccc", 10, "aaaa bbbb\ncccc"},  // at the last space that fits
      {"aaaa bbbbbb cc", 10, "aaaa\nbbbbbb cc"},
      {"abcdefghijkl", 5, "abcde\nfghij\nkl"},  // a word longer than a line
      {"ab cdefghijkl", 5, "ab\ncdefg\nhijkl"},
      {"abcdefghij ab", 5, "abcde\nfghij\nab"},
      {"ab  cd", 5, "ab \ncd"},  // of two spaces, the break replaces one
      {"ab\ncd ef\n\ngh", 5, "ab\ncd ef\n\ngh"},  // the text's own line feeds stay
      {"ab cd\nefgh ij", 4, "ab\ncd\nefgh\nij"},
      {"\xC3\xA9\xC3\xA9\xC3\xA9 \xE2\x82\xAC\xE2\x82\xAC", 6, "\xC3\xA9\xC3\xA9\xC3\xA9 \xE2\x82\xAC\xE2\x82\xAC"},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9\n\xC3\xA9\xC3\xA9\n\xC3\xA9"},  // by characters
      {"", 5, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fl::wrapText(c.text, c.lineLength), c.wrapped) << '"' << c.text << "\" in lines of " << c.lineLength;
}

// Lines that fit a width: here each character is drawn as wide as its byte
// count (an "m" 1, an "é" 2), and a line fits in 6.
TEST(WrapText, BreaksWhereALineNoLongerFitsItsWidth) {
  auto fits = [](std::string_view line) { return line.size() <= 6; };
  const struct {
    const char* text;
    const char* wrapped;
  } cases[] = {
      {"ab cd ef", "ab cd\nef"},
      {"\xC3\xA9\xC3\xA9 \xC3\xA9", "\xC3\xA9\xC3\xA9\n\xC3\xA9"},  // "éé é": 7 wide together
      {"abcdefgh", "abcdef\ngh"},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9\n\xC3\xA9"},  // never half a character
  };
  for (const auto& c : cases) EXPECT_EQ(fl::wrapText(c.text, fits), c.wrapped) << '"' << c.text << '"';
  EXPECT_EQ(fl::wrapText("abc", [](std::string_view) { return false; }), "a\nb\nc")
      << "a line holds one character at least";
}

// The lines of one line of a text, as pieces of that text: the spaces where
// they break belong to none of them.
TEST(WrapText, ALineWrapsIntoPiecesOfItsText) {
  const std::string text = "xx\nab cd ef";
  auto fits = [](size_t begin, size_t end) { return end - begin <= 5; };
  EXPECT_EQ(fl::wrapLine(text, {3, 11}, fits), (std::vector<fl::TextSpan>{{3, 8}, {9, 11}}));
  EXPECT_EQ(fl::wrapLine(text, {0, 2}, fits), (std::vector<fl::TextSpan>{{0, 2}}));
  EXPECT_EQ(fl::wrapLine(text, {2, 2}, fits), (std::vector<fl::TextSpan>{{2, 2}})) << "an empty line";
}

// Lines that are not all alike: each is asked about by its number, here the
// first 3 wide, the second 5, the third 2 and those after 8; a word broken
// within it goes on on the next.
TEST(WrapText, EachLineOfALineFitsItsOwnWidth) {
  const std::string text = "ab cd ef gh ijklmnop qrs";
  const size_t widths[] = {3, 5, 2};
  std::vector<size_t> asked;
  auto fits = [&](size_t index, size_t begin, size_t end) {
    asked.push_back(index);
    return end - begin <= (index < 3 ? widths[index] : 8);
  };
  EXPECT_EQ(fl::wrapLine(text, {0, text.size()}, fits),
            (std::vector<fl::TextSpan>{{0, 2}, {3, 8}, {9, 11}, {12, 20}, {21, 24}}));
  EXPECT_TRUE(std::is_sorted(asked.begin(), asked.end())) << "the lines are filled in order";
  EXPECT_EQ(fl::wrapLine(text, {12, 20}, [](size_t index, size_t begin, size_t end) {
              return end - begin <= index + 2;
            }),
            (std::vector<fl::TextSpan>{{12, 14}, {14, 17}, {17, 20}}))
      << "a word wider than its lines, broken into lines 2, 3 and 4 wide";
}

// As wide as the host draws the text: on the test host a character at size
// 20 is 10 pixels wide.
TEST(WrapText, BreaksWhereTheHostDrawsALineWiderThanItsWidth) {
  fl::TestHost host;
  fl::TextFormat format;
  format.size = 20;
  EXPECT_EQ(fl::wrapText("aaaa bbbb cc", format, 90), "aaaa bbbb\ncc");
  EXPECT_EQ(fl::wrapText("aaaa bbbb cc", format, 89), "aaaa\nbbbb cc");
  EXPECT_EQ(fl::wrapText("aaaa bbbb cc", format, 120), "aaaa bbbb cc");
}

// Lines of a room of their own, as beside a picture: each line is asked for
// by its place among all of the wrapped text's lines, whatever own line it
// belongs to.
TEST(WrapText, EachLineOfTheWrappedTextFitsTheRoomOfItsPlace) {
  auto roomOfRow = [](size_t row, size_t begin, size_t end) { return end - begin <= (row == 0 ? 2u : 5u); };
  EXPECT_EQ(fl::wrapText("aa bb\ncc dd", roomOfRow), "aa\nbb\ncc dd");
  EXPECT_EQ(fl::wrapText("aa bb cc\ndd", roomOfRow), "aa\nbb cc\ndd");
}
