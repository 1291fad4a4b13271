#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fl/DisplayObject.h"
#include "fl/TextFormat.h"

namespace fl {

enum class TextFieldType { DYNAMIC, INPUT };

// A rectangle of text. Line feeds break lines; there is no word wrap and the
// text is clipped to the field. Every character carries its own format.
class TextField : public DisplayObject {
 public:
  TextField() = default;

  const std::string& text() const { return text_; }
  // Replaces the text; the whole new text takes the default text format.
  void setText(const std::string& text);

  const TextFormat& defaultTextFormat() const { return defaultFormat_; }
  void setDefaultTextFormat(const TextFormat& format);
  // Applies the attributes that `format` sets to the characters from `begin`
  // up to `end` (byte offsets; -1 means the start or the end of the text).
  void setTextFormat(const TextFormat& format, int begin = -1, int end = -1);
  // The format of the character at byte offset `index` (the default text
  // format where there is none).
  TextFormat formatAt(size_t index) const;

  double width() const override { return width_; }
  double height() const override { return height_; }
  void setWidth(double width);
  void setHeight(double height);
  std::optional<Rectangle> localBounds() const override { return Rectangle{0, 0, width_, height_}; }

  TextFieldType type() const { return type_; }
  void setType(TextFieldType type);
  bool selectable() const { return selectable_; }
  void setSelectable(bool selectable) { selectable_ = selectable; }
  // Sets the colour of the whole text and of the default text format.
  void setTextColor(uint32_t color);
  bool border() const { return border_; }
  void setBorder(bool border);
  uint32_t borderColor() const { return borderColor_; }
  void setBorderColor(uint32_t color);
  bool background() const { return background_; }
  void setBackground(bool background);
  uint32_t backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(uint32_t color);

  // Editing of an INPUT field that has the focus. The caret is a byte offset
  // on a character boundary; typed text takes the format around the caret.
  size_t caret() const { return caret_; }
  void insertText(const std::string& typed);
  void deleteBackward();
  void deleteForward();
  void moveCaretLeft();
  void moveCaretRight();
  void moveCaretHome();
  void moveCaretEnd();
  // Applies an editing key (Backspace, Delete, Left, Right, Home, End, by key
  // code); false for any other key.
  bool applyEditingKey(int keyCode);

 private:
  size_t previousBoundary(size_t offset) const;
  size_t nextBoundary(size_t offset) const;

  std::string text_;
  std::vector<TextFormat> formats_;  // one per byte of text_
  TextFormat defaultFormat_;
  double width_ = 100;
  double height_ = 100;
  TextFieldType type_ = TextFieldType::DYNAMIC;
  bool selectable_ = true;
  bool border_ = false;
  uint32_t borderColor_ = 0x000000;
  bool background_ = false;
  uint32_t backgroundColor_ = 0xFFFFFF;
  size_t caret_ = 0;
};

}  // namespace fl
