package com.quillmere.orbvolley;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;

// Drives libfizzpaw_jni's host bridge and entry points from a real JVM. Exits non-zero on the
// first failed check set (every check is reported).
public final class JniHostTest {
    private static int failures = 0;

    static native void init(String settingsFile);
    static native void shutdown();
    static native void driveAll(String url);
    static native void call(boolean app, String method);
    static native void callWithText(boolean app, String method, String text);
    static native void setClassName(boolean app, String name);
    static native boolean bridgeInstalled();
    static native void setCoin(int coins);
    static native int coin();
    static native int postedCount(String name);
    static native int coinSeenBy(String name);

    private static void check(boolean ok, String what) {
        if (!ok) {
            failures++;
            System.err.println("FAILED: " + what);
        } else {
            System.out.println("ok: " + what);
        }
    }

    private static void checkEquals(Object expected, Object actual, String what) {
        check(expected.equals(actual), what + " (expected " + expected + ", got " + actual + ")");
    }

    private static void reset() {
        HostHelper.calls.clear();
        FizzpawLand.calls.clear();
    }

    public static void main(String[] args) throws Exception {
        FizzpawLand.load();
        Path dir = Files.createTempDirectory("fizzpaw-jni");
        try {
            run(dir.resolve("settings.sqlite").toString());
        } finally {
            shutdown();
            try (var files = Files.walk(dir)) {
                files.sorted(java.util.Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
            }
        }
        if (failures > 0) {
            System.err.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("all checks passed");
    }

    private static void run(String settingsFile) {
        check(bridgeInstalled(), "loading the library installs the JNI host into AdsManager");
        init(settingsFile);

        // Every AdsManager operation reaches its Java method, with its signature, in order.
        reset();
        driveAll("https://quillmere.example/fizzpaw");
        checkEquals(List.of("hideAddMobView", "showAddMobView", "showFullAddMobView",
                            "showAddMobRectangleView", "hideAddMobRectangleView", "showGiftiz",
                            "hideGiftiz", "showPlusOneButton", "hidePlusOneButton",
                            "missionComplete", "showLocalNotification",
                            "cancelLocalNotification", "OpenURL https://quillmere.example/fizzpaw",
                            "onRate"),
                    HostHelper.calls, "helper methods reached");
        checkEquals(List.of("showUnityAdGameOver", "showUnityAd"), FizzpawLand.calls,
                    "video methods reached on the app class");

        // Methods that do not exist as static "()V" / "(Ljava/lang/String;)V" are skipped, and
        // no exception is left pending (returning into Java would throw it here).
        reset();
        try {
            call(false, "noSuchMethod");
            call(false, "takesAnInt");
            call(false, "instanceMethod");
            callWithText(false, "hideAddMobView", "not a text method");
            call(false, "OpenURL");
            call(true, "rewardCoinsNotAMethod");
            call(false, "throwsAtOnce");
            call(false, "onRate");
            check(true, "missing methods and a throwing method leave no pending exception");
        } catch (Throwable t) {
            check(false, "a skipped call left an exception pending: " + t);
        }
        checkEquals(List.of("throwsAtOnce", "onRate"), HostHelper.calls,
                    "only existing static methods with the right signature ran");

        // A missing helper class skips the helper calls and still reaches the app class.
        reset();
        setClassName(false, "com/quillmere/orbvolley/NoSuchHelper");
        try {
            driveAll("https://quillmere.example/");
            check(true, "a missing class leaves no pending exception");
        } catch (Throwable t) {
            check(false, "a missing class left an exception pending: " + t);
        }
        setClassName(false, "com/quillmere/orbvolley/HostHelper");
        check(HostHelper.calls.isEmpty(), "no helper method ran while its class was missing");
        checkEquals(List.of("showUnityAdGameOver", "showUnityAd"), FizzpawLand.calls,
                    "app class still reached while the helper class was missing");
        reset();
        call(false, "onRate");
        checkEquals(List.of("onRate"), HostHelper.calls, "helper found again after restoring it");

        // The entry points: "coin" (default 200) capped at 999999, then the coins added.
        checkEquals(200, coin(), "fresh store reads 200 coins");
        FizzpawLand.rewardCoins(50);
        checkEquals(250, coin(), "rewardCoins(50) on a fresh store");
        checkEquals(1, postedCount("NOTIFIACTION_OBSERVE"), "rewardCoins posts NOTIFIACTION_OBSERVE");
        checkEquals(250, coinSeenBy("NOTIFIACTION_OBSERVE"), "the map's observer sees the new coins");
        checkEquals(0, postedCount("NOTIFIACTION_OBSERVE_COINS"), "rewardCoins posts only its own");

        setCoin(1500000);
        FizzpawLand.rewardCoinsGameOver(50);
        checkEquals(1000049, coin(), "rewardCoinsGameOver(50) with 1500000 stored: cap, then add");
        checkEquals(1, postedCount("NOTIFIACTION_OBSERVE_COINS"),
                    "rewardCoinsGameOver posts NOTIFIACTION_OBSERVE_COINS");
        checkEquals(1000049, coinSeenBy("NOTIFIACTION_OBSERVE_COINS"),
                    "level play's observer sees the new coins");
        checkEquals(1, postedCount("NOTIFIACTION_OBSERVE"), "rewardCoinsGameOver posts only its own");

        setCoin(999999);
        FizzpawLand.rewardCoins(50);
        checkEquals(1000049, coin(), "rewardCoins(50) with 999999 stored goes past the cap");
        setCoin(10);
        FizzpawLand.rewardCoins(Integer.MAX_VALUE);
        checkEquals(Integer.MAX_VALUE, coin(), "a huge reward saturates instead of wrapping");
    }
}
