package tw.jvmtest;

import com.Morvanta.utils.UtilActivity;
import com.google.example.games.basegameutils.BaseGameActivity;
import java.util.ArrayList;
import java.util.List;

/**
 * Loads the game's JNI glue into this JVM and drives it as the app would.
 * Arguments: the probe library's path, then the app build on the class path: "full" (every
 * method as the game expects), "mismatch" (wrong signatures, a throwing method, missing screens)
 * or "absent" (no game-services class at all).
 */
public final class BridgeTest {
    private static int passed;
    private static int failed;

    private static void check(boolean ok, String what) {
        if (ok) {
            passed++;
        } else {
            failed++;
            System.out.println("FAILED: " + what);
        }
    }

    /** The calls the app's class wrote down, or null when the class is not on the class path. */
    @SuppressWarnings("unchecked")
    private static List<String> utilsCalls() {
        try {
            Class<?> utils = Class.forName("com.Morvanta.utils.NativeUtils");
            return new ArrayList<>((List<String>) utils.getField("calls").get(null));
        } catch (ClassNotFoundException e) {
            return null;
        } catch (ReflectiveOperationException e) {
            throw new IllegalStateException(e);
        }
    }

    private static void callEverything(ShopActivity shop) {
        GameProbe.submitScore("LB_EVENT1", 1L << 40 | 5);
        GameProbe.unlockAchievement("ACH_EVENT2_1 골든컵");
        GameProbe.showLeaderboards();
        GameProbe.showAchievements();
        GameProbe.buy("coin_10");
    }

    private static void fullApp(ShopActivity shop) {
        callEverything(shop);
        List<String> calls = utilsCalls();
        check(calls != null && calls.equals(List.of(
                "submitScore LB_EVENT1 1099511627781",
                "unlockAchievement ACH_EVENT2_1 골든컵",
                "showLeaderboards",
                "showAchievements")),
                "each call reaches its static method with its arguments, in order: " + calls);
        check(shop.bought.equals(List.of("coin_10")),
                "Buy reaches the subclass's instance method: " + shop.bought);
    }

    private static void brokenApp(ShopActivity shop, boolean classPresent) {
        // A missing or mismatched method is skipped silently: returning here at all proves no
        // exception was left pending (the JVM would throw it on return from the native call).
        callEverything(shop);
        List<String> calls = utilsCalls();
        if (classPresent) {
            check(calls != null && calls.equals(List.of("unlockAchievement ACH_EVENT2_1 골든컵")),
                    "only the call whose signature matches is made: " + calls);
        } else {
            check(calls == null, "the game-services class is really absent");
        }
        check(shop.bought.equals(List.of("coin_10")), "Buy still reaches the activity");

        BaseGameActivity.setActivity(new Object());
        GameProbe.buy("coin_30");
        BaseGameActivity.setActivity(null);
        GameProbe.buy("coin_50");
        BaseGameActivity.setActivity(shop);
        check(shop.bought.equals(List.of("coin_10")),
                "an activity without Buy, or none, buys nothing and throws nothing");
    }

    private static void callbacksFromAnotherThread(ShopActivity shop) throws InterruptedException {
        Thread store = new Thread(() -> {
            shop.BuyResult("{\"orderId\":\"GPA.1\",\"productId\":\"coin_10\",\"메모\":\"한글\"}",
                    "c2lnbmF0dXJl");
            shop.BuyResult("error", "");
            new UtilActivity().getNetworkCountry("ko");
        }, "store-thread");
        store.start();
        store.join();

        String[] first = GameProbe.takePurchase();
        check(first != null
                        && first[0].equals(
                                "{\"orderId\":\"GPA.1\",\"productId\":\"coin_10\",\"메모\":\"한글\"}")
                        && first[1].equals("c2lnbmF0dXJl"),
                "the first result reaches the main thread whole, Korean intact");
        String[] second = GameProbe.takePurchase();
        check(second != null && second[0].equals("error") && second[1].isEmpty(),
                "the second result follows it, not merged into it");
        check(GameProbe.takePurchase() == null, "nothing more is queued");
        check(GameProbe.nationCode() == 1, "the country \"ko\" makes the game Korean");

        Thread later = new Thread(() -> new UtilActivity().getNetworkCountry("us"));
        later.start();
        later.join();
        check(GameProbe.nationCode() == 2, "another country makes it English");
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        String mode = args[1];
        ShopActivity shop = new ShopActivity();
        BaseGameActivity.setActivity(shop);

        if (mode.equals("full")) {
            fullApp(shop);
        } else {
            brokenApp(shop, mode.equals("mismatch"));
        }
        callbacksFromAnotherThread(shop);

        // Local references are freed per call: a leak would pile up within this one native
        // frame and make -Xcheck:jni warn.
        int before = shop.bought.size();
        GameProbe.repeatCalls(10_000);
        check(shop.bought.size() == before + 10_000, "10,000 purchases reach the activity");
        if (mode.equals("full")) {
            check(utilsCalls().size() == 4 + 4 * 10_000, "10,000 rounds of the four calls arrive");
        }

        System.out.println("jvm bridge (" + mode + "): " + passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }

    private BridgeTest() {}
}
