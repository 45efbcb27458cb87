// What the JVM sees of the library: the load hook that installs the JNI host, and the two
// entry points the app's Java part calls (on the game thread) when a rewarded video pays.

#include <jni.h>

#include <memory>

#include "engine/base/Log.h"
#include "game/app/AdsManager.h"
#include "game/app/CoinReward.h"
#include "game/app/GameContext.h"
#include "platform/android/JniHostBridge.h"

namespace {

using game::RewardEntry;

std::unique_ptr<JniHostBridge> gBridge;

void reward(RewardEntry entry, jint coins)
{
    game::GameContext& context = game::gameContext();
    if (context.settings == nullptr || context.notifications == nullptr) {
        // The app paid before the game was up; there is nowhere to keep the coins yet.
        engine::log("%s : coins : %d dropped, the game is not running",
                    entry == RewardEntry::Map ? "rewardCoins" : "rewardCoinsGameOver",
                    static_cast<int>(coins));
        return;
    }
    game::payRewardCoins(*context.settings, *context.notifications, entry, static_cast<int>(coins));
}

} // namespace

JniHostBridge* jniHostBridge() { return gBridge.get(); }

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    gBridge = std::make_unique<JniHostBridge>(vm);
    gBridge->resolveClasses(static_cast<JNIEnv*>(env));
    game::AdsManager::install(*gBridge);
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*)
{
    game::AdsManager::uninstall();
    gBridge.reset();
}

JNIEXPORT void JNICALL Java_com_quillmere_orbvolley_FizzpawLand_rewardCoins(JNIEnv*, jclass, jint coins)
{
    reward(RewardEntry::Map, coins);
}

JNIEXPORT void JNICALL Java_com_quillmere_orbvolley_FizzpawLand_rewardCoinsGameOver(JNIEnv*, jclass,
                                                                                    jint coins)
{
    reward(RewardEntry::GameOver, coins);
}

} // extern "C"
