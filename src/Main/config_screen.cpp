// The configuration screen. Its frame step and Escape handler are not built
// yet; init already sets up the input fields that it shows.
#include <utility>

#include "Conversions.h"
#include "Main.h"

void Main::init(fl::Event&) {
  removeEventListener(fl::Event::ADDED_TO_STAGE, this, &Main::init);
  const std::pair<std::shared_ptr<fl::TextField>, std::string> inputs[] = {
      {inputFieldIdCode, config.ID.value_or("")},
      {inputFieldUserNickname, config.nickname.value_or("")},
      {inputFieldAge, config.age.value_or("")},
      {inputFieldSex, config.sex.value_or("")},
      {inputFieldHand, config.hand.value_or("")},
      {inputFieldDisplayHeight, toText(config.displayHeightCM)},
      {inputFieldDisplayWidth, toText(config.displayWidthCM)},
      {inputFieldLanguage, config.language.value_or("")},
  };
  fl::TextFormat inputFormat;
  inputFormat.size = 32;
  for (size_t k = 0; k < std::size(inputs); ++k) {
    const auto& [field, text] = inputs[k];
    field->setText(text);
    field->setX(50);
    field->setY(k == 0 ? 60 : inputFieldIdCode->y() + 43.0 * k);
    field->setType(fl::TextFieldType::INPUT);
    field->setSelectable(true);
    field->setTextColor(0x000000);
    field->setBorder(true);
    field->setBorderColor(field == inputFieldDisplayHeight  ? 0xFFFF00
                          : field == inputFieldDisplayWidth ? 0xFF0000
                                                            : 0x000000);
    field->setBackground(true);
    field->setBackgroundColor(0xFFFFFF);
    field->setWidth(200);
    field->setHeight(40);
    field->setTextFormat(inputFormat);
  }
}

void Main::configScreenFrame() {}
void Main::configScreenKey(int) {}
