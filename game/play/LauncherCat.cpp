/*
 * Wraps a character figure so that play can drive it through one interface, passing each pose
 * straight to the figure. When no figure can be created, an object holding an empty node takes its
 * place and its poses fall through to the base class's empty bodies, so callers need no null
 * check.
 */
#include "game/play/LauncherCat.h"

#include "game/characters/Character.h"

namespace game {

namespace {

// The chosen cat's figure, driven through its poses.
class FigureCat : public LauncherCat {
public:
    explicit FigureCat(std::shared_ptr<Character> figure)
        : figure_(std::move(figure))
    {}
    std::shared_ptr<engine::Node> node() override { return figure_; }
    void stopCharacterAction() override { figure_->stopCharacterAction(); }
    void readyAction(float angle) override { figure_->readyAction(angle); }
    void shootCharacterAction() override { figure_->shootCharacterAction(); }
    void resumeCharacterAction() override { figure_->resumeCharacterAction(); }
    void winCharacterAction() override { figure_->winCharacterAction(); }
    void defeatCharacterAction() override { figure_->defeatCharacterAction(); }

private:
    std::shared_ptr<Character> figure_;
};

// No figure (no resources): play goes on with an empty node.
class NoCat : public LauncherCat {
public:
    std::shared_ptr<engine::Node> node() override { return node_; }

private:
    // Made once with the object, so repeated node() calls return the same node.
    std::shared_ptr<engine::Node> node_ = engine::Node::create();
};

} // namespace

std::unique_ptr<LauncherCat> makeLauncherCat(int catNumber)
{
    // A number outside 1 to 5, such as 0 or 6, becomes cat 1.
    if (catNumber < 1 || catNumber > 5) catNumber = 1;
    if (auto figure = Character::createCharacter(catNumber, false, Character::kModeFollowLock))
        return std::make_unique<FigureCat>(std::move(figure));
    return std::make_unique<NoCat>();
}

} // namespace game
