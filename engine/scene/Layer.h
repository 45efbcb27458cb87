// A full-window node that can take touches and the back key.
//
// Touches: setTouchEnabled(true) registers the layer with the Director's touch
// dispatcher while it is on stage (registration follows enter/exit, and switching on
// or off works at any time, also inside a handler). Two modes:
//  - OneByOne (default; priority 0 and swallowing unless set): targeted single touches.
//    touchBegan returns true to claim the touch; moved/ended/cancelled then go to the
//    claimers. Priority: lower first; at
//    equal priority the layer registered last answers first. A claiming layer that
//    swallows keeps the touch from every handler after it.
//  - AllAtOnce: standard handlers, called after the targeted ones with every touch no
//    targeted handler swallowed (ordered by priority the same way).
// Menus use priority Menu::kHandlerPriority (-128), so they answer before layers at 0.
//
// Back key: setKeypadEnabled(true) makes keyBackClicked() run on each back key while
// the layer is on stage (every enabled layer gets it, in order of registration).
#pragma once

#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Touch.h"

namespace engine {

enum class TouchMode { OneByOne, AllAtOnce };

class Layer : public Node {
public:
    Layer();

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Mode, priority and swallowing apply on the next registration; changing them while
    // registered re-registers the layer.
    void setTouchMode(TouchMode mode);
    TouchMode touchMode() const { return touchMode_; }
    void setTouchPriority(int priority);
    int touchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows);
    bool swallowsTouches() const { return swallows_; }

    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    // Targeted (OneByOne) handlers.
    virtual bool touchBegan(Touch& touch)
    {
        (void)touch;
        return false;
    }
    virtual void touchMoved(Touch& touch) { (void)touch; }
    virtual void touchEnded(Touch& touch) { (void)touch; }
    virtual void touchCancelled(Touch& touch) { (void)touch; }
    // Standard (AllAtOnce) handlers.
    virtual void touchesBegan(const std::vector<Touch*>& touches) { (void)touches; }
    virtual void touchesMoved(const std::vector<Touch*>& touches) { (void)touches; }
    virtual void touchesEnded(const std::vector<Touch*>& touches) { (void)touches; }
    virtual void touchesCancelled(const std::vector<Touch*>& touches) { (void)touches; }

    virtual void keyBackClicked() {}

    // Keyboard focus (see MenuFocus): while a focus scope shows and holds items the keyboard
    // can press, the focus stays among the menus inside it (the scope drawn last wins), so
    // a dialog keeps it from the screen beneath.
    void setFocusScope(bool scope) { focusScope_ = scope; }
    bool isFocusScope() const { return focusScope_; }
    // A layer whose content a finger's drag scrolls, across (`horizontal`) or up and down:
    // a map, a carousel, a list. When the focus finds nothing more in a direction, the
    // keyboard drags it, so the scroll is made of touches like a finger's. The layer is a
    // touch handler of its own, or the focus scope itself (a dialog whose screen passes
    // it the touches); the drag runs inside dragArea (window points).
    virtual bool scrollsByDrag(bool horizontal) const
    {
        (void)horizontal;
        return false;
    }
    virtual Rect dragArea() const;

    void onEnter() override;
    void onExit() override;

private:
    void registerTouch();
    void unregisterTouch();
    void registerKeypad();
    void unregisterKeypad();

    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::OneByOne;
    int touchPriority_ = 0;
    bool swallows_ = true;
    bool keypadEnabled_ = false;
    bool focusScope_ = false;
    bool touchRegistered_ = false;
    bool keypadRegistered_ = false;
};

} // namespace engine
