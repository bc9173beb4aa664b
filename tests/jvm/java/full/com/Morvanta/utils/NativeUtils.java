package com.Morvanta.utils;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/** The app's game-services class as the game expects it: every call is written down. */
public final class NativeUtils {
    public static final List<String> calls = Collections.synchronizedList(new ArrayList<>());

    public static void submitScore(String id, long score) {
        calls.add("submitScore " + id + " " + score);
    }

    public static void unlockAchievement(String id) {
        calls.add("unlockAchievement " + id);
    }

    public static void showLeaderboards() {
        calls.add("showLeaderboards");
    }

    public static void showAchievements() {
        calls.add("showAchievements");
    }

    // Declared by the app, never called by the game.
    public static boolean isSignedIn() {
        calls.add("isSignedIn");
        return false;
    }

    public static void gameServicesSignIn() {
        calls.add("gameServicesSignIn");
    }

    public static void gameServicesSignOut() {
        calls.add("gameServicesSignOut");
    }

    public static void incrementAchievement(String id, int steps) {
        calls.add("incrementAchievement " + id + " " + steps);
    }

    public static void showLeaderboard(String id) {
        calls.add("showLeaderboard " + id);
    }
}
