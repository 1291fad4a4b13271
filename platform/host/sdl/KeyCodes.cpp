#include "host/sdl/KeyCodes.h"

#include <unordered_map>

namespace fl {

namespace {

const std::unordered_map<SDL_Keycode, int>& namedKeys() {
  static const std::unordered_map<SDL_Keycode, int> codes = {
      {SDLK_BACKSPACE, 8},      {SDLK_TAB, 9},           {SDLK_RETURN, 13},      {SDLK_KP_ENTER, 13},
      {SDLK_LSHIFT, 16},        {SDLK_RSHIFT, 16},       {SDLK_LCTRL, 17},       {SDLK_RCTRL, 17},
      {SDLK_LALT, 18},          {SDLK_RALT, 18},         {SDLK_PAUSE, 19},       {SDLK_CAPSLOCK, 20},
      {SDLK_ESCAPE, 27},        {SDLK_SPACE, 32},        {SDLK_PAGEUP, 33},      {SDLK_PAGEDOWN, 34},
      {SDLK_END, 35},           {SDLK_HOME, 36},         {SDLK_LEFT, 37},        {SDLK_UP, 38},
      {SDLK_RIGHT, 39},         {SDLK_DOWN, 40},         {SDLK_INSERT, 45},      {SDLK_DELETE, 46},
      {SDLK_KP_MULTIPLY, 106},  {SDLK_KP_PLUS, 107},     {SDLK_KP_MINUS, 109},   {SDLK_KP_PERIOD, 110},
      {SDLK_KP_DIVIDE, 111},    {SDLK_NUMLOCKCLEAR, 144}, {SDLK_SCROLLLOCK, 145}, {SDLK_SEMICOLON, 186},
      {SDLK_EQUALS, 187},       {SDLK_COMMA, 188},       {SDLK_MINUS, 189},      {SDLK_PERIOD, 190},
      {SDLK_SLASH, 191},        {SDLK_BACKQUOTE, 192},   {SDLK_LEFTBRACKET, 219}, {SDLK_BACKSLASH, 220},
      {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222}};
  return codes;
}

// Runs of consecutive codes: the first key of the run and the code it maps to.
struct KeyRange {
  SDL_Keycode first;
  SDL_Keycode last;
  int firstCode;
};

constexpr KeyRange kKeyRanges[] = {
    {SDLK_a, SDLK_z, 65},      {SDLK_0, SDLK_9, 48},     {SDLK_KP_1, SDLK_KP_9, 97},
    {SDLK_KP_0, SDLK_KP_0, 96}, {SDLK_F1, SDLK_F12, 112}};

std::optional<int> codeOfPosition(SDL_Scancode position) {
  if (position >= SDL_SCANCODE_A && position <= SDL_SCANCODE_Z) return 65 + (position - SDL_SCANCODE_A);
  if (position >= SDL_SCANCODE_1 && position <= SDL_SCANCODE_9) return 49 + (position - SDL_SCANCODE_1);
  if (position == SDL_SCANCODE_0) return 48;
  return std::nullopt;
}

}  // namespace

std::optional<int> classicKeyCode(SDL_Keycode key, SDL_Scancode position) {
  for (const auto& range : kKeyRanges)
    if (key >= range.first && key <= range.last) return range.firstCode + (key - range.first);
  if (auto named = namedKeys().find(key); named != namedKeys().end()) return named->second;
  return codeOfPosition(position);
}

}  // namespace fl
