// Editing of an input field at a caret that moves over whole UTF-8
// characters, as typed names and values on the configuration screen need.
#include <gtest/gtest.h>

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
