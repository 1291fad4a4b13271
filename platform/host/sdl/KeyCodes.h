#pragma once

#include <SDL_keyboard.h>

#include <optional>

namespace fl {

// The classic display-list key code of a key (65 for A, 13 for Enter, ...);
// nothing for a key that has none. Letters and digits that the keyboard
// layout does not give as Latin characters are taken from the key's position.
std::optional<int> classicKeyCode(SDL_Keycode key, SDL_Scancode position);

}  // namespace fl
