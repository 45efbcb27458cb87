// The shooter: the touches of play, the aiming line and its dot timer, dealing the loaded
// and next balls from the colours left on the board, the swap, firing, and the shots
// left. The flight takes the ball once it is fired.
#pragma once

#include "engine/base/Vec2.h"
#include "game/play/rules/Aiming.h"
#include "game/play/rules/BallCode.h"
#include "game/play/rules/ShooterExtension.h"

#include <array>
#include <vector>

namespace game {

class PlayRules;

class Shooter {
public:
    explicit Shooter(PlayRules& rules);
    // A copy of `other`'s state that works for `rules` (see PlayRules' probe copy); its
    // extensions are handed over again by the new rules.
    Shooter(const Shooter& other, PlayRules& rules);
    Shooter& operator=(const Shooter&) = delete;

    PlayRules& rules() { return *rules_; }
    const PlayRules& rules() const { return *rules_; }
    void addExtension(ShooterExtension& extension) { extensions_.push_back(&extension); }

    // ---- touches (layer coordinates) -----------------------------------------------
    void touchBegan(engine::Vec2 p);
    void touchMoved(engine::Vec2 p);
    void touchEnded(engine::Vec2 p);
    bool inShooterArea(engine::Vec2 p) const { return p.y <= shooterAreaTop_; }
    bool nearNextBall(engine::Vec2 p) const;

    // ---- firing ---------------------------------------------------------------------
    // True when a touch ending at p would fire now (playing, p above the shooter area,
    // shots left, no flying node, no extension against it).
    bool canFire(engine::Vec2 p) const;
    // Fires towards p if canFire(p); returns whether it fired.
    bool fire(engine::Vec2 p);
    // A board tool was used: the extensions count it as a shot (onToolUsed).
    void toolUsed();
    // Shots left = max(n, 0); emits ShotsLeft (setBallCountValue).
    void setShotsLeft(int n);
    int shotsLeft() const { return shotsLeft_; }
    // Out of shots: OutOfShots after the configured delay (the loss check).
    void scheduleOutOfShots();
    // Cleared by a touch that starts something, set when the shot has played out
    // (left the window, made no group, finished bursting). The descent waits for it.
    bool turnFinished() const { return turnFinished_; }
    void setTurnFinished(bool finished) { turnFinished_ = finished; }

    // ---- the aiming line (drawHintLine, drawHintLineByItem) ------------------------
    void aimAt(engine::Vec2 p);          // the plain line
    void aimGuideLineAt(engine::Vec2 p); // the bouncing line of the aiming-guide item
    void clearAim();                     // clearHintLine
    // One tick of the 0.1 s dot timer (onHintMoveTimer / onHintMoveTimerByItem).
    void crawlAimDots();
    // The aiming-guide item switches the dotted line to its bouncing form.
    void setAimingGuide(bool on) { aimingGuide_ = on; }
    const std::vector<HintDot>& hintDots() const { return hintDots_; }
    // The dots are drawn with "hint%d.png" of this code (item balls use 1).
    int hintDotCode() const { return BallCode::isColour(loaded_) ? loaded_ : 1; }
    float aimAngle() const { return aimAngle_; }

    // ---- dealing ----------------------------------------------------------------------
    // The first loaded (and flying) code and the next code, then shows them.
    void dealFirstBalls();
    // The colours on the logical board, in board order (getBallTypes).
    void collectColours();
    // Shows (creates, slides in or removes) the loaded and next balls for the shots left
    // (generateNextBall).
    void showLoadedAndNext();
    // After a drop: a loaded or next colour that left the board is dealt again.
    void redealAfterDrop();
    // Exchanges the loaded and the next ball (the tap on the next ball).
    void swapBalls();
    void setLoadedCode(int code);
    int loadedCode() const { return loaded_; }
    int nextCode() const { return next_; }
    bool loadedShown() const { return loadedShown_; }
    bool nextShown() const { return nextShown_; }
    // The item number of the loaded item ball (3 bomb, 5 rainbow, 7 piercing), or -1.
    int itemIndexOfLoaded() const { return itemIndexOfLoaded_; }
    bool swapRequested() const { return swapRequest_; }
    const std::array<int, 7>& colourList() const { return colours_; }
    int colourCount() const { return colourCount_; }

private:
    Shooter(const Shooter&) = default; // only through the copy that names its rules
    void fireNow(engine::Vec2 p);
    void aim(engine::Vec2 p, bool guide);
    int randomColour();
    static int itemIndexFor(int code);
    ShooterExtension* touchOwner() const;

    PlayRules* rules_;
    std::vector<ShooterExtension*> extensions_;

    float shooterAreaTop_ = 0.0f;
    int shotsLeft_ = 0;
    int loaded_ = 1;
    int next_ = 1;
    bool loadedShown_ = false;
    bool nextShown_ = false;
    int itemIndexOfLoaded_ = -1;
    bool swapRequest_ = false;
    bool turnFinished_ = false;
    bool aimingGuide_ = false;
    bool aimByItem_ = false; // the running dot timer crawls the guide line
    float aimAngle_ = 90.0f;
    std::array<int, 7> colours_{};
    int colourCount_ = 0;
    std::vector<HintDot> hintDots_;
};

} // namespace game
