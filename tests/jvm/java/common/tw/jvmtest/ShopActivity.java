package tw.jvmtest;

import com.google.example.games.basegameutils.BaseGameActivity;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/** The app's activity: only this subclass declares the store call. */
public class ShopActivity extends BaseGameActivity {
    public final List<String> bought = Collections.synchronizedList(new ArrayList<>());

    public void Buy(String productId) {
        bought.add(productId);
    }
}
