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
  text_ = text;
  formats_.assign(text_.size(), defaultFormat_);
  caret_ = std::min(caret_, text_.size());
  while (caret_ > 0 && caret_ < text_.size() && isContinuationByte(text_[caret_])) --caret_;
  contentChanged();
}

// Text that still has the old default format takes the new one, so a default
// format set after the text applies to it.
void TextField::setDefaultTextFormat(const TextFormat& format) {
  for (auto& characterFormat : formats_)
    if (characterFormat == defaultFormat_) characterFormat = format;
  defaultFormat_ = format;
  contentChanged();
}

void TextField::setTextFormat(const TextFormat& format, int begin, int end) {
  size_t from = begin < 0 ? 0 : std::min<size_t>(begin, text_.size());
  size_t to = end < 0 ? text_.size() : std::min<size_t>(end, text_.size());
  for (size_t i = from; i < to; ++i) formats_[i] = formats_[i].overlaid(format);
  contentChanged();
}

TextFormat TextField::formatAt(size_t index) const {
  return index < formats_.size() ? formats_[index] : defaultFormat_;
}

void TextField::setWidth(double width) {
  width_ = width;
  contentChanged();
}

void TextField::setHeight(double height) {
  height_ = height;
  contentChanged();
}

void TextField::setType(TextFieldType type) {
  type_ = type;
  contentChanged();
}

void TextField::setTextColor(uint32_t color) {
  defaultFormat_.color = color;
  for (auto& format : formats_) format.color = color;
  contentChanged();
}

void TextField::setBorder(bool border) {
  border_ = border;
  contentChanged();
}

void TextField::setBorderColor(uint32_t color) {
  borderColor_ = color;
  contentChanged();
}

void TextField::setBackground(bool background) {
  background_ = background;
  contentChanged();
}

void TextField::setBackgroundColor(uint32_t color) {
  backgroundColor_ = color;
  contentChanged();
}

void TextField::insertText(const std::string& typed) {
  TextFormat around = caret_ > 0 ? formats_[caret_ - 1] : formatAt(caret_);
  text_.insert(caret_, typed);
  formats_.insert(formats_.begin() + caret_, typed.size(), around);
  caret_ += typed.size();
  contentChanged();
}

void TextField::deleteBackward() {
  if (caret_ == 0) return;
  size_t from = previousBoundary(caret_);
  text_.erase(from, caret_ - from);
  formats_.erase(formats_.begin() + from, formats_.begin() + caret_);
  caret_ = from;
  contentChanged();
}

void TextField::deleteForward() {
  if (caret_ >= text_.size()) return;
  size_t to = nextBoundary(caret_);
  text_.erase(caret_, to - caret_);
  formats_.erase(formats_.begin() + caret_, formats_.begin() + to);
  contentChanged();
}

void TextField::moveCaretLeft() {
  caret_ = previousBoundary(caret_);
  contentChanged();
}

void TextField::moveCaretRight() {
  caret_ = nextBoundary(caret_);
  contentChanged();
}

void TextField::moveCaretHome() {
  caret_ = 0;
  contentChanged();
}

void TextField::moveCaretEnd() {
  caret_ = text_.size();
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

size_t TextField::previousBoundary(size_t offset) const {
  if (offset == 0) return 0;
  --offset;
  while (offset > 0 && isContinuationByte(text_[offset])) --offset;
  return offset;
}

size_t TextField::nextBoundary(size_t offset) const {
  if (offset >= text_.size()) return text_.size();
  ++offset;
  while (offset < text_.size() && isContinuationByte(text_[offset])) ++offset;
  return offset;
}

}  // namespace fl
