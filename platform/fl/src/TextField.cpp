#include "fl/TextField.h"

#include <algorithm>

#include "fl/Keyboard.h"
#include "fl/TextLayout.h"
#include "fl/TextMeasure.h"
#include "fl/Utf8.h"

namespace fl {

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
  changeLook([&](Look& look) {
    look.text = text;
    look.formats.assign(look.text.size(), look.defaultFormat);
    look.emptyFieldFormat.reset();
  });
  setCaret(look_.caret);
}

// Text that still has the old default format takes the new one, so a default
// format set after the text applies to it.
void TextField::setDefaultTextFormat(const TextFormat& format) {
  changeLook([&](Look& look) {
    auto follow = [&](TextFormat& textFormat) {
      if (textFormat == look.defaultFormat) textFormat = format;
    };
    for (auto& characterFormat : look.formats) follow(characterFormat);
    if (look.emptyFieldFormat) follow(*look.emptyFieldFormat);
    look.defaultFormat = format;
  });
}

void TextField::setTextFormat(const TextFormat& format, int begin, int end) {
  size_t from = begin < 0 ? 0 : std::min<size_t>(begin, look_.text.size());
  size_t to = end < 0 ? look_.text.size() : std::min<size_t>(end, look_.text.size());
  changeLook([&](Look& look) {
    for (size_t i = from; i < to; ++i) look.formats[i] = look.formats[i].overlaid(format);
    // Over an empty text, the format is for what is typed into it.
    if (look.text.empty()) look.emptyFieldFormat = look.emptyFieldFormat.value_or(look.defaultFormat).overlaid(format);
  });
}

TextFormat TextField::formatAt(size_t index) const {
  return index < look_.formats.size() ? look_.formats[index] : look_.defaultFormat;
}

void TextField::setWidth(double width) {
  changeLook([&](Look& look) { look.width = width; });
}

void TextField::setHeight(double height) {
  changeLook([&](Look& look) { look.height = height; });
}

void TextField::setAnchor(TextFieldAnchor anchor) {
  anchor_ = anchor;
  anchoredLook_.reset();
  followAnchor();
}

// Moves the top by the change in the height that word wrap adds above the
// text's own lines (none unless anchored at the bottom), once per change of
// what is laid out.
void TextField::followAnchor() {
  bool bottom = anchor_ == TextFieldAnchor::BOTTOM;
  if (bottom ? anchoredLook_ == look_ : addedHeight_ == 0) return;
  double added = 0;
  if (bottom) {
    TextLayout layout(*this, TextMeasure::current());
    added = layout.textHeight() - layout.ownLinesHeight();
  }
  setY(y() - (added - addedHeight_));
  look_.height += added - addedHeight_;
  addedHeight_ = added;
  anchoredLook_ = look_;
}

void TextField::setType(TextFieldType type) {
  changeLook([&](Look& look) { look.type = type; });
}

void TextField::setWordWrap(bool wordWrap) {
  changeLook([&](Look& look) { look.wordWrap = wordWrap; });
}

void TextField::setTextColor(uint32_t color) {
  changeLook([&](Look& look) {
    look.defaultFormat.color = color;
    for (auto& format : look.formats) format.color = color;
    if (look.emptyFieldFormat) look.emptyFieldFormat->color = color;
  });
}

void TextField::setBorder(bool border) {
  changeLook([&](Look& look) { look.border = border; });
}

void TextField::setBorderColor(uint32_t color) {
  changeLook([&](Look& look) { look.borderColor = color; });
}

void TextField::setBackground(bool background) {
  changeLook([&](Look& look) { look.background = background; });
}

void TextField::setBackgroundColor(uint32_t color) {
  changeLook([&](Look& look) { look.backgroundColor = color; });
}

// The format before the caret, else the one after it; in an empty field,
// that of the text editing removed or set over it, else the default text
// format.
TextFormat TextField::typedFormat() const {
  if (look_.caret > 0) return look_.formats[look_.caret - 1];
  if (!look_.formats.empty()) return look_.formats.front();
  return look_.emptyFieldFormat.value_or(look_.defaultFormat);
}

void TextField::insertText(const std::string& typed) {
  TextFormat around = typedFormat();
  changeLook([&](Look& look) {
    look.text.insert(look.caret, typed);
    look.formats.insert(look.formats.begin() + look.caret, typed.size(), around);
    look.caret += typed.size();
  });
}

void TextField::deleteBackward() {
  if (look_.caret == 0) return;
  size_t from = previousBoundary(look_.text, look_.caret);
  changeLook([&](Look& look) {
    erase(look, from, look.caret);
    look.caret = from;
  });
}

void TextField::deleteForward() {
  if (look_.caret >= look_.text.size()) return;
  size_t to = nextBoundary(look_.text, look_.caret);
  changeLook([&](Look& look) { erase(look, look.caret, to); });
}

// Removes the bytes from `from` up to `to`. A field left empty keeps their
// format for what is typed next, as text fields usually do.
void TextField::erase(Look& look, size_t from, size_t to) {
  if (from == 0 && to == look.text.size()) look.emptyFieldFormat = look.formats.front();
  look.text.erase(from, to - from);
  look.formats.erase(look.formats.begin() + from, look.formats.begin() + to);
}

void TextField::setScrollH(double scrollH) {
  changeLook([&](Look& look) { look.scrollH = scrollH; });
}

void TextField::setCaret(size_t offset) {
  offset = std::min(offset, look_.text.size());
  while (offset > 0 && offset < look_.text.size() && isContinuationByte(look_.text[offset])) --offset;
  changeLook([&](Look& look) { look.caret = offset; });
}

void TextField::moveCaretLeft() { setCaret(previousBoundary(look_.text, look_.caret)); }

void TextField::moveCaretRight() { setCaret(nextBoundary(look_.text, look_.caret)); }

void TextField::moveCaretHome() { setCaret(0); }

void TextField::moveCaretEnd() { setCaret(look_.text.size()); }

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

}  // namespace fl
