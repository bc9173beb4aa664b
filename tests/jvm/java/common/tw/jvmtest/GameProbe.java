package tw.jvmtest;

/** The game's side of the bridge, reached through the probe library's own entry points. */
final class GameProbe {
    static native void submitScore(String id, long score);

    static native void unlockAchievement(String id);

    static native void showLeaderboards();

    static native void showAchievements();

    static native void buy(String productId);

    /** Every bridge call `times` times within one native frame (a leaked local shows here). */
    static native void repeatCalls(int times);

    /** What the game's main thread takes from the purchase hand-over: {data, signature} or null. */
    static native String[] takePurchase();

    static native int nationCode();

    private GameProbe() {}
}
