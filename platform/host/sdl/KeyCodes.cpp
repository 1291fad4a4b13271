/*
 * Turns an SDL key and its physical position into a classic key code. It tries four sources in
 * order: the key beside left Shift, runs of consecutive keys computed by offset, a table of named
 * keys, and finally the position, which covers letters and digits only. The first source that
 * knows the key decides, so a key never reaches a later source once an earlier one matched.
 */
#include "KeyCodes.h"

#include <unordered_map>

#include "fl/Keyboard.h"

namespace fl {

namespace {

// Function-local static: the table is built on the first call and kept for the program's life.
const std::unordered_map<SDL_Keycode, int>& namedKeys() {
  using K = Keyboard;
  // The map is many-to-one: both Shift, Control and Alt keys and both Enter keys share one code
  // each, while the two GUI keys keep separate codes. A key missing here falls through to its
  // position.
  static const std::unordered_map<SDL_Keycode, int> codes = {{SDLK_BACKSPACE, K::BACKSPACE},
                                                             {SDLK_TAB, K::TAB},
                                                             {SDLK_RETURN, K::ENTER},
                                                             {SDLK_KP_ENTER, K::ENTER},
                                                             {SDLK_LSHIFT, K::SHIFT},
                                                             {SDLK_RSHIFT, K::SHIFT},
                                                             {SDLK_LCTRL, K::CONTROL},
                                                             {SDLK_RCTRL, K::CONTROL},
                                                             {SDLK_LALT, K::ALTERNATE},
                                                             {SDLK_RALT, K::ALTERNATE},
                                                             {SDLK_PAUSE, K::PAUSE},
                                                             {SDLK_CAPSLOCK, K::CAPS_LOCK},
                                                             {SDLK_ESCAPE, K::ESCAPE},
                                                             {SDLK_SPACE, K::SPACE},
                                                             {SDLK_PAGEUP, K::PAGE_UP},
                                                             {SDLK_PAGEDOWN, K::PAGE_DOWN},
                                                             {SDLK_END, K::END},
                                                             {SDLK_HOME, K::HOME},
                                                             {SDLK_LEFT, K::LEFT},
                                                             {SDLK_UP, K::UP},
                                                             {SDLK_RIGHT, K::RIGHT},
                                                             {SDLK_DOWN, K::DOWN},
                                                             {SDLK_PRINTSCREEN, K::PRINT_SCREEN},
                                                             {SDLK_INSERT, K::INSERT},
                                                             {SDLK_DELETE, K::DELETE},
                                                             {SDLK_LGUI, K::SUPER_LEFT},
                                                             {SDLK_RGUI, K::SUPER_RIGHT},
                                                             {SDLK_APPLICATION, K::MENU},
                                                             {SDLK_KP_MULTIPLY, K::NUMPAD_MULTIPLY},
                                                             {SDLK_KP_PLUS, K::NUMPAD_ADD},
                                                             {SDLK_KP_MINUS, K::NUMPAD_SUBTRACT},
                                                             {SDLK_KP_PERIOD, K::NUMPAD_DECIMAL},
                                                             {SDLK_KP_DIVIDE, K::NUMPAD_DIVIDE},
                                                             {SDLK_NUMLOCKCLEAR, K::NUM_LOCK},
                                                             {SDLK_SCROLLLOCK, K::SCROLL_LOCK},
                                                             {SDLK_SEMICOLON, K::SEMICOLON},
                                                             {SDLK_EQUALS, K::EQUAL},
                                                             {SDLK_COMMA, K::COMMA},
                                                             {SDLK_MINUS, K::MINUS},
                                                             {SDLK_PERIOD, K::PERIOD},
                                                             {SDLK_SLASH, K::SLASH},
                                                             {SDLK_BACKQUOTE, K::BACKQUOTE},
                                                             {SDLK_LEFTBRACKET, K::LEFT_BRACKET},
                                                             {SDLK_BACKSLASH, K::BACKSLASH},
                                                             {SDLK_RIGHTBRACKET, K::RIGHT_BRACKET},
                                                             {SDLK_QUOTE, K::QUOTE}};
  // A reference to the static table is returned, so no copy is made per call.
  return codes;
}

// Runs of consecutive keys: the first and last key of the run and the code
// of the first.
struct KeyRange {
  // Inclusive bounds: `first` and `last` both belong to the run.
  SDL_Keycode first;
  SDL_Keycode last;
  // Code of `first`; a key k in the run maps to firstCode + (k - first). For example, SDLK_c, two
  // past SDLK_a, gives Keyboard::A + 2. This holds only where both sides of a run are consecutive.
  int firstCode;
};

// Keypad 0 and F13 to F15 have runs of their own, since their SDL codes do not continue the runs
// before them. The runs do not overlap, so their order does not change a result.
constexpr KeyRange kKeyRanges[] = {{SDLK_a, SDLK_z, Keyboard::A},
                                   {SDLK_0, SDLK_9, Keyboard::NUMBER_0},
                                   {SDLK_KP_1, SDLK_KP_9, Keyboard::NUMPAD_1},
                                   {SDLK_KP_0, SDLK_KP_0, Keyboard::NUMPAD_0},
                                   {SDLK_F1, SDLK_F12, Keyboard::F1},
                                   {SDLK_F13, SDLK_F15, Keyboard::F13}};

// Letters and digits by their place on the keyboard; UNKNOWN elsewhere.
int codeOfPosition(SDL_Scancode position) {
  // Scancodes follow the key's place, not the layout. A key in A's place that types a non-Latin
  // letter still gives Keyboard::A, and the key in Q's place gives Keyboard::A + 16.
  if (position >= SDL_SCANCODE_A && position <= SDL_SCANCODE_Z) return Keyboard::A + (position - SDL_SCANCODE_A);
  // SDL's digit scancodes run 1 to 9 and then 0, so the run starts at NUMBER_1 and 0 is handled on
  // its own.
  if (position >= SDL_SCANCODE_1 && position <= SDL_SCANCODE_9) return Keyboard::NUMBER_1 + (position - SDL_SCANCODE_1);
  if (position == SDL_SCANCODE_0) return Keyboard::NUMBER_0;
  // Anything else, such as a punctuation key under a non-Latin layout, has no code from its
  // position.
  return Keyboard::UNKNOWN;
}

}  // namespace

// The key beside left Shift types a different character on each layout, so
// it is known by its place.
int classicKeyCode(SDL_Keycode key, SDL_Scancode position) {
  // Checked before the key code, which varies with the layout and could otherwise fall into a
  // range or the table.
  if (position == SDL_SCANCODE_NONUSBACKSLASH) return Keyboard::ISO_BACKSLASH;
  for (const auto& range : kKeyRanges)
    if (key >= range.first && key <= range.last) return range.firstCode + (key - range.first);
  // Both calls return the same static table, so `end()` belongs to the map that `find` searched.
  if (auto named = namedKeys().find(key); named != namedKeys().end()) return named->second;
  // Only keys outside every run and the table reach this. A letter typed under another script
  // yields the Latin letter at that position, and other keys give UNKNOWN.
  return codeOfPosition(position);
}

}  // namespace fl
