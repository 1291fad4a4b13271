#pragma once

#include <SDL_keyboard.h>

namespace fl {

// The classic display-list key code of a key (Keyboard::A for A,
// Keyboard::ENTER for Enter, ...); Keyboard::UNKNOWN (0) for a key that has
// none, so that every press has a code. Letters and digits that the keyboard
// layout does not give as Latin characters are taken from the key's position.
int classicKeyCode(SDL_Keycode key, SDL_Scancode position);

}  // namespace fl
