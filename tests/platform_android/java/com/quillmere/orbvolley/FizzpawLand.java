package com.quillmere.orbvolley;

import java.util.ArrayList;
import java.util.List;

// Stands in for the app's main class: loads the native library, records the video requests
// the game makes, and declares the two entry points the app calls when a video pays.
public final class FizzpawLand {
    static final List<String> calls = new ArrayList<>();

    static {
        System.loadLibrary(System.getProperty("fizzpaw.jni.library", "fizzpaw_jni"));
    }

    private FizzpawLand() {}

    static void load() {}

    public static void showUnityAd() { calls.add("showUnityAd"); }
    public static void showUnityAdGameOver() { calls.add("showUnityAdGameOver"); }

    public static native void rewardCoins(int coins);
    public static native void rewardCoinsGameOver(int coins);
}
