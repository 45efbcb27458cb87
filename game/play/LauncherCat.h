#pragma once
// The cat on the launcher, as play sees it: a node and four poses (stop, aim at an angle,
// shoot, back to idle). The cat figures live in game/characters; this seam keeps play
// independent of how a figure is built, so a test or challenge play can use any node.
#include <memory>

namespace engine {
class Node;
}

namespace game {

class LauncherCat {
public:
    virtual ~LauncherCat() = default;
    virtual std::shared_ptr<engine::Node> node() = 0;
    virtual void stopCharacterAction() {}
    virtual void readyAction(float angle) { (void)angle; }
    virtual void shootCharacterAction() {}
    virtual void resumeCharacterAction() {}
    virtual void winCharacterAction() {}
    virtual void defeatCharacterAction() {}
};

// Builds the launcher cat: the figure of cat number 1-5 (Character::createCharacter).
std::unique_ptr<LauncherCat> makeLauncherCat(int catNumber);

} // namespace game
