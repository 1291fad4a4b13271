// The input rules that every host shares: focus events, auto-repeat, and
// which field typing and editing keys change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestHost.h"
#include "fl/Keyboard.h"
#include "fl/Stage.h"
#include "fl/TextField.h"

namespace {

// Each event the stage delivers is written to `heard`, key-downs as "key" and their code and focus
// events by type, so a test can compare the whole sequence. The input field lies over x 50 to 150
// and y 60 to 100 and holds "16".
struct StageInput : testing::Test {
  StageInput() {
    for (const char* type : {fl::Event::ACTIVATE, fl::Event::DEACTIVATE, fl::KeyboardEvent::KEY_DOWN})
      stage.addEventListener(type, [this](fl::Event& event) {
        // Only keyboard events pass this cast, and others fall back to their type name.
        auto* key = dynamic_cast<fl::KeyboardEvent*>(&event);
        heard.push_back(key ? "key " + std::to_string(key->keyCode) : event.type());
      });
    input->setType(fl::TextFieldType::INPUT);
    input->setText("16");
    input->setWidth(100);
    input->setHeight(40);
    input->setX(50);
    input->setY(60);
    stage.addChild(input);
  }

  fl::TestHost host;  // measures the text that a click falls on
  fl::Stage stage{800, 600};
  std::shared_ptr<fl::TextField> input = std::make_shared<fl::TextField>();
  std::vector<std::string> heard;
};

}  // namespace

// The start-up gain is swallowed, and the second loss and second gain each repeat the state before
// them, so only one change each way reaches the listeners.
TEST_F(StageInput, TheFirstFocusGainAndARepeatedLossAreNotDelivered) {
  stage.windowFocus(true);
  EXPECT_TRUE(heard.empty()) << "the window's first focus gain at start";
  stage.windowFocus(false);
  stage.windowFocus(false);
  stage.windowFocus(true);
  stage.windowFocus(true);
  EXPECT_EQ(heard, (std::vector<std::string>{"deactivate", "activate"}));
}

TEST_F(StageInput, AutoRepeatIsNotDelivered) {
  stage.keyDown(fl::Keyboard::F, false);
  stage.keyDown(fl::Keyboard::F, true);
  stage.keyDown(fl::Keyboard::F, true);
  // Code 70 comes from F's first key-down, and the two held-down repeats are dropped.
  stage.keyDown(fl::Keyboard::UNKNOWN, false);
  EXPECT_EQ(heard, (std::vector<std::string>{"key 70", "key 0"})) << "a key without a code is delivered as 0";
}

TEST_F(StageInput, AClickGivesTheInputFieldUnderThePointerTheFocus) {
  // (60, 70) is 10 pixels right of and 10 below the field's corner, inside it, while (10, 10) is
  // outside it.
  stage.pointerDown(60, 70);
  EXPECT_EQ(stage.focus(), input.get());
  stage.pointerDown(10, 10);
  EXPECT_EQ(stage.focus(), nullptr) << "a click beside every field takes the focus away";
}

TEST_F(StageInput, TypingAndEditingChangeOnlyAnInputFieldWithTheFocus) {
  // With no focus, neither the typed text nor Backspace reaches the field.
  stage.textInput("x");
  stage.keyDown(fl::Keyboard::BACKSPACE, false);
  EXPECT_EQ(input->text(), "16") << "no field has the focus";
  stage.pointerDown(60, 70);
  // The caret goes to the end of "16" (offset 2), so ",7" makes "16,7" with the caret at 4. Left
  // moves it to 3, between "," and "7", and Backspace then removes the comma, giving "167".
  input->moveCaretEnd();
  stage.textInput(",7");
  stage.keyDown(fl::Keyboard::LEFT, false);
  stage.keyDown(fl::Keyboard::BACKSPACE, false);
  stage.keyDown(fl::Keyboard::BACKSPACE, true);  // held down: no repeat
  EXPECT_EQ(input->text(), "167");
  // Once the field is dynamic, the stage still holds its focus, but typing and Delete leave the
  // text as it is.
  input->setType(fl::TextFieldType::DYNAMIC);
  stage.textInput("9");
  stage.keyDown(fl::Keyboard::DELETE, false);
  EXPECT_EQ(input->text(), "167") << "a field that is no longer an input field";
  EXPECT_EQ(heard.back(), "key 46") << "the key itself is still delivered";
}
