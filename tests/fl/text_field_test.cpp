// Editing of an input field at a caret that moves over whole UTF-8
// characters, as typed names and values on the configuration screen need.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "fl/Keyboard.h"
#include "fl/TextField.h"

namespace {

// "née €5" followed by a character outside the Basic Multilingual Plane:
// characters of one, two, three and four bytes.
const std::string kMixed = "n\xC3\xA9" "e \xE2\x82\xAC" "5\xF0\x9F\x98\x80";

std::unique_ptr<fl::TextField> fieldWith(const std::string& text) {
  auto field = std::make_unique<fl::TextField>();
  field->setType(fl::TextFieldType::INPUT);
  field->setText(text);
  return field;
}

}  // namespace

namespace fl {
// Failure messages name a format's font, size and colour.
void PrintTo(const TextFormat& format, std::ostream* out) {
  *out << format.font.value_or("-") << ' ' << testing::PrintToString(format.size) << ' '
       << testing::PrintToString(format.color);
}
}  // namespace fl

TEST(TextFieldEditing, CaretStepsOverWholeCharacters) {
  auto owned = fieldWith(kMixed);
  fl::TextField& field = *owned;
  field.moveCaretEnd();
  const size_t boundaries[] = {13, 9, 8, 5, 4, 3, 1, 0};  // byte offsets from the end to the start
  for (size_t expected : boundaries) {
    EXPECT_EQ(field.caret(), expected);
    field.moveCaretLeft();
  }
  EXPECT_EQ(field.caret(), 0u) << "the caret stops at the start";
  for (size_t expected : {1, 3, 4, 5, 8, 9, 13, 13}) {
    field.moveCaretRight();
    EXPECT_EQ(field.caret(), static_cast<size_t>(expected));
  }
}

TEST(TextFieldEditing, BackspaceAndDeleteRemoveWholeCharacters) {
  auto owned = fieldWith(kMixed);
  fl::TextField& field = *owned;
  field.moveCaretEnd();
  field.applyEditingKey(fl::Keyboard::BACKSPACE);
  EXPECT_EQ(field.text(), "n\xC3\xA9" "e \xE2\x82\xAC" "5");
  field.applyEditingKey(fl::Keyboard::HOME);
  field.applyEditingKey(fl::Keyboard::RIGHT);
  field.applyEditingKey(fl::Keyboard::DELETE);
  EXPECT_EQ(field.text(), "ne \xE2\x82\xAC" "5");
  field.applyEditingKey(fl::Keyboard::END);
  field.applyEditingKey(fl::Keyboard::LEFT);
  field.applyEditingKey(fl::Keyboard::BACKSPACE);
  EXPECT_EQ(field.text(), "ne 5");
  EXPECT_EQ(field.caret(), 3u);
  EXPECT_FALSE(field.applyEditingKey(fl::Keyboard::A)) << "not an editing key";
}

TEST(TextFieldEditing, TypedTextGoesInAtTheCaretWithTheFormatBeforeIt) {
  auto owned = fieldWith("16.7");
  fl::TextField& field = *owned;
  fl::TextFormat large;
  large.size = 32;
  field.setTextFormat(large, 0, 2);
  field.moveCaretHome();
  field.moveCaretRight();
  field.moveCaretRight();
  field.insertText("\xC3\xA9");  // "é"
  EXPECT_EQ(field.text(), "16\xC3\xA9.7");
  EXPECT_EQ(field.caret(), 4u);
  EXPECT_EQ(field.formatAt(2).size, 32) << "the typed character continues the format before the caret";
  EXPECT_EQ(field.formatAt(4).size, std::nullopt);
}

// Set up as the configuration screen does: a default format, then size 32
// applied over the text. Emptied and typed in again, the field keeps the
// look of the text it held until it is given new text; a format applied over
// an empty text is for what is typed into it.
TEST(TextFieldEditing, TextTypedIntoAnEmptiedFieldTakesTheFormatOfTheTextItHeld) {
  const fl::TextFormat plain("Liberation Sans", 12, 0x000000);
  fl::TextFormat sized32;
  sized32.size = 32;
  const fl::TextFormat large = plain.overlaid(sized32);
  const fl::TextFormat largeRed = large.overlaid(fl::TextFormat(std::nullopt, std::nullopt, 0xFF0000));
  const fl::TextFormat serif("Liberation Serif", 14);
  const struct {
    const char* how;
    fl::TextFormat applied;
    int key;
    std::function<void(fl::TextField&)> then;
    fl::TextFormat expected;
  } cases[] = {
      {"emptied with Backspace", sized32, fl::Keyboard::BACKSPACE, nullptr, large},
      {"emptied with Delete", sized32, fl::Keyboard::DELETE, nullptr, large},
      {"emptied, then coloured", sized32, fl::Keyboard::BACKSPACE,
       [](fl::TextField& field) { field.setTextColor(0xFF0000); }, largeRed},
      {"emptied, then given new text", sized32, fl::Keyboard::BACKSPACE,
       [](fl::TextField& field) { field.setText(""); }, plain},
      {"given an empty text, then size 32 over it", sized32, fl::Keyboard::BACKSPACE,
       [&](fl::TextField& field) {
         field.setText("");
         field.setTextFormat(sized32);
       },
       large},
      {"in the default format, emptied, then given another default", {}, fl::Keyboard::BACKSPACE,
       [&](fl::TextField& field) { field.setDefaultTextFormat(serif); }, serif},
  };
  for (const auto& c : cases) {
    auto owned = fieldWith("R\xC3\xA9");  // "Ré"
    fl::TextField& field = *owned;
    field.setDefaultTextFormat(plain);
    field.setTextFormat(c.applied);
    field.setCaret(c.key == fl::Keyboard::BACKSPACE ? field.text().size() : 0);
    field.applyEditingKey(c.key);
    field.applyEditingKey(c.key);
    ASSERT_EQ(field.text(), "") << c.how;
    if (c.then) c.then(field);
    field.insertText("L");
    EXPECT_EQ(field.formatAt(0), c.expected) << c.how;
  }
}

TEST(TextFieldEditing, NewTextKeepsTheCaretOnACharacterBoundary) {
  auto owned = fieldWith("abcdef");
  fl::TextField& field = *owned;
  field.moveCaretEnd();
  field.setText("a\xE2\x82\xAC");  // the old caret (6) lies past the end
  EXPECT_EQ(field.caret(), 4u);
  field.moveCaretLeft();
  field.moveCaretRight();
  field.setText("\xE2\x82\xAC\xE2\x82\xAC");  // caret 4 falls inside the second euro sign
  EXPECT_EQ(field.caret(), 3u);
}
