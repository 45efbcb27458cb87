// The common base of the rules' extensions (special balls, items, cats, the boss, the
// board's descent). An extension plugs into the part whose rule it changes by also
// deriving from that part's hook interface: ShooterExtension, FlightExtension or
// MatcherExtension (one class may take several). PlayRules::addExtension owns it and
// hands it to every part it extends; hooks are called in the order extensions were
// added, and where a hook can end a step the first one that does so wins.
#pragma once

#include <memory>

namespace game {

class ShooterExtension;
class FlightExtension;
class MatcherExtension;

class PlayExtension {
public:
    virtual ~PlayExtension() = default;
    // A copy of this extension's state for a copy of the rules (a bot's probe shot): the
    // copy must not refer to the original rules, scene or extension.
    virtual std::unique_ptr<PlayExtension> clone() const = 0;
    // The hook interfaces this extension implements, or null: each interface answers for
    // itself, so handing an extension (or a probe's clone) to the parts takes no
    // dynamic_cast across the virtual bases.
    virtual ShooterExtension* asShooterExtension() { return nullptr; }
    virtual FlightExtension* asFlightExtension() { return nullptr; }
    virtual MatcherExtension* asMatcherExtension() { return nullptr; }
};

} // namespace game
