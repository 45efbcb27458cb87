/*
 * Sets up a headless platform with a fixed clock, a seeded generator and a temporary data folder,
 * and turns test gestures into director calls. The constructor gives the platform's services plain
 * pointers to the notification centre and the settings store, which the harness itself goes on
 * owning. Touches reach the director at once, and time moves only where a helper runs frames. Node
 * look-ups start from whatever scene is running at that moment.
 */
#include "tests/support/Harness.h"
#include "engine/render/FrameRenderer.h"
#include "tests/support/HarnessGraphics.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/store/NotificationCenter.h"
#include "engine/store/SettingsStore.h"

namespace fizztest {

struct Harness::Store {
    std::filesystem::path file;
    std::unique_ptr<engine::SettingsStore> settings;
    engine::NotificationCenter notifications;
};

namespace {
std::filesystem::path makeTempDir()
{
    // mkdtemp rewrites the X's in place, so this buffer is first the template and then the
    // folder's real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "fizzpaw-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}
} // namespace

Harness::Harness(float width, float height, float pixelRatio)
    : Harness(HarnessOptions{.window = {width, height}, .pixelRatio = pixelRatio})
{}

Harness::Harness(HarnessOptions options)
    : options_(options)
    , dataDir_(makeTempDir())
    , store_(std::make_unique<Store>())
    , platform_(std::make_unique<engine::HeadlessPlatform>(options.window, options.pixelRatio))
    , random_(options.seed)
{
    clock().set(options_.epochSeconds, options_.dayOfMonth);
    services().notifications = &store_->notifications;
    if (options_.settings) {
        store_->file = dataDir_ / "settings.sqlite";
        store_->settings = engine::SettingsStore::open(store_->file);
        services().settings = store_->settings.get();
    }
}

Harness::~Harness()
{
    // The renderer was built on the platform's director, so it goes first; scenes leaving with the
    // platform may still use the store, so that goes after. The folder is removed last, once the
    // settings file is closed.
    renderer_.reset();
    platform_.reset();
    store_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

engine::SettingsStore* Harness::settings() const { return store_->settings.get(); }

void Harness::reopenSettings()
{
    if (!store_->settings) return;
    // Closed before the open below, so two stores never hold the file at once. The new store is
    // another object, so the services' pointer has to be set again.
    store_->settings.reset();
    store_->settings = engine::SettingsStore::open(store_->file);
    services().settings = store_->settings.get();
}

engine::NotificationCenter* Harness::notifications() const { return &store_->notifications; }

engine::Scene* Harness::scene() const { return platform_->director().runningScene(); }

void Harness::touchDown(float x, float y, int id) { director().touchDown({x, y}, id); }
void Harness::touchMove(float x, float y, int id) { director().touchMove({x, y}, id); }
void Harness::touchUp(float x, float y, int id) { director().touchUp({x, y}, id); }
void Harness::touchCancel(float x, float y, int id) { director().touchCancel({x, y}, id); }

void Harness::tap(float x, float y)
{
    touchDown(x, y);
    touchUp(x, y);
    runFrames(1);
}

void Harness::drag(engine::Vec2 from, engine::Vec2 to, int steps)
{
    touchDown(from.x, from.y);
    for (int i = 1; i <= steps; ++i) {
        // With 5 steps the fractions run 0.2, 0.4 and so on to 1.0, so the last move already lies
        // on `to`.
        engine::Vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
        touchMove(p.x, p.y);
        runFrames(1);
    }
    touchUp(to.x, to.y);
    runFrames(1);
}

engine::Node* Harness::find(int tag) const
{
    engine::Scene* s = scene();
    return s ? s->findDescendantByTag(tag) : nullptr;
}

engine::Node* Harness::find(std::initializer_list<int> path) const
{
    engine::Node* n = scene();
    for (int tag : path) {
        // Covers both a missing scene and a tag not found in the previous round. An empty path
        // gives the scene itself.
        if (!n) return nullptr;
        n = n->getChildByTag(tag);
    }
    return n;
}

engine::Vec2 Harness::centreOf(const engine::Node& node)
{
    engine::Size s = node.contentSize();
    return node.convertToWorldSpace({s.width / 2, s.height / 2});
}

} // namespace fizztest
