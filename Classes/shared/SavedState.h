#pragma once
// Loading the persisted game state into the globals, and the account password, which lives only
// in the secure store.

#include <string>

struct SavedAccount {
    std::string nickname;
    std::string password;
};

/// Reads coins, item counts and best records into g_iGameMoney, g_Itemcount, g_GamePoint and
/// g_GameRound, and returns the saved nickname and password (the lobby's build). A fresh install
/// reads zeros and empty strings.
SavedAccount LoadSavedState();

/// Saves the six item counts ("Item0%d") and the coins ("GameMoney") from the globals.
void SaveItemsAndCoins();
/// Saves the six item counts only (a bought continue: its start saves the coins).
void SaveItemCounts();

/// Moves a password found in the plain settings store into the secure store and erases the
/// plain copy. Does nothing when there is none. When the secure store already holds a password,
/// that one is kept (it was written later) and the plain copy is only erased. When the secure
/// store cannot take it, the plain copy stays, so the password is not lost.
void MovePlainPassword();

/// The saved password (after MovePlainPassword), "" when none.
std::string LoadPassword();
/// Saves the password in the secure store only.
void SavePassword(const std::string& password);
