#include "shared/SavedState.h"

#include <algorithm>
#include <optional>

#include "eng/Log.h"
#include "eng/SecureStore.h"
#include "eng/Settings.h"
#include "shared/Globals.h"
#include "shared/SettingsKeys.h"

namespace {

// Coins, counts and records are never negative; a hand-edited or damaged value beyond int has
// already been held at INT_MAX by the store instead of wrapping. A value that cannot be read
// (told on stderr by the store) leaves `count` as the run had it rather than zeroing it, so a
// later save does not write 0 over coins still on disk.
void LoadCount(eng::Settings& settings, const char* key, int& count) {
    if (const std::optional<int> value = settings.readInt(key)) count = std::max(0, *value);
}

}  // namespace

SavedAccount LoadSavedState() {
    auto& settings = eng::Settings::shared();
    for (int k = 0; k < kItemKindCount; ++k) LoadCount(settings, kItemKeys[k], g_Itemcount[k]);
    LoadCount(settings, KEY_GAMEMONEY, g_iGameMoney);
    for (int n = 0; n < kRecordSlotCount; ++n) {
        LoadCount(settings, kGamePointKeys[n], g_GamePoint[n]);
        LoadCount(settings, kGameRoundKeys[n], g_GameRound[n]);
    }
    SavedAccount account;
    account.nickname = settings.getString(KEY_NICKNAME);
    account.password = LoadPassword();
    return account;
}

void AddItemCounts(eng::Settings::Batch& batch) {
    for (int k = 0; k < kItemKindCount; ++k) batch.setInt(kItemKeys[k], g_Itemcount[k]);
}

void AddItemsAndCoins(eng::Settings::Batch& batch) {
    AddItemCounts(batch);
    batch.setInt(KEY_GAMEMONEY, g_iGameMoney);
}

bool SaveItemsAndCoins() {
    eng::Settings::Batch batch;
    AddItemsAndCoins(batch);
    return eng::Settings::shared().commit(batch);
}

bool SaveItemCounts() {
    eng::Settings::Batch batch;
    AddItemCounts(batch);
    return eng::Settings::shared().commit(batch);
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
