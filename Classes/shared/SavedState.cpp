#include "shared/SavedState.h"

#include "eng/Log.h"
#include "eng/SecureStore.h"
#include "eng/Settings.h"
#include "shared/Globals.h"
#include "shared/SettingsKeys.h"

SavedAccount LoadSavedState() {
    auto& settings = eng::Settings::shared();
    for (int k = 0; k < kItemKindCount; ++k) g_Itemcount[k] = settings.getInt(kItemKeys[k]);
    g_iGameMoney = settings.getInt(KEY_GAMEMONEY);
    for (int n = 0; n < kRecordSlotCount; ++n) {
        g_GamePoint[n] = settings.getInt(kGamePointKeys[n]);
        g_GameRound[n] = settings.getInt(kGameRoundKeys[n]);
    }
    SavedAccount account;
    account.nickname = settings.getString(KEY_NICKNAME);
    account.password = LoadPassword();
    return account;
}

void SaveItemCounts() {
    auto& settings = eng::Settings::shared();
    for (int k = 0; k < kItemKindCount; ++k) settings.setInt(kItemKeys[k], g_Itemcount[k]);
}

void SaveItemsAndCoins() {
    SaveItemCounts();
    eng::Settings::shared().setInt(KEY_GAMEMONEY, g_iGameMoney);
}

void MovePlainPassword() {
    auto& settings = eng::Settings::shared();
    if (!settings.has(KEY_PASSWORD)) return;
    auto& secure = eng::SecureStore::shared();
    if (!secure.has(KEY_PASSWORD) && !secure.set(KEY_PASSWORD, settings.getString(KEY_PASSWORD))) {
        eng::log("password stays in the settings store until the secure store can take it");
        return;
    }
    settings.erase(KEY_PASSWORD);
}

std::string LoadPassword() {
    MovePlainPassword();
    auto& settings = eng::Settings::shared();
    if (settings.has(KEY_PASSWORD)) return settings.getString(KEY_PASSWORD);  // not movable yet
    return eng::SecureStore::shared().get(KEY_PASSWORD);
}

void SavePassword(const std::string& password) {
    if (!eng::SecureStore::shared().set(KEY_PASSWORD, password))
        eng::log("the password could not be saved");
}
