#include <gtest/gtest.h>

#include <set>

#include "KeyCodes.h"
#include "fl/Keyboard.h"

namespace {

struct KeyCase {
  SDL_Keycode key;
  SDL_Scancode position;
  int code;
};

const KeyCase kKeyCases[] = {
    {SDLK_a, SDL_SCANCODE_A, 65},
    {SDLK_f, SDL_SCANCODE_F, 70},
    {SDLK_z, SDL_SCANCODE_Z, 90},
    {SDLK_0, SDL_SCANCODE_0, 48},
    {SDLK_9, SDL_SCANCODE_9, 57},
    {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
    {SDLK_TAB, SDL_SCANCODE_TAB, 9},
    {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
    {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
    {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16},
    {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 16},
    {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 17},
    {SDLK_RALT, SDL_SCANCODE_RALT, 18},
    {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 20},
    {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
    {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
    {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 33},
    {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34},
    {SDLK_END, SDL_SCANCODE_END, 35},
    {SDLK_HOME, SDL_SCANCODE_HOME, 36},
    {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
    {SDLK_UP, SDL_SCANCODE_UP, 38},
    {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},
    {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
    {SDLK_DELETE, SDL_SCANCODE_DELETE, 46},
    {SDLK_PAUSE, SDL_SCANCODE_PAUSE, 19},
    {SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, 44},
    {SDLK_INSERT, SDL_SCANCODE_INSERT, 45},
    {SDLK_LGUI, SDL_SCANCODE_LGUI, 91},
    {SDLK_RGUI, SDL_SCANCODE_RGUI, 92},
    {SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, 93},
    {SDLK_KP_0, SDL_SCANCODE_KP_0, 96},
    {SDLK_KP_1, SDL_SCANCODE_KP_1, 97},
    {SDLK_KP_9, SDL_SCANCODE_KP_9, 105},
    {SDLK_F1, SDL_SCANCODE_F1, 112},
    {SDLK_F12, SDL_SCANCODE_F12, 123},
    {SDLK_F13, SDL_SCANCODE_F13, 124},
    {SDLK_F15, SDL_SCANCODE_F15, 126},
    {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 106},
    {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 111},
    {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 186},
    {SDLK_EQUALS, SDL_SCANCODE_EQUALS, 187},
    {SDLK_COMMA, SDL_SCANCODE_COMMA, 188},
    {SDLK_MINUS, SDL_SCANCODE_MINUS, 189},
    {SDLK_PERIOD, SDL_SCANCODE_PERIOD, 190},
    {SDLK_SLASH, SDL_SCANCODE_SLASH, 191},
    {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 192},
    {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 219},
    {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, 220},
    {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, 221},
    {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 222},
    // A Cyrillic layout: the letter and digit keys keep the codes of their places.
    {0x0444, SDL_SCANCODE_A, 65},
    {0x0430, SDL_SCANCODE_F, 70},
    // A French layout: the key of the digit 2 types "é".
    {0x00E9, SDL_SCANCODE_2, 50},
    // The key beside left Shift types "<" on a German layout and "\\" on a
    // British one; either way it is the ISO key.
    {SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH, 226},
    {SDLK_BACKSLASH, SDL_SCANCODE_NONUSBACKSLASH, 226},
};

TEST(ClassicKeyCode, MapsEachKeyToItsClassicCode) {
  for (const auto& c : kKeyCases) EXPECT_EQ(fl::classicKeyCode(c.key, c.position), c.code) << SDL_GetKeyName(c.key);
}

// Every press reaches the task, so a key without a classic code gets 0.
TEST(ClassicKeyCode, KeysWithoutAClassicCodeGetZero) {
  const KeyCase others[] = {{SDLK_MUTE, SDL_SCANCODE_MUTE, 0},
                            {SDLK_F16, SDL_SCANCODE_F16, 0},
                            {0x00F6, SDL_SCANCODE_SEMICOLON, 0},  // "ö" on a German layout
                            {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0}};
  for (const auto& c : others) EXPECT_EQ(fl::classicKeyCode(c.key, c.position), c.code) << SDL_GetKeyName(c.key);
}

// The keyboard layer lists the codes that keys give (the key map's codes are
// checked against it): this host gives each of them, and no other but 0.
// Every key is tried at every position: the characters that layouts type,
// and the keys that SDL knows by their position alone.
TEST(ClassicKeyCode, GivesExactlyTheCodesThatTheKeyboardLayerLists) {
  std::vector<SDL_Keycode> keys;
  for (SDL_Keycode character = 0; character < 0x500; ++character) keys.push_back(character);
  for (int position = 0; position < SDL_NUM_SCANCODES; ++position)
    keys.push_back(SDL_SCANCODE_TO_KEYCODE(static_cast<SDL_Scancode>(position)));
  std::set<int> given;
  for (SDL_Keycode key : keys)
    for (int position = 0; position < SDL_NUM_SCANCODES; ++position)
      given.insert(fl::classicKeyCode(key, static_cast<SDL_Scancode>(position)));
  for (int code : given)
    EXPECT_TRUE(code == fl::Keyboard::UNKNOWN || fl::Keyboard::isKeyCode(code)) << code << " is given but not listed";
  for (int code = -1; code <= 1000; ++code) {
    if (!fl::Keyboard::isKeyCode(code)) continue;
    EXPECT_TRUE(given.count(code)) << code << " is listed but no key gives it";
  }
  EXPECT_FALSE(fl::Keyboard::isKeyCode(fl::Keyboard::UNKNOWN)) << "0 is the code of keys without one";
}

}  // namespace
