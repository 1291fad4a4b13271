#include "fl/TextField.h"

#include <algorithm>

#include "fl/Keyboard.h"

namespace fl {

namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

TextFormat TextFormat::overlaid(const TextFormat& over) const {
  TextFormat result = *this;
  if (over.font) result.font = over.font;
  if (over.size) result.size = over.size;
  if (over.color) result.color = over.color;
  if (over.bold) result.bold = over.bold;
  if (over.align) result.align = over.align;
  return result;
}

void TextField::setText(const std::string& text) {
  look_.text = text;
  look_.formats.assign(look_.text.size(), look_.defaultFormat);
  look_.caret = std::min(look_.caret, look_.text.size());
  while (look_.caret > 0 && look_.caret < look_.text.size() && isContinuationByte(look_.text[look_.caret])) --look_.caret;
  contentChanged();
}

// Text that still has the old default format takes the new one, so a default
// format set after the text applies to it.
void TextField::setDefaultTextFormat(const TextFormat& format) {
  for (auto& characterFormat : look_.formats)
    if (characterFormat == look_.defaultFormat) characterFormat = format;
  look_.defaultFormat = format;
  contentChanged();
}

void TextField::setTextFormat(const TextFormat& format, int begin, int end) {
  size_t from = begin < 0 ? 0 : std::min<size_t>(begin, look_.text.size());
  size_t to = end < 0 ? look_.text.size() : std::min<size_t>(end, look_.text.size());
  for (size_t i = from; i < to; ++i) look_.formats[i] = look_.formats[i].overlaid(format);
  contentChanged();
}

TextFormat TextField::formatAt(size_t index) const {
  return index < look_.formats.size() ? look_.formats[index] : look_.defaultFormat;
}

void TextField::setWidth(double width) {
  look_.width = width;
  contentChanged();
}

void TextField::setHeight(double height) {
  look_.height = height;
  contentChanged();
}

void TextField::setType(TextFieldType type) {
  look_.type = type;
  contentChanged();
}

void TextField::setTextColor(uint32_t color) {
  look_.defaultFormat.color = color;
  for (auto& format : look_.formats) format.color = color;
  contentChanged();
}

void TextField::setBorder(bool border) {
  look_.border = border;
  contentChanged();
}

void TextField::setBorderColor(uint32_t color) {
  look_.borderColor = color;
  contentChanged();
}

void TextField::setBackground(bool background) {
  look_.background = background;
  contentChanged();
}

void TextField::setBackgroundColor(uint32_t color) {
  look_.backgroundColor = color;
  contentChanged();
}

void TextField::insertText(const std::string& typed) {
  TextFormat around = look_.caret > 0 ? look_.formats[look_.caret - 1] : formatAt(look_.caret);
  look_.text.insert(look_.caret, typed);
  look_.formats.insert(look_.formats.begin() + look_.caret, typed.size(), around);
  look_.caret += typed.size();
  contentChanged();
}

void TextField::deleteBackward() {
  if (look_.caret == 0) return;
  size_t from = previousBoundary(look_.caret);
  look_.text.erase(from, look_.caret - from);
  look_.formats.erase(look_.formats.begin() + from, look_.formats.begin() + look_.caret);
  look_.caret = from;
  contentChanged();
}

void TextField::deleteForward() {
  if (look_.caret >= look_.text.size()) return;
  size_t to = nextBoundary(look_.caret);
  look_.text.erase(look_.caret, to - look_.caret);
  look_.formats.erase(look_.formats.begin() + look_.caret, look_.formats.begin() + to);
  contentChanged();
}

void TextField::moveCaretLeft() {
  look_.caret = previousBoundary(look_.caret);
  contentChanged();
}

void TextField::moveCaretRight() {
  look_.caret = nextBoundary(look_.caret);
  contentChanged();
}

void TextField::moveCaretHome() {
  look_.caret = 0;
  contentChanged();
}

void TextField::moveCaretEnd() {
  look_.caret = look_.text.size();
  contentChanged();
}

bool TextField::applyEditingKey(int keyCode) {
  switch (keyCode) {
    case Keyboard::BACKSPACE: deleteBackward(); return true;
    case Keyboard::DELETE: deleteForward(); return true;
    case Keyboard::LEFT: moveCaretLeft(); return true;
    case Keyboard::RIGHT: moveCaretRight(); return true;
    case Keyboard::HOME: moveCaretHome(); return true;
    case Keyboard::END: moveCaretEnd(); return true;
    default: return false;
  }
}

bool TextField::keepLook() const {
  if (keptLook_ == look_) return false;
  keptLook_ = look_;
  return true;
}

size_t TextField::previousBoundary(size_t offset) const {
  if (offset == 0) return 0;
  --offset;
  while (offset > 0 && isContinuationByte(look_.text[offset])) --offset;
  return offset;
}

size_t TextField::nextBoundary(size_t offset) const {
  if (offset >= look_.text.size()) return look_.text.size();
  ++offset;
  while (offset < look_.text.size() && isContinuationByte(look_.text[offset])) ++offset;
  return offset;
}

}  // namespace fl
