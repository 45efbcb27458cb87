/*
 * Ties a layer's touch and back-key registration to its time on stage. The enabled flags hold what
 * was asked for, the registered flags what the dispatchers were told. onEnter registers whatever
 * is enabled and onExit withdraws it, while setters called on stage act at once through the same
 * helpers.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace engine {

Layer::Layer()
{
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(true);
}

Rect Layer::dragArea() const
{
    const Size win = director() ? director()->winSize() : Size{};
    return {0, 0, win.width, win.height};
}

void Layer::onEnter()
{
    // Register before the children enter, so at equal priority a child layer (registered
    // later) answers before its parent.
    if (parent()) setDirector(parent()->director());
    // Only a layer without a size is given the window's; one set earlier is kept.
    if (director() && contentSize().isZero()) setContentSize(director()->winSize());
    if (touchEnabled_) registerTouch();
    if (keypadEnabled_) registerKeypad();
    Node::onEnter();
}

void Layer::onExit()
{
    unregisterTouch();
    unregisterKeypad();
    Node::onExit();
}

void Layer::registerTouch()
{
    // Without a director the flag stays false, so a later onEnter can still register.
    if (touchRegistered_ || !director()) return;
    auto& d = director()->touchDispatcher();
    if (touchMode_ == TouchMode::OneByOne) d.addTargetedHandler(*this, touchPriority_, swallows_);
    else d.addStandardHandler(*this, touchPriority_);
    touchRegistered_ = true;
}

void Layer::unregisterTouch()
{
    if (!touchRegistered_) return;
    if (director()) director()->touchDispatcher().removeHandler(*this);
    touchRegistered_ = false;
}

void Layer::registerKeypad()
{
    if (keypadRegistered_ || !director()) return;
    director()->keypadDispatcher().add(*this);
    keypadRegistered_ = true;
}

void Layer::unregisterKeypad()
{
    if (!keypadRegistered_) return;
    if (director()) director()->keypadDispatcher().remove(*this);
    keypadRegistered_ = false;
}

void Layer::setTouchEnabled(bool enabled)
{
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    // Off stage only the flag changes, and onEnter acts on it later.
    if (!isRunning()) return;
    if (enabled) registerTouch();
    else unregisterTouch();
}

void Layer::setTouchMode(TouchMode mode)
{
    if (mode == touchMode_) return;
    touchMode_ = mode;
    if (touchRegistered_) {
        // The dispatcher got the mode at registration, so the layer must register anew. It then
        // counts as the latest at its priority and answers before its equals.
        unregisterTouch();
        registerTouch();
    }
}

void Layer::setTouchPriority(int priority)
{
    if (priority == touchPriority_) return;
    touchPriority_ = priority;
    if (touchRegistered_) {
        unregisterTouch();
        registerTouch();
    }
}

void Layer::setSwallowsTouches(bool swallows)
{
    if (swallows == swallows_) return;
    swallows_ = swallows;
    if (touchRegistered_) {
        unregisterTouch();
        registerTouch();
    }
}

void Layer::setKeypadEnabled(bool enabled)
{
    if (enabled == keypadEnabled_) return;
    keypadEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled) registerKeypad();
    else unregisterKeypad();
}

} // namespace engine
