#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fl/DisplayObject.h"
#include "fl/TextFormat.h"

namespace fl {

enum class TextFieldType { DYNAMIC, INPUT };

// What keeps its place as word wrap adds lines to a field's text: the field's
// top (TOP), or the end of the text's own lines (BOTTOM, see setAnchor).
enum class TextFieldAnchor { TOP, BOTTOM };

// A rectangle of text. Line feeds break lines, and with word wrap (off by
// default) so do the spaces where a line would be wider than the field; the
// text is clipped to the field. Every character carries its own format.
// Where the text lies, for drawing and for clicks, is its TextLayout.
class TextField : public DisplayObject {
 public:
  TextField() = default;

  const std::string& text() const { return look_.text; }
  // Replaces the text; the whole new text takes the default text format.
  void setText(const std::string& text);

  const TextFormat& defaultTextFormat() const { return look_.defaultFormat; }
  void setDefaultTextFormat(const TextFormat& format);
  // Applies the attributes that `format` sets to the characters from `begin`
  // up to `end` (byte offsets; -1 means the start or the end of the text).
  void setTextFormat(const TextFormat& format, int begin = -1, int end = -1);
  // The format of the character at byte offset `index` (the default text
  // format where there is none).
  TextFormat formatAt(size_t index) const;

  double width() const override { return look_.width; }
  double height() const override { return look_.height; }
  void setWidth(double width);
  void setHeight(double height);
  std::optional<Rectangle> localBounds() const override { return Rectangle{0, 0, look_.width, look_.height}; }

  TextFieldType type() const { return look_.type; }
  void setType(TextFieldType type);
  bool wordWrap() const { return look_.wordWrap; }
  void setWordWrap(bool wordWrap);
  // A field anchored at its BOTTOM, for a text above what must stay clear,
  // is placed (y and height) for its text's own lines, those of its line
  // feeds: the lines that word wrap adds go above that place, its top
  // moving up and its height growing by their height, so that its last line
  // ends where its own lines end. Its lines are measured as the current host
  // measures them (TextMeasure). TOP, the default, keeps the top in place.
  TextFieldAnchor anchor() const { return anchor_; }
  void setAnchor(TextFieldAnchor anchor);
  bool selectable() const { return selectable_; }
  void setSelectable(bool selectable) { selectable_ = selectable; }
  // Sets the colour of the whole text and of the default text format.
  void setTextColor(uint32_t color);
  bool border() const { return look_.border; }
  void setBorder(bool border);
  uint32_t borderColor() const { return look_.borderColor; }
  void setBorderColor(uint32_t color);
  bool background() const { return look_.background; }
  void setBackground(bool background);
  uint32_t backgroundColor() const { return look_.backgroundColor; }
  void setBackgroundColor(uint32_t color);

  // How far the lines are scrolled to the left, in pixels. What is shown
  // scrolls further where an input field's caret would be out of view
  // (TextLayout); the stage keeps what was shown before it edits the field.
  double scrollH() const { return look_.scrollH; }
  void setScrollH(double scrollH);

  // Editing of an INPUT field that has the focus. The caret is a byte offset
  // on a character boundary; typed text takes the format around the caret,
  // and in a field that editing emptied, the format of the text it held (or
  // a format set over the empty text).
  size_t caret() const { return look_.caret; }
  // Puts the caret at byte offset `offset`, or at the character boundary
  // before it.
  void setCaret(size_t offset);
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

  // Everything that decides what the field shows.
  struct Look {
    std::string text;
    std::vector<TextFormat> formats;  // one per byte of text
    TextFormat defaultFormat;
    // The format of what is typed into the empty field: that of the text
    // that editing removed, or one set over the empty text; setText drops it.
    std::optional<TextFormat> emptyFieldFormat;
    double width = 100;
    double height = 100;
    TextFieldType type = TextFieldType::DYNAMIC;
    bool wordWrap = false;
    bool border = false;
    uint32_t borderColor = 0x000000;
    bool background = false;
    uint32_t backgroundColor = 0xFFFFFF;
    size_t caret = 0;
    double scrollH = 0;

    bool operator==(const Look&) const = default;
  };

  // Every change of the look goes through here, so that none goes unseen by
  // the next comparison (DisplayObject::contentVersion).
  template <class Edit>
  void changeLook(Edit edit) {
    edit(look_);
    contentChanged();
    followAnchor();
  }
  void followAnchor();
  bool keepLook() const override;
  TextFormat typedFormat() const;
  static void erase(Look& look, size_t from, size_t to);

  Look look_;
  mutable Look keptLook_;
  bool selectable_ = true;
  TextFieldAnchor anchor_ = TextFieldAnchor::TOP;
  // The height that word wrap adds above a field anchored at its bottom, and
  // the look it was measured for (none: to be measured).
  double addedHeight_ = 0;
  std::optional<Look> anchoredLook_;
};

}  // namespace fl
