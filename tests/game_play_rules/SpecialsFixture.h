// The play fixture with the special balls and the items plugged in, and a few helpers
// for the boards those tests build.
#pragma once

#include "PlayFixture.h"

#include "game/play/rules/Items.h"
#include "game/play/rules/SpecialBalls.h"

#include <algorithm>
#include <memory>

namespace game::test {

class SpecialsFixture : public PlayFixture {
public:
    explicit SpecialsFixture(long seed = 1234)
        : PlayFixture(seed)
    {}

    PlayRules& startWithSpecials(int shots = 20, std::array<int, 7> counts = {5, 5, 5, 5, 5, 5, 5},
                                 int completedLevels = 130, int catItem = 1)
    {
        PlayRules& r = start(shots);
        specials = &r.addExtension(std::make_unique<SpecialBalls>());
        items = &r.addExtension(std::make_unique<Items>(counts, completedLevels, catItem));
        return r;
    }

    // Fires the loaded `code` straight at the centre of `cell`.
    void shootAt(int cell, int code) { shoot(rules->cellCentre(cell), code); }

    // Runs until the shot and every special effect have played out.
    int runUntilSettled(int limit = 900)
    {
        for (int i = 0; i < limit; ++i) {
            if (!rules->flyingNodePresent() && !rules->matcher().burstRunning() && !specials->busy(*rules) &&
                !items->busy(*rules)) {
                stepFrames(30);
                return i;
            }
            stepFrames(1);
        }
        return -1;
    }

    std::vector<LoggedEvent> ofCell(PlayEventKind kind, int cell) const
    {
        std::vector<LoggedEvent> out;
        for (const LoggedEvent& e : of(kind))
            if (e.event.cell == cell) out.push_back(e);
        return out;
    }

    // The board and the node model agree: a node exactly where the display board holds a
    // ball, and no logical ball without one.
    void expectBoardAgreesWithNodes() const
    {
        for (int cell = 0; cell < Board::kCells; ++cell) {
            EXPECT_EQ(rules->nodes().has(cell), board.display(cell) != 0) << "cell " << cell;
            if (board.logical(cell) > 0) {
                EXPECT_TRUE(rules->nodes().has(cell)) << "cell " << cell;
            }
        }
    }

    SpecialBalls* specials = nullptr;
    Items* items = nullptr;
};

// Row 0 holds everything; its centres sit on the window's top edge.
inline void holdRow(PlayFixture& f, int code = 2) { f.fillRow(0, code); }

inline int cell(int row, int column) { return Board::cellAt(row, column); }

} // namespace game::test
