#include "game/menus/ExitScene.h"

#include "engine/render/LabelTTF.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Touch.h"
#include "game/app/AdsManager.h"
#include "game/app/CommonUtiles.h"
#include "game/app/GameContext.h"
#include "game/app/Globals.h"

namespace game {

bool ExitScene::init()
{
    if (!engine::Layer::init()) return false;
    setFocusScope(true); // the keyboard stays in the dialog
    AdsManager::hideAddMob();
    AdsManager::showAddMobRectangle();

    const float w = winSize.width, h = winSize.height;
    auto dimmer = CommonUtiles::newSprite("loading/loading-bg.png", w / 2, h / 2, this, kZ, true, 1.0f);
    dimmer->setOpacity(150);
    panel_ = CommonUtiles::newSprite("background/bg_contact.png", 0.5f * w, h / 1.5f, this, kZ, true, 1.0f);

    // Points of the panel, in its unscaled size, placed on the layer so they follow its scale.
    const engine::Size p = panel_->contentSize();
    const auto onPanel = [&](float x, float y) {
        return convertToNodeSpace(panel_->convertToWorldSpace({x, y}));
    };

    auto question = engine::LabelTTF::create(
        *gameContext().resources, "Are you sure\nyou want to Quit?", fontList, 35 * fScaleX,
        engine::Size{345 * fScaleX, 100 * fScaleX}, engine::TextAlign::Center, engine::VerticalAlign::Center);
    question->setColor({255, 255, 255});
    // White on the light panel needs a dark rim to read.
    question->setOutline({110, 60, 30}, 2.0f * fScaleN);
    question->setPosition(onPanel(0.5f * p.width, p.height - 124));
    addChild(question, kZ);

    const auto answer = [&](const char* file, float x, float y) {
        const engine::Vec2 at = onPanel(x, y);
        return CommonUtiles::newSprite(file, at.x, at.y, this, kZ, true, 1.0f);
    };
    yes_ = answer("common/yes.png", 0.5f * p.width - 100, p.height - 278);
    no_ = answer("common/no.png", 0.5f * p.width + 100, p.height - 278);
    moreGames_ = answer("common/more_games.png", 0.5f * p.width, p.height - 380);

    addKeyboardTargets();

    setTouchMode(engine::TouchMode::AllAtOnce);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

void ExitScene::addKeyboardTargets()
{
    // Empty items over the three pictures give the keyboard something to focus; its press
    // is a touch there, which the pictures' own hit test answers. The menu takes touches
    // without keeping them from that test, and its items do nothing themselves.
    auto menu = engine::Menu::create();
    menu->setSwallowsTouches(false);
    for (const auto& picture : {yes_, no_, moreGames_}) {
        auto item = engine::Node::create<engine::MenuItem>();
        const engine::Rect box = picture->boundingBox();
        item->setContentSize(box.size);
        item->setPosition(box.center());
        item->setPreferredFocus(picture == no_);
        menu->addItem(item);
    }
    addChild(menu, kZ);
}

void ExitScene::touchesBegan(const std::vector<engine::Touch*>& touches)
{
    if (touches.empty() || !touches.front()) return;
    const engine::Vec2 p = convertTouchToNodeSpace(*touches.front());
    if (yes_->boundingBox().containsPoint(p)) {
        onExitYes();
    } else if (no_->boundingBox().containsPoint(p)) {
        onExitNo();
    } else if (moreGames_->boundingBox().containsPoint(p)) {
        onMoreGames();
    }
}

void ExitScene::close(bool quit)
{
    AdsManager::hideAddMobRectangle();
    isExitSceneOpen = false;
    isExitGame = quit;
    removeFromParent(true);
}

void ExitScene::onExitYes() { close(true); }

void ExitScene::onExitNo() { close(false); }

void ExitScene::onMoreGames()
{
    close(false);
    AdsManager::OpenURL(kMoreGamesUrl);
}

} // namespace game
