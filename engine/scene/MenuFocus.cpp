#include "engine/scene/MenuFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

bool shownOnStage(const Node& node)
{
    if (!node.isRunning()) return false;
    for (const Node* n = &node; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

// The nearest focus scope round a node (not the node itself), or null.
Layer* scopeOf(const Node& node)
{
    for (Node* n = node.parent(); n; n = n->parent())
        if (auto* layer = dynamic_cast<Layer*>(n); layer && layer->isFocusScope()) return layer;
    return nullptr;
}

// Whether `a` is drawn after `b`; a node inside another counts as drawn after it.
bool drawnAfter(const Node* a, const Node* b)
{
    if (a == b || !a) return false;
    if (!b) return true;
    std::vector<const Node*> pa, pb;
    for (const Node* n = a; n; n = n->parent()) pa.push_back(n);
    for (const Node* n = b; n; n = n->parent()) pb.push_back(n);
    std::reverse(pa.begin(), pa.end());
    std::reverse(pb.begin(), pb.end());
    if (pa.front() != pb.front()) return false; // not on one stage
    size_t k = 0;
    while (k < pa.size() && k < pb.size() && pa[k] == pb[k]) ++k;
    if (k == pa.size()) return false; // a holds b
    if (k == pb.size()) return true;  // b holds a
    const auto& kids = pa[k - 1]->children();
    auto index = [&](const Node* n) {
        return std::find_if(kids.begin(), kids.end(), [n](const auto& c) { return c.get() == n; }) -
               kids.begin();
    };
    return index(pa[k]) > index(pb[k]);
}

Vec2 centreOf(const Node& node)
{
    const Size s = node.contentSize();
    return node.convertToWorldSpace({s.width / 2, s.height / 2});
}

Rect worldBox(const Node& node)
{
    const Size s = node.contentSize();
    const Vec2 c[4] = {node.convertToWorldSpace({0, 0}), node.convertToWorldSpace({s.width, 0}),
                       node.convertToWorldSpace({s.width, s.height}),
                       node.convertToWorldSpace({0, s.height})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<Menu*> menusInTouchOrder(Director& director)
{
    std::vector<Menu*> menus;
    for (const auto& layer : director.touchDispatcher().targetedLayers())
        if (auto* menu = dynamic_cast<Menu*>(layer.get())) menus.push_back(menu);
    return menus;
}

bool hasShownItem(const Menu& menu)
{
    for (const auto& child : menu.children())
        if (auto* item = dynamic_cast<const MenuItem*>(child.get());
            item && item->isVisible() && item->isEnabled())
            return true;
    return false;
}

// Whether a tap at `p` presses `item` of `menus[index]`: the first menu that answers
// the point must be that one, with that item.
bool tapReaches(const std::vector<Menu*>& menus, size_t index, const MenuItem& item, Vec2 p)
{
    for (size_t j = 0; j <= index; ++j) {
        if (!menus[j]->answersTouches()) continue;
        if (MenuItem* hit = menus[j]->itemAt(p)) return j == index && hit == &item;
    }
    return false;
}

bool inWindow(Vec2 p, Size win) { return p.x >= 0 && p.y >= 0 && p.x <= win.width && p.y <= win.height; }

// Reading order: rows from the top (items whose boxes overlap the row's first item in
// height share its row), each row from the left.
template <class T> void sortReading(std::vector<T>& items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const T& a, const T& b) { return a.centre.y > b.centre.y; });
    size_t rowStart = 0;
    for (size_t i = 1; i <= items.size(); ++i) {
        const bool newRow = i == items.size() || items[i].centre.y < items[rowStart].box.minY();
        if (!newRow) continue;
        std::stable_sort(items.begin() + long(rowStart), items.begin() + long(i),
                         [](const T& a, const T& b) { return a.centre.x < b.centre.x; });
        rowStart = i;
    }
}

} // namespace

MenuFocus::MenuFocus(Director& director)
    : director_(director)
{}

std::vector<MenuFocus::Candidate> MenuFocus::candidates() const
{
    std::vector<Candidate> all;
    if (!director_.touchDispatcher().isEnabled()) return all; // a scene fade: taps are ignored
    const std::vector<Menu*> menus = menusInTouchOrder(director_);
    const Size win = director_.winSize();
    for (size_t i = 0; i < menus.size(); ++i) {
        Menu& menu = *menus[i];
        if (!menu.isKeyboardFocusable() || !menu.answersTouches()) continue;
        Layer* scope = scopeOf(menu);
        for (const auto& child : menu.children()) {
            auto* item = dynamic_cast<MenuItem*>(child.get());
            if (!item || !item->isVisible() || !item->isEnabled()) continue;
            const Vec2 c = centreOf(*item);
            if (!inWindow(c, win) || !menu.inKeyboardArea(c) || !tapReaches(menus, i, *item, c)) continue;
            all.push_back({item, scope, worldBox(*item), c});
        }
    }
    // The topmost scope with something to press keeps the focus to itself.
    Layer* top = nullptr;
    for (const Candidate& c : all)
        if (c.scope && (!top || drawnAfter(c.scope, top))) top = c.scope;
    std::erase_if(all, [top](const Candidate& c) { return c.scope != top; });
    sortReading(all);
    return all;
}

std::vector<MenuItem*> MenuFocus::pressable() const
{
    std::vector<MenuItem*> out;
    for (const Candidate& c : candidates()) out.push_back(c.item);
    return out;
}

bool MenuFocus::scopeShowing() const
{
    const std::vector<Candidate> all = candidates();
    return !all.empty() && all.front().scope;
}

bool MenuFocus::stillPressable(const MenuItem& item) const
{
    if (!director_.touchDispatcher().isEnabled() || !item.isVisible() || !item.isEnabled()) return false;
    auto* menu = dynamic_cast<Menu*>(item.parent());
    if (!menu || !menu->isKeyboardFocusable() || !menu->answersTouches()) return false;
    const std::vector<Menu*> menus = menusInTouchOrder(director_);
    const auto at = std::find(menus.begin(), menus.end(), menu);
    const Vec2 c = centreOf(item);
    if (at == menus.end() || !inWindow(c, director_.winSize()) || !menu->inKeyboardArea(c) ||
        !tapReaches(menus, size_t(at - menus.begin()), item, c))
        return false;
    // A dialog opened over it takes the focus.
    Layer* scope = scopeOf(*menu);
    for (Menu* other : menus) {
        if (other == menu || !other->isKeyboardFocusable() || !other->answersTouches()) continue;
        Layer* s = scopeOf(*other);
        if (s && s != scope && drawnAfter(s, scope) && hasShownItem(*other)) return false;
    }
    return true;
}

MenuItem* MenuFocus::chooseDefault(const std::vector<Candidate>& all)
{
    if (all.empty()) return nullptr;
    for (const Candidate& c : all)
        if (c.item->isPreferredFocus()) return c.item;
    return all.front().item;
}

void MenuFocus::focus(MenuItem* item)
{
    if (item) item_ = item->weak_from_this();
    else item_.reset();
    movedAt_ = director_.frameCount();
    checkedAt_ = director_.frameCount();
    remember(item);
}

void MenuFocus::remember(MenuItem* item)
{
    if (!item) return;
    place_.centre = centreOf(*item);
    auto* menu = dynamic_cast<Menu*>(item->parent());
    Layer* scope = menu ? scopeOf(*menu) : nullptr;
    place_.scope = scope ? scope->weak_from_this() : std::weak_ptr<Node>{};
    place_.inScope = scope != nullptr;
    Scene* scene = director_.runningScene();
    place_.scene = scene ? scene->weak_from_this() : std::weak_ptr<Node>{};
}

MenuItem* MenuFocus::chooseAfterLoss(const std::vector<Candidate>& all)
{
    if (all.empty()) return nullptr;
    // Still on the same screen in the same dialog (a tab that went disabled when chosen):
    // the nearest item to where the focus was. Anywhere new: its preferred item.
    const auto scope = place_.scope.lock();
    const auto scene = place_.scene.lock();
    const bool sameScope = place_.inScope ? scope && all.front().scope == scope.get() : !all.front().scope;
    if (!sameScope || !scene || scene.get() != director_.runningScene()) return chooseDefault(all);
    const Candidate* best = nullptr;
    for (const Candidate& c : all)
        if (!best || (c.centre - place_.centre).length() < (best->centre - place_.centre).length()) best = &c;
    return best->item;
}

MenuItem* MenuFocus::focused()
{
    if (!shown_) return nullptr;
    auto node = item_.lock();
    auto* item = static_cast<MenuItem*>(node.get());
    if (checkedAt_ == director_.frameCount() && item) return item;
    checkedAt_ = director_.frameCount();
    if (item && stillPressable(*item)) {
        remember(item);
        return item;
    }
    MenuItem* next = chooseAfterLoss(candidates());
    if (next != item) {
        focus(next);
        if (next) movedByItselfAt_ = director_.frameCount();
    }
    return next;
}

std::optional<MenuFocus::Ring> MenuFocus::ring()
{
    MenuItem* item = focused();
    if (!item) return std::nullopt;
    Ring r;
    r.box = worldBox(*item);
    for (const Node* n = item; n; n = n->parent()) r.opacity *= float(n->opacity()) / 255.0f;
    const float t = std::min(1.0f, float(director_.frameCount() - movedAt_) / float(kGrowSteps));
    r.grow = 1.0f + 0.18f * (1.0f - t) * (1.0f - t);
    return r;
}

bool MenuFocus::move(Move move)
{
    if (dragging()) return true;
    return moveFrom(move, true);
}

bool MenuFocus::moveFrom(Move move, bool mayDrag)
{
    const std::vector<Candidate> all = candidates();
    if (all.empty()) return false;
    MenuItem* current = shown_ ? focused() : nullptr;
    if (!shown_ || !current) {
        // The first key shows where the focus is.
        shown_ = true;
        focus(chooseDefault(all));
        return true;
    }
    const auto at =
        std::find_if(all.begin(), all.end(), [current](const Candidate& c) { return c.item == current; });
    if (at == all.end()) {
        focus(chooseDefault(all));
        return true;
    }
    const size_t i = size_t(at - all.begin());
    if (move == Move::Next || move == Move::Previous) {
        const size_t n = all.size();
        focus(all[move == Move::Next ? (i + 1) % n : (i + n - 1) % n].item);
        return true;
    }
    // The nearest item in the arrow's direction (its centre beyond the focused item's
    // edge, so a row a little out of line is still a row, and within about 63 degrees of
    // the arrow): its distance along the arrow
    // plus twice its centre's offset across it, so an item in the same row or column wins
    // over a nearer one off to the side.
    const Candidate& from = *at;
    const Candidate* best = nullptr;
    float bestScore = 0;
    for (const Candidate& c : all) {
        if (c.item == current) continue;
        const Vec2 d = c.centre - from.centre;
        const bool horizontal = move == Move::Left || move == Move::Right;
        const float along = horizontal ? (move == Move::Right ? d.x : -d.x) : (move == Move::Up ? d.y : -d.y);
        const float across = std::fabs(horizontal ? d.y : d.x);
        if (along < std::max(1.0f, 0.5f * (horizontal ? from.box.size.width : from.box.size.height)))
            continue;
        if (across > 2.0f * along) continue; // too far off to the side to be that way
        const float score = along + 2.0f * across;
        if (!best || score < bestScore) {
            best = &c;
            bestScore = score;
        }
    }
    if (best) focus(best->item);
    else if (mayDrag) startDrag(move, all);
    return true;
}

bool MenuFocus::startDrag(Move move, const std::vector<Candidate>& all)
{
    const bool horizontal = move == Move::Left || move == Move::Right;
    Layer* scope = all.empty() ? nullptr : all.front().scope;
    Layer* scroller = scope && scope->scrollsByDrag(horizontal) ? scope : nullptr;
    for (const auto& layer : director_.touchDispatcher().targetedLayers()) {
        if (scroller) break;
        if (layer->scrollsByDrag(horizontal) && shownOnStage(*layer) && scopeOf(*layer) == scope)
            scroller = layer.get();
    }
    if (!scroller) return false;
    // Start where no button answers, so the touch goes to the scrolling content. To see
    // what lies beyond in the arrow's direction, the finger pulls the content the other way.
    const Rect area = scroller->dragArea();
    // Up and Right pull towards the bottom or the left, from the far side of the middle.
    const bool pull = move == Move::Up || move == Move::Right;
    const float from = pull ? 0.5f + kDragShare / 2 : 0.5f - kDragShare / 2;
    const float to = pull ? 0.5f - kDragShare / 2 : 0.5f + kDragShare / 2;
    const auto at = [&](float along, float across) {
        return horizontal
                   ? Vec2{area.minX() + along * area.size.width, area.minY() + across * area.size.height}
                   : Vec2{area.minX() + across * area.size.width, area.minY() + along * area.size.height};
    };
    const std::vector<Menu*> menus = menusInTouchOrder(director_);
    std::optional<float> lane;
    for (float f : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f, 0.1f, 0.9f}) {
        const Vec2 p = at(from, f);
        const bool onButton = std::any_of(menus.begin(), menus.end(),
                                          [p](Menu* m) { return m->answersTouches() && m->itemAt(p); });
        if (!onButton && inWindow(p, director_.winSize())) {
            lane = f;
            break;
        }
    }
    if (!lane) return false;
    const Vec2 start = at(from, *lane), end = at(to, *lane), mid = (start + end) * 0.5f;
    using P = Touch::Phase;
    drag_.clear();
    drag_.push_back({0, {P::Down, start}});
    drag_.push_back({1, {P::Move, mid}});
    for (int s = 2; s < 2 + kDragHoldSteps; ++s) drag_.push_back({s, {P::Move, end}});
    drag_.push_back({2 + kDragHoldSteps, {P::Up, end}});
    dragStep_ = 0;
    dragMove_ = move;
    return true;
}

std::vector<MenuFocus::Touch> MenuFocus::step()
{
    std::vector<Touch> out;
    if (drag_.empty()) return out;
    for (const auto& [due, touch] : drag_)
        if (due == dragStep_) out.push_back(touch);
    ++dragStep_;
    if (dragStep_ > drag_.back().first + kDragSettleSteps) {
        drag_.clear();
        // The drag revealed what lay beyond: move on to it (without another drag).
        if (shown_) moveFrom(dragMove_, false);
    }
    return out;
}

std::vector<MenuFocus::Touch> MenuFocus::press()
{
    if (dragging()) return {};
    MenuItem* item = shown_ ? focused() : nullptr;
    if (!item) {
        moveFrom(Move::Next, false); // shows the focus, if there is anything to focus
        return {};
    }
    if (movedByItselfAt_ && director_.frameCount() - *movedByItselfAt_ < std::uint64_t(kPressGuardSteps))
        return {};
    const Vec2 c = centreOf(*item);
    return {{Touch::Phase::Down, c}, {Touch::Phase::Up, c}};
}

} // namespace engine
