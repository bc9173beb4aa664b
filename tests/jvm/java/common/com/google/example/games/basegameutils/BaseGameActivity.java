package com.google.example.games.basegameutils;

/** The base of the app's activity. It does not declare "Buy": the app's own subclass does. */
public class BaseGameActivity {
    private static volatile Object current;

    public static Object getActivity() {
        return current;
    }

    public static void setActivity(Object activity) {
        current = activity;
    }

    public native void BuyResult(String purchaseData, String signature);
}
