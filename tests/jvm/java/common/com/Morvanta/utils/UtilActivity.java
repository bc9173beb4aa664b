package com.Morvanta.utils;

/** Where the app reports the network country to the game. */
public class UtilActivity {
    public native void getNetworkCountry(String country);
}
