#pragma once
// The host on Android: AdsManager's calls become static void calls on the app's Java classes
// through JNI. Fire-and-forget: a class or method that cannot be found is skipped (its Java
// exception cleared), and an exception thrown by the Java method is cleared too, so the game
// never runs on with a pending exception.

#include <jni.h>

#include <string>

#include "game/app/HostBridge.h"

class JniHostBridge final : public game::HostBridge {
public:
    static constexpr const char* kAppClass = "com/quillmere/orbvolley/FizzpawLand";
    static constexpr const char* kHelperClass = "com/quillmere/orbvolley/HostHelper";

    explicit JniHostBridge(JavaVM* vm);
    ~JniHostBridge() override;

    JniHostBridge(const JniHostBridge&) = delete;
    JniHostBridge& operator=(const JniHostBridge&) = delete;

    void call(Target target, const std::string& method) override;
    void call(Target target, const std::string& method, const std::string& text) override;

    // Looks the classes up now, while the caller's class loader can see the app's classes
    // (a thread the engine attached later would only see the system's). Missing ones are
    // looked up again on the next call.
    void resolveClasses(JNIEnv* env);

    // The JNI class name ("a/b/C") that calls to `target` go to.
    void setClassName(Target target, std::string className);
    const std::string& className(Target target) const;

private:
    struct HostClass {
        std::string name;
        jclass ref = nullptr; // global reference once found
    };

    JNIEnv* env();
    HostClass& hostClass(Target target);
    jclass findClass(JNIEnv* env, HostClass& hostClass);
    void invoke(Target target, const std::string& method, const char* signature, const std::string* text);

    JavaVM* vm_;
    HostClass app_{kAppClass};
    HostClass helper_{kHelperClass};
};

// The library's bridge, installed into AdsManager when the JVM loads the library; null before.
JniHostBridge* jniHostBridge();
