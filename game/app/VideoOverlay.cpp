/*
 * Covers the running scene with a layer that swallows touches and counts a video down. follow()
 * ties it to the host: the listener's start signal leads to show(), the other signal to hide(),
 * and both look for the layer by kTag on whichever scene is running at that moment. init() claims
 * the touches first and builds the picture after; from then on refresh() polls the remaining time
 * and rewrites the label.
 */
#include "game/app/VideoOverlay.h"

#include <cmath>
#include <string>

#include "engine/render/LabelTTF.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "game/app/DesktopHost.h"
#include "game/app/Globals.h"

namespace game {

namespace {

// Touches go to the video before any menu of the scene under it.
constexpr int kTouchPriority = engine::Menu::kHandlerPriority * 2;

} // namespace

void VideoOverlay::show(engine::Director& director, engine::Resources* resources, Remaining remaining)
{
    engine::Scene* scene = director.runningScene();
    if (!scene || scene->getChildByTag(kTag)) return;
    if (auto overlay = engine::Node::create<VideoOverlay>(resources, std::move(remaining)))
        scene->addChild(overlay, kZOrder, kTag);
}

void VideoOverlay::hide(engine::Director& director)
{
    if (engine::Scene* scene = director.runningScene()) scene->removeChildByTag(kTag);
}

void VideoOverlay::follow(DesktopHost& host, engine::Director& director, engine::Resources* resources)
{
    // The listener keeps plain pointers, so the host, the director and the resources must outlive
    // it.
    DesktopHost* h = &host;
    engine::Director* d = &director;
    host.setVideoListener([h, d, resources](bool started, RewardEntry) {
        if (started) show(*d, resources, [h] { return h->videoRemaining(); });
        else hide(*d);
    });
}

VideoOverlay::VideoOverlay(engine::Resources* resources, Remaining remaining)
    : resources_(resources)
    , remaining_(std::move(remaining))
{}

bool VideoOverlay::init()
{
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    // Still a success: if this returned false, create() would give nothing and touches would reach
    // the scene below.
    if (!resources_) return true;
    // The game's background, darkened, stretched over the window.
    auto shade = engine::Sprite::create(*resources_, "background/bg_game.png");
    const engine::Size art = shade->contentSize();
    // Width and height scale separately, so the picture fills a window of other proportions:
    // 480x800 art in a 960x800 window takes 2 and 1. The test keeps a zero size out of the
    // division.
    if (art.width > 0 && art.height > 0)
        shade->setScale(winSize.width / art.width, winSize.height / art.height);
    shade->setPosition(winSize.width / 2, winSize.height / 2);
    shade->setColor({0, 0, 0});
    shade->setOpacity(200);
    addChild(shade);

    auto title = engine::LabelTTF::create(*resources_, "Rewarded video", fontList, 40.0f * fScaleN);
    title->setPosition(winSize.width / 2, winSize.height * 0.55f);
    addChild(title);
    countdown_ = engine::LabelTTF::create(*resources_, "", fontList, 32.0f * fScaleN);
    countdown_->setPosition(winSize.width / 2, winSize.height * 0.45f);
    addChild(countdown_);
    // Fills the empty label now rather than at the first scheduled call.
    refresh();
    schedule([this](float) { refresh(); }, "countdown");
    return true;
}

void VideoOverlay::refresh()
{
    if (!countdown_ || !remaining_) return;
    // Rounded up, so 4.2 seconds left reads 5. The text is rebuilt only when this whole number
    // changes.
    const int seconds = static_cast<int>(std::ceil(remaining_()));
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    countdown_->setString("coins in " + std::to_string(seconds > 0 ? seconds : 0) + " s");
}

} // namespace game
