package com.quillmere.orbvolley;

import java.util.ArrayList;
import java.util.List;

// Stands in for the app's host helper class: every method records that it was reached.
public final class HostHelper {
    static final List<String> calls = new ArrayList<>();

    private HostHelper() {}

    public static void hideAddMobView() { calls.add("hideAddMobView"); }
    public static void showAddMobView() { calls.add("showAddMobView"); }
    public static void showFullAddMobView() { calls.add("showFullAddMobView"); }
    public static void showAddMobRectangleView() { calls.add("showAddMobRectangleView"); }
    public static void hideAddMobRectangleView() { calls.add("hideAddMobRectangleView"); }
    public static void showGiftiz() { calls.add("showGiftiz"); }
    public static void hideGiftiz() { calls.add("hideGiftiz"); }
    public static void showPlusOneButton() { calls.add("showPlusOneButton"); }
    public static void hidePlusOneButton() { calls.add("hidePlusOneButton"); }
    public static void missionComplete() { calls.add("missionComplete"); }
    public static void showLocalNotification() { calls.add("showLocalNotification"); }
    public static void cancelLocalNotification() { calls.add("cancelLocalNotification"); }
    public static void OpenURL(String url) { calls.add("OpenURL " + url); }
    public static void onRate() { calls.add("onRate"); }

    // Not "()V": a "()V" call must skip it.
    public static void takesAnInt(int value) { calls.add("takesAnInt"); }
    // Not static: a static call must skip it.
    public void instanceMethod() { calls.add("instanceMethod"); }
    // Reached, but throws: the exception must not outlive the call.
    public static void throwsAtOnce() {
        calls.add("throwsAtOnce");
        throw new IllegalStateException("host method failed");
    }
}
