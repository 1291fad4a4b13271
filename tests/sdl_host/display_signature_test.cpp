/*
 * Checks that DisplaySignature::of(stage) gives values that compare equal while nothing visible on
 * the stage changes, and unequal after each change that could alter what is drawn. Each test takes
 * a signature, acts on the fixture's display tree, takes another and compares the two with ==. The
 * tree is the stage holding box, at x 10, with an input field reading "ready" inside it, and then
 * other, painted above box.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DisplaySignature.h"
#include "fl/Sprite.h"
#include "fl/Stage.h"
#include "fl/TextField.h"

namespace {

using fl::DisplaySignature;

// A stage with a sprite holding a text field, and a second sprite.
struct SignatureTest : ::testing::Test {
  // Children added later paint later: box goes in first, so other is on top, and the
  // painter's-order tests depend on that.
  SignatureTest() {
    box->setX(10);
    stage.addChild(box);
    box->addChild(field);
    stage.addChild(other);
    field->setType(fl::TextFieldType::INPUT);
    field->setText("ready");
  }

  fl::Stage stage{800, 600};
  std::shared_ptr<fl::Sprite> box = std::make_shared<fl::Sprite>();
  // Shared pointers keep each object alive while a test takes it out of the tree and puts it back.
  std::shared_ptr<fl::TextField> field = std::make_shared<fl::TextField>();
  std::shared_ptr<fl::Sprite> other = std::make_shared<fl::Sprite>();
};

TEST_F(SignatureTest, StaysEqualWhileNothingChanges) {
  auto before = DisplaySignature::of(stage);
  stage.dispatchEnterFrame();
  EXPECT_TRUE(DisplaySignature::of(stage) == before);
}

TEST_F(SignatureTest, ChangesWithWhatAnObjectDraws) {
  auto before = DisplaySignature::of(stage);
  field->setText("go");
  EXPECT_FALSE(DisplaySignature::of(stage) == before);
  before = DisplaySignature::of(stage);
  other->graphics().drawRect(0, 0, 5, 5);
  EXPECT_FALSE(DisplaySignature::of(stage) == before);
}

TEST_F(SignatureTest, ChangesWhenANestedObjectMoves) {
  auto before = DisplaySignature::of(stage);
  field->setY(1);
  EXPECT_FALSE(DisplaySignature::of(stage) == before);
}

TEST_F(SignatureTest, ChangesWithThePaintersOrder) {
  auto before = DisplaySignature::of(stage);
  stage.addChild(box);  // moves the box over the other sprite
  EXPECT_FALSE(DisplaySignature::of(stage) == before);
}

TEST_F(SignatureTest, ChangesWhenAChildIsRemovedOrAdded) {
  auto before = DisplaySignature::of(stage);
  // Both directions are checked: removal must differ from the start, and re-adding must differ
  // from the removed state.
  box->removeChild(field);
  auto removed = DisplaySignature::of(stage);
  EXPECT_FALSE(removed == before);
  box->addChild(field);
  EXPECT_FALSE(DisplaySignature::of(stage) == removed);
}

// A new object in the same place, in the same state, may draw something
// else (another picture): it is never taken for the old one.
TEST_F(SignatureTest, TellsANewObjectFromTheOneItReplaced) {
  auto before = DisplaySignature::of(stage);
  stage.removeChild(other);
  // The new sprite has the same empty state and place as the old one, so only the object itself
  // differs.
  other = std::make_shared<fl::Sprite>();
  stage.addChild(other);
  EXPECT_FALSE(DisplaySignature::of(stage) == before);
}

TEST_F(SignatureTest, ChangesWithTheFocusAndTheStageSize) {
  auto before = DisplaySignature::of(stage);
  stage.setFocus(field.get());
  auto focused = DisplaySignature::of(stage);
  EXPECT_FALSE(focused == before);
  // Compared against the focused state, so the size change is judged on its own.
  stage.setSize(1024, 768);
  EXPECT_FALSE(DisplaySignature::of(stage) == focused);
}

}  // namespace

// Screens set their texts on every frame; only a change of what is shown
// may cost a drawn frame.
TEST_F(SignatureTest, StaysEqualWhenValuesAreSetAgain) {
  // Gives every value a known state first, so each entry below sets something to what it already
  // is.
  fl::TextFormat format("a font", 20, 0x123456, true);
  field->setDefaultTextFormat(format);
  field->setText("ready");
  field->setTextFormat(fl::TextFormat(std::nullopt, 30), 0, 2);
  field->setBorder(true);
  field->setBorderColor(0xFF0000);
  field->setBackground(true);
  field->setBackgroundColor(0x00FF00);
  field->setWidth(300);
  field->setHeight(40);
  other->graphics().beginFill(0x0000FF);
  other->graphics().drawRect(1, 2, 3, 4);
  // Entries run in order on the same objects; each must leave the signature equal to the one taken
  // just before it.
  const std::pair<const char*, std::function<void()>> again[] = {
      {"the same default format", [&] { field->setDefaultTextFormat(format); }},
      {"the same format over a range", [&] { field->setTextFormat(fl::TextFormat(std::nullopt, 30), 0, 2); }},
      {"the same text colour", [&] { field->setTextColor(0x123456); }},
      {"the same border", [&] { field->setBorder(true); }},
      {"the same border colour", [&] { field->setBorderColor(0xFF0000); }},
      {"the same background", [&] { field->setBackground(true); }},
      {"the same background colour", [&] { field->setBackgroundColor(0x00FF00); }},
      {"the same size", [&] { field->setWidth(300), field->setHeight(40); }},
      {"the same type", [&] { field->setType(fl::TextFieldType::INPUT); }},
      {"the same position", [&] { field->setX(0), field->setY(0); }},
      {"the same drawing again", [&] {
         // Clearing and then repeating the same fill and rectangle ends with the same drawing as
         // before.
         other->graphics().clear();
         other->graphics().beginFill(0x0000FF);
         other->graphics().drawRect(1, 2, 3, 4);
       }},
      {"a text changed and back", [&] {
         // The text passes through another value and back, and the range format set above is
         // applied again, so the end state matches the start and the detour must not show.
         field->setText("%waitTime% left");
         field->setText("ready");
         field->setTextFormat(fl::TextFormat(std::nullopt, 30), 0, 2);
       }},
      {"the top child added again", [&] { stage.addChild(other); }},
  };
  for (const auto& [what, set] : again) {
    auto before = DisplaySignature::of(stage);
    set();
    EXPECT_TRUE(DisplaySignature::of(stage) == before) << what;
  }
}

TEST_F(SignatureTest, ChangesWithEachVisibleValue) {
  // Each entry moves one value away from its current value, so the change holds even after earlier
  // entries. Moving other into box keeps the painting order box, field, other, so only its parent
  // differs.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"text", [&] { field->setText("set"); }},
      {"default format", [&] { field->setDefaultTextFormat(fl::TextFormat("a font", 21)); }},
      {"format over a range", [&] { field->setTextFormat(fl::TextFormat(std::nullopt, 31), 0, 1); }},
      {"text colour", [&] { field->setTextColor(0x654321); }},
      {"border", [&] { field->setBorder(!field->border()); }},
      {"border colour", [&] { field->setBorderColor(field->borderColor() + 1); }},
      {"background", [&] { field->setBackground(!field->background()); }},
      {"background colour", [&] { field->setBackgroundColor(field->backgroundColor() + 1); }},
      {"x", [&] { field->setX(field->x() + 1); }},
      {"the stage's position", [&] { stage.setX(stage.x() + 1); }},
      {"the parent, in the same painter's order", [&] { box->addChild(other); }},
      {"width", [&] { field->setWidth(field->width() + 1); }},
      {"height", [&] { field->setHeight(field->height() + 1); }},
      {"type", [&] { field->setType(fl::TextFieldType::DYNAMIC); }},
      {"caret", [&] { field->moveCaretEnd(); }},
      {"drawing", [&] { other->graphics().drawRect(0, 0, 1, 1); }},
  };
  for (const auto& [what, change] : changes) {
    auto before = DisplaySignature::of(stage);
    change();
    EXPECT_FALSE(DisplaySignature::of(stage) == before) << what;
  }
}
