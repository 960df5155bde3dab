// The keyboard keys the game reads on the desktop. Phones map their back
// button to Escape.
#pragma once

namespace eng {

enum class Key {
    Escape,  ///< Back (also the Android back button).
    F1,      ///< Debug menu.
    F12,     ///< Screenshot.
    Space,
    Return,
    Left,
    Right,
    Up,
    Down,
    W,
    A,
    S,
    D,
    Count,  ///< Number of keys; not a key.
};

}  // namespace eng
