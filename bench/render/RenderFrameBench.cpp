// Building and submitting one frame of 300 sprites (a tenth turned) and 30 labels at
// 480 × 800, on the software renderer (the headless path) and, where one exists, an
// accelerated renderer on a hidden window (GL through EGL with no display).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "BenchScene.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "platform/sdl/AffineQuadPainter.h"
#include "platform/sdl/SdlGraphicsDevice.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// What changes between frames: 0 one ball moves, 1 thirty balls turn (the animated
// scene), 3 level play (150 snow particles fall and a ball flies). On the software
// device the second argument 0 forces full redraws.
void runFrames(benchmark::State& state, engine::GraphicsDevice& device, int motion)
{
    engine::Director director(engine::Size(480, 800), 1.0f);
    engine::Resources res(FIZZ_BENCH_RESOURCE_DIR, &device);
    auto built = benchscene::build(res, motion);
    director.runWithScene(built.scene);
    engine::FrameRenderer renderer(director, &device);
    // Let the snow fill the screen first (it starts empty at the top).
    if (built.snow)
        for (int i = 0; i < 300; ++i) director.stepFrame();
    int tick = 0;
    for (auto _ : state) {
        // Move one ball so every frame differs and is really drawn.
        built.balls[0]->setPositionX(float(24 + (tick++ % 2)));
        director.stepFrame();
    }
    state.counters["quads"] = double(renderer.lastFrame().quadCount());
    state.counters["submitted"] = double(renderer.framesSubmitted());
}

void BM_FrameSoftware(benchmark::State& state)
{
    auto device = platform::createOffscreenGraphicsDevice(480, 800);
    if (!device) {
        state.SkipWithError("no software renderer");
        return;
    }
    auto* sdl = static_cast<platform::SdlGraphicsDevice*>(device.get());
    sdl->setPartialRedraw(state.range(1) != 0);
    const int motion = int(state.range(0));
    state.SetLabel(std::string(motion == 3 ? "play: snow + 1 flying"
                               : motion    ? "30 turning"
                                           : "1 moving") +
                   (state.range(1) ? ", partial" : ", full"));
    runFrames(state, *device, motion);
    state.counters["redrawn_px"] = double(sdl->lastRedrawnPixels());
}
// CPU is the whole process's: a GL driver such as llvmpipe rasterises on threads of its own.
BENCHMARK(BM_FrameSoftware)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({3, 0})
    ->Args({3, 1})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void BM_FrameAccelerated(benchmark::State& state)
{
    auto device = platform::createAcceleratedOffscreenDevice(480, 800);
    if (!device) {
        state.SkipWithError("no accelerated renderer");
        return;
    }
    state.SetLabel(device->name() + (state.range(0) ? ", 30 turning" : ", 1 moving"));
    runFrames(state, *device, int(state.range(0)));
}
BENCHMARK(BM_FrameAccelerated)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// Building the DrawList alone (no device): the engine's share of a frame; 3 adds the snow.
void BM_BuildDrawListOnly(benchmark::State& state)
{
    engine::Director director(engine::Size(480, 800), 1.0f);
    engine::Resources res(FIZZ_BENCH_RESOURCE_DIR);
    auto built = benchscene::build(res, int(state.range(0)));
    director.runWithScene(built.scene);
    if (built.snow)
        for (int i = 0; i < 300; ++i) director.stepFrame();
    engine::DrawList list;
    for (auto _ : state) {
        list.clear();
        director.drawScene(list);
        benchmark::DoNotOptimize(list.signature());
    }
}
BENCHMARK(BM_BuildDrawListOnly)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

// A score label's text ("30" at 24 points, at the argument's pixels per point) ringed by
// its rim of 2 points: the work a label does on top of rasterising each time it shows.
void BM_OutlineScoreLabel(benchmark::State& state)
{
    auto device = platform::createOffscreenGraphicsDevice(480, 800);
    const int ratio = int(state.range(0));
    engine::TextRequest req;
    req.fontPath = std::string(FIZZ_BENCH_RESOURCE_DIR) + "/fonts/bauhaus 93.ttf";
    req.pixelSize = 24 * ratio;
    req.text = "30";
    std::string error;
    const engine::Image text = device->rasterizeText(req, error);
    if (text.empty()) {
        state.SkipWithError(("no text: " + error).c_str());
        return;
    }
    for (auto _ : state) {
        engine::Image out = engine::outlinedText(text, 2 * ratio, 34, 22, 72);
        benchmark::DoNotOptimize(out.pixels.data());
    }
    state.SetLabel(std::to_string(text.width) + " x " + std::to_string(text.height) + " px");
}
BENCHMARK(BM_OutlineScoreLabel)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

// One 105 x 72 frame turned 2 degrees, painted by the turned-quad painter into a 480 x 800
// target: soft edges and a see-through middle as on a dialog's panel, so most pixels blend;
// the argument 0 keeps the painter to its SSE2 loops.
void BM_AffineQuadTurned(benchmark::State& state)
{
    using platform::AffineQuadPainter;
    const int tw = 105, th = 72;
    std::vector<std::uint32_t> tex(std::size_t(tw * th));
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            const int edge = std::min({x, y, tw - 1 - x, th - 1 - y});
            const std::uint32_t a = edge < 2   ? 0u
                                    : edge < 6 ? std::uint32_t(edge * 40)
                                               : 200u + std::uint32_t((x + y) % 56);
            tex[std::size_t(y * tw + x)] =
                a << 24 | std::uint32_t(x * 2) << 16 | std::uint32_t(y * 3) << 8 | 0x40u;
        }
    std::vector<std::uint32_t> target(std::size_t(480 * 800), 0xFF203040u);
    const float ang = 2.0f * 3.14159265f / 180.0f, cs = std::cos(ang), sn = std::sin(ang);
    const float hw = tw / 2.0f, hh = th / 2.0f, cx = 240.3f, cy = 400.6f;
    const float xs[4] = {-hw, hw, hw, -hw}, ys[4] = {hh, hh, -hh, -hh};
    const float us[4] = {0, float(tw), float(tw), 0}, vs[4] = {float(th), float(th), 0, 0};
    AffineQuadPainter::Corner c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = {cx + xs[i] * cs - ys[i] * sn, cy + xs[i] * sn + ys[i] * cs, us[i], vs[i]};
    const AffineQuadPainter::Texels src{tex.data(), tw, tw, th};
    AffineQuadPainter::setWideLoops(state.range(0) != 0);
    state.SetLabel(state.range(0) ? "AVX2 where there" : "SSE2");
    for (auto _ : state) {
        AffineQuadPainter::paint({target.data(), 480, 480, 800}, {0, 0, 480, 800}, src, c, 0xFFFFFFFFu,
                                 AffineQuadPainter::Blend::Normal);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(tw * th));
    AffineQuadPainter::setWideLoops(true);
}
BENCHMARK(BM_AffineQuadTurned)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A turning light as a success dialog paints it every frame: 400 x 400 texels, sixteen
// rays on a glow that fades outwards and clear gaps between them (as the game's picture),
// scaled 1.2 and turned by the first argument's degrees into a 480 x 800 screen, with its
// rows' first and last texels that are not clear (as the screen gives them). The second
// argument 0 paints it again and again (its texels in the cache); 1 walks 8 MB between
// paints, so the texels and the screen come from beyond the core's own caches; 2 walks
// 64 MB and reads the screen again, so the texels come from memory and the screen does
// not, as in a frame after the 16 ms other programs run on the core.
void BM_AffineQuadLight(benchmark::State& state)
{
    using platform::AffineQuadPainter;
    const int tw = 400, th = 400;
    std::vector<std::uint32_t> tex(std::size_t(tw * th), 0);
    const double pi = 3.14159265358979, c = tw / 2.0;
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            const double dx = x + 0.5 - c, dy = y + 0.5 - c, r = std::hypot(dx, dy);
            double turn = std::atan2(dy, dx);
            if (turn < 0) turn += 2 * pi;
            const double within = std::fmod(turn, 2 * pi / 16);
            if (r >= c || within > pi / 16 * 0.9) continue;
            const double fade = std::clamp((r / c - 0.05) / 0.95, 0.0, 1.0);
            const std::uint32_t a = std::uint32_t(std::lround(0.85 * (1 - fade) * 255));
            tex[std::size_t(y * tw + x)] = a << 24 | 0xFFF7BFu;
        }
    std::vector<std::int32_t> first(std::size_t(th), tw), last(std::size_t(th), -1);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x)
            if (tex[std::size_t(y * tw + x)] >> 24) {
                first[std::size_t(y)] = std::min(first[std::size_t(y)], x);
                last[std::size_t(y)] = x;
            }
    const AffineQuadPainter::Texels src{tex.data(), tw, tw, th, first.data(), last.data()};
    std::vector<std::uint32_t> target(std::size_t(480 * 800), 0xFF203040u);
    const float ang = float(state.range(0)) * 3.14159265f / 180.0f, cs = std::cos(ang), sn = std::sin(ang);
    const float hw = tw * 0.6f, hh = th * 0.6f, cx = 240.0f, cy = 330.0f;
    const float xs[4] = {-hw, hw, hw, -hw}, ys[4] = {hh, hh, -hh, -hh};
    const float us[4] = {0, float(tw), float(tw), 0}, vs[4] = {float(th), float(th), 0, 0};
    AffineQuadPainter::Corner corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = {cx + xs[i] * cs - ys[i] * sn, cy + xs[i] * sn + ys[i] * cs, us[i], vs[i]};
    const int cold = int(state.range(1));
    std::vector<std::uint32_t> walk(cold ? std::size_t(2) << (cold == 1 ? 20 : 23) : 0);
    std::uint32_t sum = 0;
    for (auto _ : state) {
        if (!walk.empty()) {
            state.PauseTiming();
            for (std::size_t i = 0; i < walk.size(); i += 16) sum += walk[i] += 1;
            if (cold == 2) // (the screen's rows were just drawn: only the texels are cold)
                for (std::size_t i = 0; i < target.size(); i += 16) sum += target[i];
            benchmark::DoNotOptimize(sum);
            state.ResumeTiming();
        }
        AffineQuadPainter::paint({target.data(), 480, 480, 800}, {0, 0, 480, 800}, src, corners, 0xFFFFFFFFu,
                                 AffineQuadPainter::Blend::Normal);
        benchmark::ClobberMemory();
    }
    state.SetLabel(cold == 0 ? "warm" : cold == 1 ? "from the shared cache" : "texels from memory");
}
BENCHMARK(BM_AffineQuadLight)->ArgsProduct({{10, 45, 80}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);

// Twelve 64 x 56 frames, each in a packed copy of its own, turned by a few degrees each
// way and painted about a 480 x 800 screen, as the launcher cat's parts sway in level play
// (about 40 k pixels). The argument 0 paints them again and again; 1 walks 64 MB and
// reads the screen again between paints, so their texels come from memory.
void BM_AffineQuadParts(benchmark::State& state)
{
    using platform::AffineQuadPainter;
    const int tw = 64, th = 56, parts = 12;
    std::vector<std::vector<std::uint32_t>> tex(parts, std::vector<std::uint32_t>(std::size_t(tw * th)));
    for (int p = 0; p < parts; ++p)
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x) {
                const double d = std::hypot((x - tw / 2.0) / (tw / 2.0), (y - th / 2.0) / (th / 2.0));
                const std::uint32_t a = d > 1 ? 0u : d > 0.85 ? std::uint32_t((1 - d) / 0.15 * 255) : 255u;
                tex[std::size_t(p)][std::size_t(y * tw + x)] =
                    a << 24 | std::uint32_t(x * 4) << 16 | std::uint32_t(y * 4) << 8 | std::uint32_t(p * 20);
            }
    std::vector<std::uint32_t> target(std::size_t(480 * 800), 0xFF203040u);
    std::vector<AffineQuadPainter::Corner> corners(std::size_t(parts * 4));
    for (int p = 0; p < parts; ++p) {
        const float ang = float((p % 2 ? 1 : -1) * (2 + p)) * 3.14159265f / 180.0f, cs = std::cos(ang),
                    sn = std::sin(ang);
        const float hw = tw / 2.0f, hh = th / 2.0f, cx = 200.3f + float(p % 3) * 40,
                    cy = 560.6f + float(p / 3) * 35;
        const float xs[4] = {-hw, hw, hw, -hw}, ys[4] = {hh, hh, -hh, -hh};
        const float us[4] = {0, float(tw), float(tw), 0}, vs[4] = {float(th), float(th), 0, 0};
        for (int i = 0; i < 4; ++i)
            corners[std::size_t(p * 4 + i)] = {cx + xs[i] * cs - ys[i] * sn, cy + xs[i] * sn + ys[i] * cs,
                                               us[i], vs[i]};
    }
    std::vector<std::uint32_t> walk(state.range(0) ? std::size_t(16) << 20 : 0);
    std::uint32_t sum = 0;
    for (auto _ : state) {
        if (!walk.empty()) {
            state.PauseTiming();
            for (std::size_t i = 0; i < walk.size(); i += 16) sum += walk[i] += 1;
            for (std::size_t i = 0; i < target.size(); i += 16) sum += target[i];
            benchmark::DoNotOptimize(sum);
            state.ResumeTiming();
        }
        for (int p = 0; p < parts; ++p)
            AffineQuadPainter::paint({target.data(), 480, 480, 800}, {0, 0, 480, 800},
                                     {tex[std::size_t(p)].data(), tw, tw, th}, &corners[std::size_t(p * 4)],
                                     0xFFFFFFFFu, AffineQuadPainter::Blend::Normal);
        benchmark::ClobberMemory();
    }
    state.SetLabel(state.range(0) ? "texels from memory" : "warm");
}
BENCHMARK(BM_AffineQuadParts)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
