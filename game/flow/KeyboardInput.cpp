#include "game/flow/KeyboardInput.h"

#include "engine/scene/Director.h"
#include "engine/scene/MenuFocus.h"
#include "engine/scene/MenuItem.h"
#include "game/play/GameScene.h"
#include "game/play/PlayHud.h"
#include "game/play/PlayStateDump.h"

namespace game {

namespace {

using Focus = engine::MenuFocus;

void append(std::vector<KeyboardInput::Touch>& out, const std::vector<Focus::Touch>& touches)
{
    for (const Focus::Touch& t : touches) {
        using P = KeyboardInput::Touch::Phase;
        const P phase = t.phase == Focus::Touch::Phase::Down   ? P::Down
                        : t.phase == Focus::Touch::Phase::Move ? P::Move
                                                               : P::Up;
        out.push_back({phase, t.point});
    }
}

} // namespace

bool KeyboardInput::menusTakeKeys(engine::Director& director)
{
    // Level play keeps its keys until a dialog opens over it.
    return !runningGameScene(director) || director.menuFocus().scopeShowing();
}

std::vector<KeyboardInput::Touch> KeyboardInput::key(engine::Director& director, Key key, bool down)
{
    std::vector<Touch> out;
    if (const int item = itemOf(key)) {
        // Only level play has the item buttons; the menus take no digits.
        if (!down || menusTakeKeys(director)) return out;
        out = play_.letGo(director);
        pressItem(director, item, out);
        return out;
    }
    Focus& focus = director.menuFocus();
    if (down && menusTakeKeys(director)) {
        out = play_.letGo(director); // a shot being aimed ends without firing
        switch (key) {
        case Key::Left: focus.move(Focus::Move::Left); break;
        case Key::Right: focus.move(Focus::Move::Right); break;
        case Key::Up: focus.move(Focus::Move::Up); break;
        case Key::Down: focus.move(Focus::Move::Down); break;
        case Key::Tab: focus.move(Focus::Move::Next); break;
        case Key::BackTab: focus.move(Focus::Move::Previous); break;
        case Key::Space:
        case Key::Enter: append(out, focus.press()); break;
        default: break; // the digits are handled above
        }
        return out;
    }
    using K = KeyboardPlay::Key;
    K k = K::Fire;
    switch (key) {
    case Key::Left: k = K::Left; break;
    case Key::Right: k = K::Right; break;
    case Key::Up: k = K::Up; break;
    case Key::Down: k = K::Down; break;
    case Key::Space:
    case Key::Enter: k = K::Fire; break;
    case Key::Tab:
    case Key::BackTab: k = K::Swap; break;
    default: break; // the digits are handled above
    }
    return play_.key(director, k, down);
}

void KeyboardInput::pressItem(engine::Director& director, int item, std::vector<Touch>& out)
{
    GameScene* scene = runningGameScene(director);
    const engine::MenuItemSprite* button = scene ? scene->hud().itemButton(item) : nullptr;
    if (!button || !button->isVisible() || !button->isEnabled()) return;
    // A tap at the button's centre, as a finger presses it.
    const engine::Size s = button->contentSize();
    const engine::Vec2 at = button->convertToWorldSpace({s.width / 2, s.height / 2});
    out.push_back({Touch::Phase::Down, at});
    out.push_back({Touch::Phase::Up, at});
}

std::vector<KeyboardInput::Touch> KeyboardInput::repeat(engine::Director& director, Key key)
{
    if (key == Key::Space || key == Key::Enter || itemOf(key) || !menusTakeKeys(director)) return {};
    return this->key(director, key, true);
}

std::vector<KeyboardInput::Touch> KeyboardInput::step(engine::Director& director)
{
    std::vector<Touch> out;
    Focus& focus = director.menuFocus();
    // The focus follows the screen step by step, so a dialog that opens is seen to open
    // then (a press right after it is held back; see MenuFocus::kPressGuardSteps).
    if (focus.shown()) focus.focused();
    if (focus.dragging()) {
        append(out, focus.step());
        return out;
    }
    // Nothing to do unless the keys are playing (so a mouse player's steps cost nothing here).
    if (!play_.busy()) return out;
    if (menusTakeKeys(director)) return play_.letGo(director);
    return play_.step(director);
}

void KeyboardInput::pointerUsed(engine::Director& director) { director.menuFocus().hide(); }

} // namespace game
