// Where a click puts the caret, how a line wider than its input field
// scrolls, and where a field with word wrap breaks its lines, measured by the
// test host: at size 20 a character is 10 pixels wide and a line 20 pixels
// high, after the 2-pixel gutter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestHost.h"
#include "fl/Keyboard.h"
#include "fl/Stage.h"
#include "fl/TextField.h"
#include "fl/TextLayout.h"

namespace {

constexpr double kFieldX = 50;
constexpr double kFieldY = 60;

// "née€5": characters of one, two, one, three and one bytes, 50 pixels wide.
const std::string kMixed = "n\xC3\xA9" "e\xE2\x82\xAC" "5";

struct InputField : testing::Test {
  InputField() {
    field->setType(fl::TextFieldType::INPUT);
    field->setX(kFieldX);
    field->setY(kFieldY);
    field->setWidth(100);
    field->setHeight(60);
    stage.addChild(field);
  }

  void setText(const std::string& text, fl::TextFormatAlign align = fl::TextFormatAlign::LEFT) {
    fl::TextFormat format;
    format.size = 20;
    format.align = align;
    field->setDefaultTextFormat(format);
    field->setText(text);
  }
  // A click at (x, y) of the field's own pixels.
  void click(double x, double y = 10) { stage.pointerDown(kFieldX + x, kFieldY + y); }
  void key(int keyCode) { stage.keyDown(keyCode, false); }
  fl::TextLayout layout() { return fl::TextLayout(*field, host.textMeasure()); }
  double caretX() { return layout().caretAt(field->caret())->x; }

  fl::TestHost host;
  fl::Stage stage{800, 600};
  std::shared_ptr<fl::TextField> field = std::make_shared<fl::TextField>();
};

}  // namespace

// The boundaries of "née€5" lie at x 2, 12, 22, 32, 42 and 52 when the line
// is aligned left, 23 pixels further when centred, 46 when aligned right.
TEST_F(InputField, AClickPutsTheCaretAtTheNearestCharacterBoundary) {
  const struct {
    fl::TextFormatAlign align;
    double x;
    size_t caret;
  } cases[] = {
      {fl::TextFormatAlign::LEFT, 0, 0},    // in the gutter, left of the text
      {fl::TextFormatAlign::LEFT, 6, 0},    // on "n", left of its middle
      {fl::TextFormatAlign::LEFT, 8, 1},    // right of its middle
      {fl::TextFormatAlign::LEFT, 18, 3},   // after the two bytes of "é"
      {fl::TextFormatAlign::LEFT, 36, 4},   // before the three bytes of "€"
      {fl::TextFormatAlign::LEFT, 38, 7},   // after them
      {fl::TextFormatAlign::LEFT, 51, 8},   // on the end of "5"
      {fl::TextFormatAlign::LEFT, 90, 8},   // right of the text
      {fl::TextFormatAlign::CENTER, 20, 0},
      {fl::TextFormatAlign::CENTER, 45, 3},
      {fl::TextFormatAlign::CENTER, 80, 8},
      {fl::TextFormatAlign::RIGHT, 30, 0},
      {fl::TextFormatAlign::RIGHT, 74, 4},
  };
  for (const auto& c : cases) {
    setText(kMixed, c.align);
    field->moveCaretHome();
    if (c.caret == 0) field->moveCaretEnd();  // so that the click has to move it
    click(c.x);
    EXPECT_EQ(stage.focus(), field.get());
    EXPECT_EQ(field->caret(), c.caret) << "a click at x " << c.x << " in a field aligned " << static_cast<int>(c.align);
  }
}

TEST_F(InputField, AClickPutsTheCaretOnTheLineAtThePointer) {
  setText("ab\ncd");
  click(13, 30);  // the second line lies from y 22 to 42
  EXPECT_EQ(field->caret(), 4u);
  click(13, 58);  // below the last line
  EXPECT_EQ(field->caret(), 4u);
  click(13, 0);  // above the first
  EXPECT_EQ(field->caret(), 1u);
}

// The field shows 96 pixels of text, nine and a bit characters.
TEST_F(InputField, ALongLineScrollsToKeepTheCaretInView) {
  setText("");
  click(10);
  for (char typed : std::string("abcdefghijklmnopqrst")) {
    stage.textInput(std::string(1, typed));
    EXPECT_GE(caretX(), 2) << "after typing " << typed;
    EXPECT_LE(caretX(), 98) << "after typing " << typed;
  }
  EXPECT_DOUBLE_EQ(layout().scrollH(), 200 - 96) << "the end of the line shows";
  EXPECT_DOUBLE_EQ(caretX(), 98);
  for (int i = 0; i < 3; ++i) key(fl::Keyboard::LEFT);
  EXPECT_DOUBLE_EQ(layout().scrollH(), 104) << "a caret in view moves nothing";
  key(fl::Keyboard::HOME);
  EXPECT_DOUBLE_EQ(layout().scrollH(), 0) << "the start of the line shows";
  EXPECT_DOUBLE_EQ(caretX(), 2);
  key(fl::Keyboard::END);
  EXPECT_DOUBLE_EQ(layout().scrollH(), 104);
  for (int i = 0; i < 12; ++i) key(fl::Keyboard::BACKSPACE);
  EXPECT_DOUBLE_EQ(layout().scrollH(), 0) << "eight characters fit";
}

// Scrolled to the end, the text stays put under a click: the caret lands
// where the text was clicked, and is in view there.
TEST_F(InputField, AClickInAScrolledLineFallsOnTheTextAsShown) {
  setText("");
  click(10);
  stage.textInput("abcdefghijklmnopqrst");
  click(22);  // on the boundary 2 + 10 * 12 - 104
  EXPECT_EQ(field->caret(), 12u);
  EXPECT_DOUBLE_EQ(layout().scrollH(), 104);
}

TEST_F(InputField, OnlyAnInputFieldScrollsToItsCaret) {
  setText("abcdefghijklmnopqrst");
  field->moveCaretEnd();
  EXPECT_DOUBLE_EQ(layout().scrollH(), 104);
  field->setType(fl::TextFieldType::DYNAMIC);
  EXPECT_DOUBLE_EQ(layout().scrollH(), 0);
}

namespace {

// A field that wraps, 104 pixels wide: 100 within its gutters, ten
// characters at size 20.
struct WrappingField : testing::Test {
  WrappingField() {
    fl::TextFormat format;
    format.size = 20;
    format.align = fl::TextFormatAlign::CENTER;
    field.setDefaultTextFormat(format);
    field.setWidth(104);
    field.setHeight(100);
    field.setWordWrap(true);
  }

  fl::TextLayout layout() { return fl::TextLayout(field, host.textMeasure()); }
  std::vector<std::string> shownLines() {
    std::vector<std::string> shown;
    fl::TextLayout laidOut = layout();
    for (const auto& line : laidOut.lines()) shown.push_back(field.text().substr(line.begin, line.end - line.begin));
    return shown;
  }

  fl::TestHost host;
  fl::TextField field;
};

}  // namespace

TEST_F(WrappingField, ALineWiderThanTheFieldBreaksAtTheLastSpaceThatFits) {
  const struct {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"aaaa bbbb", {"aaaa bbbb"}},  // 90 pixels: as without word wrap
      {"aaaa bbbbb", {"aaaa bbbbb"}},  // 100: fits the gutters exactly
      {"aaaa bbbb cc", {"aaaa bbbb", "cc"}},
      {"aaaa bbbb cc\ndd eeee ffff g", {"aaaa bbbb", "cc", "dd eeee", "ffff g"}},  // line feeds stay
      {"abcdefghijklm", {"abcdefghij", "klm"}},  // a word wider than the field
  };
  for (const auto& c : cases) {
    field.setText(c.text);
    EXPECT_EQ(shownLines(), c.lines) << c.text;
  }
}

// A line breaks exactly where it is wider than the field within its two
// gutters of 2 pixels: "aaaa bbbbb" is 100 pixels wide, so it fits a field
// of 104, and a field 1 to 4 pixels narrower breaks it; a left-aligned line
// is never cut at the right.
TEST_F(WrappingField, ALineBreaksWhereItIsWiderThanTheFieldWithinItsGutters) {
  field.setText("aaaa bbbbb");
  for (const auto& align : {fl::TextFormatAlign::CENTER, fl::TextFormatAlign::LEFT}) {
    fl::TextFormat format = field.defaultTextFormat();
    format.align = align;
    field.setDefaultTextFormat(format);
    for (double width : {106.0, 104.0, 103.0, 100.0}) {
      SCOPED_TRACE("a field " + std::to_string(width) + " wide");
      field.setWidth(width);
      std::vector<std::string> lines = {"aaaa", "bbbbb"};
      if (width >= 104) lines = {"aaaa bbbbb"};
      EXPECT_EQ(shownLines(), lines);
      fl::TextLayout laidOut = layout();
      for (const auto& line : laidOut.lines()) EXPECT_LE(line.left + line.width, width - fl::TextLayout::kGutter);
    }
  }
}

// Centred lines, each as high as its format's line and right below the last.
TEST_F(WrappingField, WrappedLinesAreAlignedAndStackedAsLinesOfTheirOwn) {
  field.setText("aaaa bbbb cc");
  fl::TextLayout wrapped = layout();
  ASSERT_EQ(wrapped.lines().size(), 2u);
  EXPECT_DOUBLE_EQ(wrapped.lines()[0].left, 7);
  EXPECT_DOUBLE_EQ(wrapped.lines()[0].top, 2);
  EXPECT_DOUBLE_EQ(wrapped.lines()[1].left, 42);
  EXPECT_DOUBLE_EQ(wrapped.lines()[1].top, 22);
  EXPECT_DOUBLE_EQ(wrapped.textHeight(), 40);
}

// Each run counts at its own size: "cd" at size 40 is 40 pixels wide.
TEST_F(WrappingField, ALineIsMeasuredInTheFormatsOfItsCharacters) {
  field.setText("abcd ef cd");
  EXPECT_EQ(shownLines(), std::vector<std::string>{"abcd ef cd"});
  fl::TextFormat large;
  large.size = 40;
  field.setTextFormat(large, 8);
  EXPECT_EQ(shownLines(), (std::vector<std::string>{"abcd ef", "cd"}));
}

// The height of the text's own lines is that of its line feeds, whether or
// not word wrap adds lines to them.
TEST_F(WrappingField, TheOwnLinesHeightCountsTheLinesOfTheLineFeedsOnly) {
  const struct {
    const char* text;
    double textHeight;
    double ownLinesHeight;
  } cases[] = {
      {"aaaa", 20, 20},
      {"aaaa\nbbbb\n", 60, 60},
      {"aaaa bbbb cc", 40, 20},
      {"aaaa bbbb cc\ndd\naaaa bbbb cc dd", 100, 60},
  };
  for (const auto& c : cases) {
    field.setText(c.text);
    EXPECT_DOUBLE_EQ(layout().textHeight(), c.textHeight) << c.text;
    EXPECT_DOUBLE_EQ(layout().ownLinesHeight(), c.ownLinesHeight) << c.text;
  }
}

// A field anchored at its bottom keeps its last line where its text's own
// lines end: the lines that word wrap adds go above, its top moving up and
// its height growing by their height, and back as they go. A text's own
// lines (its line feeds) start at its place, wrapped or not.
TEST_F(WrappingField, AFieldAnchoredAtItsBottomGrowsUpByTheLinesThatWrapAdds) {
  field.setY(300);
  field.setAnchor(fl::TextFieldAnchor::BOTTOM);
  const struct {
    const char* text;
    double y;
    double height;
  } cases[] = {
      {"aaaa", 300, 100},
      {"aaaa bbbb cc", 280, 120},  // a line added
      {"aaaa\nbbbb\ncc", 300, 100},  // three lines of its own
      {"aaaa bbbb cc\ndd\naaaa bbbb cc dd", 260, 140},  // two lines added to three
      {"", 300, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    field.setText(c.text);
    EXPECT_DOUBLE_EQ(field.y(), c.y);
    EXPECT_DOUBLE_EQ(field.height(), c.height);
    EXPECT_DOUBLE_EQ(field.y() + 2 + layout().textHeight(), 300 + 2 + layout().ownLinesHeight());
  }
  field.setText("aaaa bbbb cc");
  field.setWidth(54);  // "aaaa", "bbbb", "cc"
  EXPECT_DOUBLE_EQ(field.y(), 260);
  EXPECT_DOUBLE_EQ(field.height(), 140);
  field.setAnchor(fl::TextFieldAnchor::TOP);
  EXPECT_DOUBLE_EQ(field.y(), 300) << "back at its place, where it keeps its top";
  EXPECT_DOUBLE_EQ(field.height(), 100);
  field.setText("aaaa bbbb cc dd ee");
  EXPECT_DOUBLE_EQ(field.y(), 300);
}

// Lines below the field are not shown, but the text's height counts them.
TEST_F(WrappingField, TheTextsHeightCountsTheLinesBelowTheField) {
  field.setHeight(30);
  field.setText("aaaa bbbb cccc dddd eeee");
  EXPECT_EQ(shownLines(), (std::vector<std::string>{"aaaa bbbb", "cccc dddd"})) << "the second starts at 22";
  EXPECT_DOUBLE_EQ(layout().textHeight(), 60);
  field.setWordWrap(false);
  EXPECT_EQ(shownLines(), std::vector<std::string>{"aaaa bbbb cccc dddd eeee"});
  EXPECT_DOUBLE_EQ(layout().textHeight(), 20);
}
