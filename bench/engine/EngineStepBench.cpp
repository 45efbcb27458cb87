// One engine step with 2000 on-stage nodes, each running an action.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

// Never finishes; nudges its node each step (the least an action can do).
class Nudge : public engine::Action {
public:
    float step(float dt) override
    {
        target_->setPositionX(target_->positionX() + dt);
        return 0;
    }
    bool isDone() const override { return false; }
    // A Nudge holds no settings of its own, so a fresh one is a full clone.
    std::shared_ptr<engine::Action> clone() const override { return std::make_shared<Nudge>(); }
};

// Calls make once per node, so no two nodes share an action. Building the scene stays outside the
// timed loop.
template <class MakeAction> void runStep(benchmark::State& state, MakeAction make)
{
    engine::Director director({480, 800}, 1.0f);
    auto scene = engine::Node::create<engine::Scene>();
    director.runWithScene(scene);
    const int nodes = static_cast<int>(state.range(0));
    for (int i = 0; i < nodes; ++i) {
        auto n = engine::Node::create();
        // Wraps each axis on its own to keep the starting points inside the 480 x 800 view: node
        // 1000 starts at (40, 200).
        n->setPosition(static_cast<float>(i % 480), static_cast<float>(i % 800));
        scene->addChild(n);
        n->runAction(make());
    }
    // Steps the same scene throughout, so positions carry over from one iteration to the next.
    for (auto _ : state) director.stepWithoutDrawing();
    // Counts one item per node per step, which makes the rate comparable if the node count
    // changes.
    state.SetItemsProcessed(state.iterations() * nodes);
}

void BM_StepTrivialAction(benchmark::State& state)
{
    runStep(state, [] { return std::make_shared<Nudge>(); });
}
BENCHMARK(BM_StepTrivialAction)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_StepMoveBy(benchmark::State& state)
{
    // The repeat keeps every node busy however many steps are run; a bare one-second move would
    // end and leave later iterations little to measure.
    runStep(state, [] { return engine::RepeatForever::create(engine::MoveBy::create(1.0f, {30, 0})); });
}
BENCHMARK(BM_StepMoveBy)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
