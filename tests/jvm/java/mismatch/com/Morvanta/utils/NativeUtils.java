package com.Morvanta.utils;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * An older app build: the score takes an int, the achievement call throws, and the screens are
 * missing. The game must skip what it cannot find and leave no Java exception pending.
 */
public final class NativeUtils {
    public static final List<String> calls = Collections.synchronizedList(new ArrayList<>());

    public static void submitScore(String id, int score) {
        calls.add("submitScore(int) " + id + " " + score);
    }

    public static void unlockAchievement(String id) {
        calls.add("unlockAchievement " + id);
        throw new IllegalStateException("not signed in");
    }
}
