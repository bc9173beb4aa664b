#pragma once
// The store's purchase result may arrive on any thread; the game reads it on the main thread as
// stringPurchaseData/stringDataSignature. Results wait here, each pair whole, until taken.

#include <functional>
#include <string>

/// Queues one store result (data "error" on failure). Safe from any thread.
void DeliverPurchaseResult(std::string data, std::string signature);

/// Main thread only. When no earlier result is still waiting in the globals (stringPurchaseData
/// is empty), moves the oldest queued pair into stringPurchaseData and stringDataSignature and
/// returns true. A result is never overwritten before the purchase check has forwarded it.
bool TakePurchaseResult();

/// Hears each pair as TakePurchaseResult() hands it to the game (replay recording); empty: none.
void SetPurchaseTakenObserver(
    std::function<void(const std::string& data, const std::string& signature)> observer);

/// Results queued and not yet taken.
int QueuedPurchaseResults();

/// Drops every queued result (tests, and a fresh start of the scenario runner).
void ClearPurchaseResults();
