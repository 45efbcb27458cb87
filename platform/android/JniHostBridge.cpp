/*
 * Turns a target, a method name and an optional string into a static void JNI call. Both call
 * overloads end in invoke, which needs the thread's JNIEnv, the class and the method ID in that
 * order and gives up at the first it cannot get. Class references are cached in app_ and helper_,
 * while method IDs are looked up on every call.
 */
#include "platform/android/JniHostBridge.h"

#include "engine/base/Log.h"

namespace {

// True (and the exception cleared) when the last JNI call left one pending.
bool clearException(JNIEnv* env)
{
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

} // namespace

JniHostBridge::JniHostBridge(JavaVM* vm)
    : vm_(vm)
{}

JniHostBridge::~JniHostBridge()
{
    JNIEnv* e = env();
    if (e == nullptr) return;
    for (HostClass* c : {&app_, &helper_}) {
        if (c->ref != nullptr) e->DeleteGlobalRef(c->ref);
        c->ref = nullptr;
    }
}

JNIEnv* JniHostBridge::env()
{
    if (vm_ == nullptr) return nullptr;
    void* env = nullptr;
    // A JNIEnv belongs to one thread, so it is fetched anew here and not stored beside vm_.
    const jint status = vm_->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_EDETACHED) {
        // The game thread stays attached for the rest of its life.
        if (vm_->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
    } else if (status != JNI_OK) {
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

JniHostBridge::HostClass& JniHostBridge::hostClass(Target target)
{
    return target == Target::App ? app_ : helper_;
}

const std::string& JniHostBridge::className(Target target) const
{
    return target == Target::App ? app_.name : helper_.name;
}

void JniHostBridge::setClassName(Target target, std::string className)
{
    HostClass& c = hostClass(target);
    // Dropping the cached reference makes findClass look up the new name; otherwise calls would
    // still reach the old class.
    if (c.ref != nullptr) {
        if (JNIEnv* e = env()) e->DeleteGlobalRef(c.ref);
        c.ref = nullptr;
    }
    c.name = std::move(className);
}

void JniHostBridge::resolveClasses(JNIEnv* env)
{
    findClass(env, app_);
    findClass(env, helper_);
}

jclass JniHostBridge::findClass(JNIEnv* env, HostClass& c)
{
    if (c.ref != nullptr) return c.ref;
    jclass local = env->FindClass(c.name.c_str());
    if (local == nullptr) {
        clearException(env);
        return nullptr;
    }
    // A local reference dies with its native frame, so only a global one can be kept between
    // calls.
    c.ref = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return c.ref;
}

void JniHostBridge::call(Target target, const std::string& method) { invoke(target, method, "()V", nullptr); }

void JniHostBridge::call(Target target, const std::string& method, const std::string& text)
{
    invoke(target, method, "(Ljava/lang/String;)V", &text);
}

// The signature and text must agree: "()V" with null, the String form with a pointer.
void JniHostBridge::invoke(Target target, const std::string& method, const char* signature,
                           const std::string* text)
{
    JNIEnv* e = env();
    if (e == nullptr) return;
    HostClass& c = hostClass(target);
    jclass cls = findClass(e, c);
    if (cls == nullptr) {
        engine::log("host: class %s not found, %s skipped", c.name.c_str(), method.c_str());
        return;
    }
    jmethodID id = e->GetStaticMethodID(cls, method.c_str(), signature);
    if (id == nullptr) {
        clearException(e);
        engine::log("host: %s.%s%s not found, skipped", c.name.c_str(), method.c_str(), signature);
        return;
    }
    if (text == nullptr) {
        e->CallStaticVoidMethod(cls, id);
    } else {
        // The text is read as modified UTF-8 up to its first zero byte.
        jstring arg = e->NewStringUTF(text->c_str());
        if (arg == nullptr) {
            clearException(e);
            return;
        }
        e->CallStaticVoidMethod(cls, id, arg);
        // On an attached native thread no return to Java frees local references, so they would
        // pile up.
        e->DeleteLocalRef(arg);
    }
    // DeleteLocalRef is allowed while an exception is pending, so the check can follow it.
    if (clearException(e)) {
        engine::log("host: %s.%s threw, ignored", c.name.c_str(), method.c_str());
    }
}
