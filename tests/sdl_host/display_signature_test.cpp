#include <gtest/gtest.h>

#include "DisplaySignature.h"
#include "fl/Sprite.h"
#include "fl/Stage.h"
#include "fl/TextField.h"

namespace {

using fl::DisplaySignature;

// A stage with a sprite holding a text field, and a second sprite.
struct SignatureTest : ::testing::Test {
  SignatureTest() {
    stage.addChild(box);
    box->addChild(field);
    stage.addChild(other);
    field->setType(fl::TextFieldType::INPUT);
    field->setText("ready");
  }

  fl::Stage stage{800, 600};
  std::shared_ptr<fl::Sprite> box = std::make_shared<fl::Sprite>();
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
  other = std::make_shared<fl::Sprite>();
  stage.addChild(other);
  EXPECT_FALSE(DisplaySignature::of(stage) == before);
}

TEST_F(SignatureTest, ChangesWithTheFocusAndTheStageSize) {
  auto before = DisplaySignature::of(stage);
  stage.setFocus(field.get());
  auto focused = DisplaySignature::of(stage);
  EXPECT_FALSE(focused == before);
  stage.setSize(1024, 768);
  EXPECT_FALSE(DisplaySignature::of(stage) == focused);
}

}  // namespace
