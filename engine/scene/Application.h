// The program's delegate: the platform calls it at launch and on background/foreground.
#pragma once

namespace engine {

struct Services;

class Application {
public:
    virtual ~Application() = default;
    // Build and run the first scene. Return false to quit.
    virtual bool applicationDidFinishLaunching(Services& services) = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
};

} // namespace engine
