/*
 * Passes purchase results from the delivering thread to the main thread through a first-in,
 * first-out queue under one mutex. The globals on the receiving side hold one pair at a time, so
 * further results stay queued until stringPurchaseData has been emptied.
 */
#include "shared/PurchaseHandOver.h"

#include <deque>
#include <mutex>
#include <utility>

#include "shared/Globals.h"

namespace {

struct PurchaseResult {
    std::string data;
    std::string signature;
};

struct HandOver {
    std::mutex mutex;
    std::deque<PurchaseResult> queued;
    std::function<void(const std::string&, const std::string&)> taken;
};

HandOver& handOver() {
    static HandOver h;
    return h;
}

}  // namespace

void DeliverPurchaseResult(std::string data, std::string signature) {
    auto& h = handOver();
    std::lock_guard lock(h.mutex);
    h.queued.push_back({std::move(data), std::move(signature)});
}

bool TakePurchaseResult() {
    // Needs no lock, because only the main thread touches this global.
    if (!stringPurchaseData.empty()) return false;
    auto& h = handOver();
    std::function<void(const std::string&, const std::string&)> taken;
    {
        std::lock_guard lock(h.mutex);
        if (h.queued.empty()) return false;
        stringPurchaseData = std::move(h.queued.front().data);
        stringDataSignature = std::move(h.queued.front().signature);
        h.queued.pop_front();
        // Copied under the lock, so replacing the observer from another thread cannot destroy the
        // function while it is being called.
        taken = h.taken;
    }
    // Outside the lock: the observer may deliver or clear results itself.
    if (taken) taken(stringPurchaseData, stringDataSignature);
    return true;
}

void SetPurchaseTakenObserver(
    std::function<void(const std::string& data, const std::string& signature)> observer) {
    auto& h = handOver();
    std::lock_guard lock(h.mutex);
    h.taken = std::move(observer);
}

int QueuedPurchaseResults() {
    auto& h = handOver();
    std::lock_guard lock(h.mutex);
    return static_cast<int>(h.queued.size());
}

// A pair already moved into the globals stays there, and the observer stays set.
void ClearPurchaseResults() {
    auto& h = handOver();
    std::lock_guard lock(h.mutex);
    h.queued.clear();
}
