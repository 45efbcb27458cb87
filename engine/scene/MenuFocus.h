#pragma once
// Keyboard focus over the menus on stage, beside the touches.
//
// The items it can focus are those a tap at their centre would press right now: enabled,
// shown, in an enabled menu, inside the window, with no other menu's item answering
// that point first. Only the topmost focus scope's items count (see
// Layer::setFocusScope: a dialog keeps the focus from the screen beneath); with no scope
// showing, every such item on the screen does. The arrows move to the nearest item in
// their direction, Next and Previous go through the items in reading order (rows from
// the top, each from the left) and wrap. Nothing shows until the first key: that key
// shows the focus on the preferred item (MenuItem::setPreferredFocus, else the first
// in reading order) without moving it, and pointing with the mouse hides it again.
// When the focused item goes (its dialog closed), the focus moves on to the next
// screen's preferred item.
//
// Pressing and scrolling are touches: press() answers the down and up a finger would
// make on the focused item, and an arrow that finds nothing more in its direction on a
// screen with a layer that scrolls by drags (Layer::scrollsByDrag) starts a slow drag
// over a few steps (step() hands its touches out), then moves on if the drag revealed
// something. So the game sees only touches, and a recording of keyboard play replays
// as any other.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace engine {

class Director;
class Layer;
class Menu;
class MenuItem;
class Node;

class MenuFocus {
public:
    enum class Move { Left, Right, Up, Down, Next, Previous };
    struct Touch {
        enum class Phase { Down, Move, Up } phase = Phase::Down;
        Vec2 point;
        friend bool operator==(const Touch&, const Touch&) = default;
    };
    // Where the focus shows: the item's box in window points, the item's cascaded
    // opacity (0..1), and a growth factor above 1 for a few steps after each move.
    struct Ring {
        Rect box;
        float opacity = 1.0f;
        float grow = 1.0f;
    };

    // How the frame drawer paints the focus: a bright line round the item's box, `padding`
    // points outside it with corners of `radius`, edged outside by a thin rim (so it reads
    // on light ground too), in a soft glow that fades over `glowWidth` points out (and half
    // that in). Lengths in points.
    struct RingStyle {
        Color4B line{255, 255, 255, 255};
        Color4B rim{0, 0, 0, 0};
        Color4B glow{255, 200, 60, 230};
        float lineWidth = 3.0f;
        float glowWidth = 10.0f;
        float radius = 14.0f;
        float padding = 3.0f;
        friend bool operator==(const RingStyle&, const RingStyle&) = default;
    };

    // The steps of a keyboard drag: down, two moves out, held for the layer to follow,
    // then up where it stopped (no fling); the next move waits for the scroll to settle.
    static constexpr int kDragHoldSteps = 7, kDragSettleSteps = 12;
    // The drag's length, as a share of the window's height.
    static constexpr float kDragShare = 0.35f;
    static constexpr int kGrowSteps = 8;
    // A focus that moved by itself (a dialog opened) takes no press for this long, so a
    // key still being hammered in play does not answer a dialog the player has not seen.
    static constexpr int kPressGuardSteps = 24;

    explicit MenuFocus(Director& director);

    // The items the keyboard can press now, in reading order.
    std::vector<MenuItem*> pressable() const;
    // Whether a focus scope (a dialog) with items to press shows.
    bool scopeShowing() const;

    // An arrow or Tab: false when there is nothing to focus (the key is free for other use).
    bool move(Move move);
    // Enter or Space: the touches that press the focused item (none for the key that
    // shows the focus, or while a drag runs).
    std::vector<Touch> press();
    // Once before each step: the touches of a keyboard drag that are due.
    std::vector<Touch> step();
    bool dragging() const { return !drag_.empty(); }
    // The mouse was used: nothing shows until the next key.
    void hide() { shown_ = false; }
    bool shown() const { return shown_; }

    void setRingStyle(const RingStyle& style) { style_ = style; }
    const RingStyle& ringStyle() const { return style_; }

    // The focused item while the focus shows (chosen again when the old one went).
    MenuItem* focused();
    std::optional<Ring> ring();

private:
    struct Candidate {
        MenuItem* item = nullptr;
        Layer* scope = nullptr;
        Rect box;
        Vec2 centre;
    };
    std::vector<Candidate> candidates() const;
    bool stillPressable(const MenuItem& item) const;
    MenuItem* chooseDefault(const std::vector<Candidate>& all);
    MenuItem* chooseAfterLoss(const std::vector<Candidate>& all);
    void remember(MenuItem* item);
    void focus(MenuItem* item);
    bool moveFrom(Move move, bool mayDrag);
    bool startDrag(Move move, const std::vector<Candidate>& all);

    Director& director_;
    RingStyle style_;
    std::weak_ptr<Node> item_;
    // Where the focused item last was: its centre, its dialog (if any) and screen.
    struct Place {
        Vec2 centre;
        std::weak_ptr<Node> scope, scene;
        bool inScope = false;
    } place_;
    bool shown_ = false;
    std::uint64_t movedAt_ = 0;
    std::optional<std::uint64_t> movedByItselfAt_;
    std::uint64_t checkedAt_ = UINT64_MAX;
    // A keyboard drag: each touch with the step (from the drag's start) it is due at.
    std::vector<std::pair<int, Touch>> drag_;
    int dragStep_ = 0;
    Move dragMove_ = Move::Up;
};

} // namespace engine
