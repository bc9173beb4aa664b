#pragma once
// Loading the persisted game state into the globals, saving the counts and coins that change
// together, and the account password, which lives only in the secure store.

#include <string>

#include "eng/Settings.h"

struct SavedAccount {
    std::string nickname;
    std::string password;
};

/// Reads coins, item counts and best records into g_iGameMoney, g_Itemcount, g_GamePoint and
/// g_GameRound, and returns the saved nickname and password (the lobby's build). A fresh install
/// reads zeros and empty strings; counts load clamped to 0..INT_MAX, and a value the store
/// cannot read leaves its global as it was.
SavedAccount LoadSavedState();

/// Adds the six "Item0%d" counts from g_Itemcount to `batch`.
void AddItemCounts(eng::Settings::Batch& batch);
/// Adds the six item counts and "GameMoney" from g_iGameMoney to `batch`.
void AddItemsAndCoins(eng::Settings::Batch& batch);
/// Saves the six item counts ("Item0%d") and the coins ("GameMoney") from the globals in one
/// commit, so a crash never keeps a bought item with the coins it cost (or the reverse). False
/// when the store refused it (logged).
bool SaveItemsAndCoins();
/// Saves the six item counts only, in one commit (a bought continue: its start saves the coins).
bool SaveItemCounts();

/// Moves a password found in the plain settings store into the secure store and erases the
/// plain copy. Does nothing when there is none. When the secure store already holds a password,
/// that one is kept (it was written later) and the plain copy is only erased. When the secure
/// store cannot take it, the plain copy stays, so the password is not lost.
void MovePlainPassword();

/// The saved password (after MovePlainPassword), "" when none.
std::string LoadPassword();
/// Saves the password in the secure store only.
void SavePassword(const std::string& password);
