#pragma once
// The keyboard beside the mouse, on every screen: the keys become the touches a finger
// would make, so the game, a recording and its replay see nothing but touches.
//
// In level play with no dialog open the keys play (KeyboardPlay: arrows aim, Space fires,
// Tab swaps, the digits 1 to 7 press the item buttons 1 to 7). Everywhere else, and over any dialog, they work the menus through the
// engine's menu focus: arrows move it, Tab and Shift+Tab go through the buttons in
// reading order, Enter or Space presses the focused one (a tap at its centre), and an arrow
// that finds no button beyond scrolls the level map with a drag. Escape stays the back key
// and F11 full screen (the runner's own).
#include <vector>

#include "game/flow/KeyboardPlay.h"

namespace engine {
class Director;
}

namespace game {

class KeyboardInput {
public:
    enum class Key {
        Left,
        Right,
        Up,
        Down,
        Space,
        Enter,
        Tab,
        BackTab,
        Item1,
        Item2,
        Item3,
        Item4,
        Item5,
        Item6,
        Item7
    };
    // The item a digit key presses (1-7), or 0 for the other keys.
    static int itemOf(Key key) { return key >= Key::Item1 ? int(key) - int(Key::Item1) + 1 : 0; }
    using Touch = KeyboardPlay::Touch;

    // A key went down or up (held keys repeat nothing).
    std::vector<Touch> key(engine::Director& director, Key key, bool down);
    // The system's repeat of a held key: on the menus an arrow or Tab moves on again; in
    // level play nothing (a held arrow turns by the steps, Space, Tab and the digits never
    // repeat).
    std::vector<Touch> repeat(engine::Director& director, Key key);
    // Once before each step: held arrows turn the aim, a keyboard drag goes on.
    std::vector<Touch> step(engine::Director& director);
    // The mouse was pressed: the focus hides until the next key.
    void pointerUsed(engine::Director& director);

    const KeyboardPlay& play() const { return play_; }

private:
    // Whether the keys work the menus now (else they play).
    static bool menusTakeKeys(engine::Director& director);
    // A tap on level play's item button `item`, when it shows and can be pressed.
    static void pressItem(engine::Director& director, int item, std::vector<Touch>& out);

    KeyboardPlay play_;
};

} // namespace game
