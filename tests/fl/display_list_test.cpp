// The display list: painter's order, re-adding, removal and the focus.
#include <gtest/gtest.h>

#include "fl/Error.h"
#include "fl/Sprite.h"
#include "fl/Stage.h"
#include "fl/TextField.h"

namespace {

// Adds three sprites to the stage in index order, so each test starts with children 0, 1, 2 from
// bottom to top.
struct DisplayList : testing::Test {
  DisplayList() {
    for (auto& child : children) stage.addChild(child = std::make_shared<fl::Sprite>());
  }
  // The stage's children as raw pointers, bottom first, to compare with an expected order.
  std::vector<fl::DisplayObject*> order() const {
    std::vector<fl::DisplayObject*> result;
    for (const auto& child : stage.children()) result.push_back(child.get());
    return result;
  }

  fl::Stage stage{800, 600};
  std::shared_ptr<fl::Sprite> children[3];
};

}  // namespace

TEST_F(DisplayList, ReAddingAChildMovesItToTheTop) {
  stage.addChild(children[0]);
  EXPECT_EQ(order(), (std::vector<fl::DisplayObject*>{children[1].get(), children[2].get(), children[0].get()}));
  // Adding the top child again leaves it on top and adds no second entry, so the count stays 3.
  stage.addChild(children[0]);
  EXPECT_EQ(order(), (std::vector<fl::DisplayObject*>{children[1].get(), children[2].get(), children[0].get()}));
  EXPECT_EQ(stage.numChildren(), 3);
}

TEST_F(DisplayList, AddingAChildOfAnotherContainerMovesIt) {
  // Child 2 leaves the stage for child 1: the stage has two direct children, yet contains still
  // finds child 2 below child 1.
  children[1]->addChild(children[2]);
  EXPECT_EQ(children[2]->parent(), children[1].get());
  EXPECT_EQ(stage.numChildren(), 2);
  EXPECT_TRUE(stage.contains(children[2]));
}

TEST_F(DisplayList, RemovingWhatIsNoChildIsAnError) {
  auto stranger = std::make_shared<fl::Sprite>();
  EXPECT_THROW(stage.removeChild(stranger), fl::Error);
  // Child 1 is a sibling of child 0, not its child, so this throws too.
  EXPECT_THROW(children[0]->removeChild(children[1]), fl::Error);
}

TEST_F(DisplayList, RemovingTheFocusedFieldOrItsContainerClearsTheFocus) {
  auto field = std::make_shared<fl::TextField>();
  field->setType(fl::TextFieldType::INPUT);
  children[0]->addChild(field);
  stage.setFocus(field.get());
  // Removing a child that does not hold the field keeps the focus; removing the one that does
  // clears it.
  stage.removeChild(children[1]);
  EXPECT_EQ(stage.focus(), field.get()) << "another child went";
  stage.removeChild(children[0]);
  EXPECT_EQ(stage.focus(), nullptr);
}
