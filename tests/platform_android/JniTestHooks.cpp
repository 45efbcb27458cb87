// Test-only natives of com.quillmere.orbvolley.JniHostTest, linked into fizzpaw_jni_test with
// the same objects as libfizzpaw_jni.so: they give the library a settings store in a
// temporary file and a notification centre, and drive every AdsManager call from Java.

#include <jni.h>

#include <map>
#include <memory>
#include <string>

#include "engine/store/NotificationCenter.h"
#include "engine/store/SettingsStore.h"
#include "game/app/AdsManager.h"
#include "game/app/CoinReward.h"
#include "game/app/GameContext.h"
#include "game/app/SettingsKeys.h"
#include "platform/android/JniHostBridge.h"

using namespace game;

namespace {

// Sets up the state that the ad calls run against and records what comes back from them. init has
// to run first: it creates the store and the centre, lends both to the shared game context and
// registers counting observers. The driving natives then go through AdsManager, and a posted
// notification updates gPosted, which the reading natives look up by name. shutdown undoes the
// setup, so the next init starts on fresh objects.
struct Posted {
    int count = 0;
    int coinSeen = 0; // "coin" as the observer re-read it, as the map and level play do
};

// These two own the objects, while gameContext() holds raw pointers to them. setCoin and coin
// dereference gStore directly, so they need init to have run and shutdown not yet.
std::unique_ptr<engine::SettingsStore> gStore;
std::unique_ptr<engine::NotificationCenter> gCenter;
std::map<std::string, Posted> gPosted;
// Its value is unused; the address is the key under which init registers the observers and
// shutdown removes them.
const int gObserver = 0;

// Copies the characters out so that the JNI buffer is released before returning. GetStringUTFChars
// returns null on failure, which gives an empty string here.
std::string text(JNIEnv* env, jstring s)
{
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out = chars != nullptr ? chars : "";
    if (chars != nullptr) env->ReleaseStringUTFChars(s, chars);
    return out;
}

HostBridge::Target target(jboolean app) { return app ? HostBridge::Target::App : HostBridge::Target::Helper; }

} // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_quillmere_orbvolley_JniHostTest_init(JNIEnv* env, jclass,
                                                                     jstring settingsFile)
{
    gStore = engine::SettingsStore::open(text(env, settingsFile));
    gCenter = std::make_unique<engine::NotificationCenter>();
    // Counts start again from zero with each init.
    gPosted.clear();
    for (const char* name : {kNotifyObserve, kNotifyObserveCoins}) {
        // The lambda copies the name pointer, because the loop variable is gone by the time a
        // notification arrives.
        gCenter->addObserver(&gObserver, name, [name](void*) {
            Posted& p = gPosted[name];
            ++p.count;
            // Read at the moment of posting: if 5 is stored before the post and 8 after it,
            // coinSeen stays 5.
            p.coinSeen = gStore->getIntegerForKey(keys::coin.name, keys::coin.def);
        });
    }
    gameContext().settings = gStore.get();
    gameContext().notifications = gCenter.get();
}

JNIEXPORT void JNICALL Java_com_quillmere_orbvolley_JniHostTest_shutdown(JNIEnv*, jclass)
{
    // The context is cleared before the owners are reset, so it never holds pointers to destroyed
    // objects.
    gameContext() = GameContext{};
    if (gCenter) gCenter->removeAllObservers(&gObserver);
    gCenter.reset();
    gStore.reset();
}

JNIEXPORT void JNICALL Java_com_quillmere_orbvolley_JniHostTest_driveAll(JNIEnv* env, jclass, jstring url)
{
    AdsManager::hideAddMob();
    AdsManager::showAddMob();
    AdsManager::showFullAddMob();
    AdsManager::showAddMobRectangle();
    AdsManager::hideAddMobRectangle();
    AdsManager::showGiftiz();
    AdsManager::hideGiftiz();
    AdsManager::showGPlusButton();
    AdsManager::hideGPlusButton();
    AdsManager::missionComplete();
    AdsManager::showLocalNotification();
    AdsManager::cancelLocalNotification();
    AdsManager::OpenURL(text(env, url));
    AdsManager::onRate();
    AdsManager::showUnityAdGameOver();
    AdsManager::showUnityAd();
}

JNIEXPORT void JNICALL Java_com_quillmere_orbvolley_JniHostTest_call(JNIEnv* env, jclass, jboolean app,
                                                                     jstring method)
{
    AdsManager::host().call(target(app), text(env, method));
}

JNIEXPORT void JNICALL Java_com_quillmere_orbvolley_JniHostTest_callWithText(JNIEnv* env, jclass,
                                                                             jboolean app, jstring method,
                                                                             jstring arg)
{
    AdsManager::host().call(target(app), text(env, method), text(env, arg));
}

JNIEXPORT void JNICALL Java_com_quillmere_orbvolley_JniHostTest_setClassName(JNIEnv* env, jclass,
                                                                             jboolean app, jstring name)
{
    if (JniHostBridge* bridge = jniHostBridge()) bridge->setClassName(target(app), text(env, name));
}

JNIEXPORT jboolean JNICALL Java_com_quillmere_orbvolley_JniHostTest_bridgeInstalled(JNIEnv*, jclass)
{
    // Existing is not enough: the bridge must also be the very object AdsManager sends its calls
    // to, hence the comparison of addresses.
    return jniHostBridge() != nullptr && &AdsManager::host() == jniHostBridge();
}

JNIEXPORT void JNICALL Java_com_quillmere_orbvolley_JniHostTest_setCoin(JNIEnv*, jclass, jint coins)
{
    gStore->setIntegerForKey(keys::coin.name, coins);
}

JNIEXPORT jint JNICALL Java_com_quillmere_orbvolley_JniHostTest_coin(JNIEnv*, jclass)
{
    return gStore->getIntegerForKey(keys::coin.name, keys::coin.def);
}

JNIEXPORT jint JNICALL Java_com_quillmere_orbvolley_JniHostTest_postedCount(JNIEnv* env, jclass, jstring name)
{
    // operator[] adds a zeroed entry for a name that was never posted, so the answer is then 0.
    return gPosted[text(env, name)].count;
}

JNIEXPORT jint JNICALL Java_com_quillmere_orbvolley_JniHostTest_coinSeenBy(JNIEnv* env, jclass, jstring name)
{
    return gPosted[text(env, name)].coinSeen;
}

} // extern "C"
