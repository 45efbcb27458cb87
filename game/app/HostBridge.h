#pragma once
// The narrow interface to the app's host (the Java part on Android, the desktop shell
// elsewhere): fire-and-forget calls of static void methods by name. Nothing is returned or
// awaited; a host that lacks a method skips it. AdsManager decides which method each game
// operation calls; a host only has to carry the call out.

#include <string>

namespace game {

class HostBridge {
public:
    // The two classes a call can go to: the host helper class (advertisements, links,
    // notifications, rating) and the app's main class (the rewarded videos).
    enum class Target { Helper, App };

    virtual ~HostBridge() = default;

    // Calls the static method `method` with no arguments ("()V").
    virtual void call(Target target, const std::string& method) = 0;
    // Calls the static method `method` with one text argument ("(Ljava/lang/String;)V").
    virtual void call(Target target, const std::string& method, const std::string& text) = 0;
};

// The host used when none is installed: every call is skipped.
class NullHostBridge final : public HostBridge {
public:
    void call(Target, const std::string&) override {}
    void call(Target, const std::string&, const std::string&) override {}
};

} // namespace game
