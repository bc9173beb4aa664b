#pragma once
// The load's requests one at a time: which request a client sends next, and what its reply
// tells about the change it asked for. Inside the load generator only.

#include <cstddef>
#include <optional>
#include <random>

#include "GameLoad.h"
#include "LoadClient.h"
#include "shared/ServerRequest.h"

namespace server_load::detail {

enum class StepKind { Read, Gameover, Purchase, Resend, Upload };

struct Step {
    StepKind kind = StepKind::Read;
    wire::ServerRequest request;
    int earned = 0;  ///< game over: coins won
    int point = 0;   ///< game over: the point sent
    int pack = 0;    ///< purchase: coins of the pack
    std::size_t upload = 0;
    StoredState uploaded;  ///< upload: the state sent
};

/// One client's state from one request to the next; merged into the load's result at the end.
struct ClientRun {
    LoadResult result;
    int lastBalance = 0;  ///< so each game over reports the balance the server will keep
    std::mt19937 random;
    int purchases = 0;
    std::size_t nextUpload = 0;
    /// A purchase to be sent again, and how its first send ended: -1 not yet, 0 never
    /// answered, else its status.
    struct Resend {
        SignedPurchase purchase;
        int index = 0;
        int pack = 0;
        int firstStatus = -1;
        bool firstSent = false;
    };
    std::optional<Resend> resend;
};

Step NextStep(const LoadPlan& plan, const Player& player, int client, ClientRun& run);

void TallyStep(const LoadPlan& plan, const Step& step, const PostResult& reply, PlayerTally& tally,
               ClientRun& run);

}  // namespace server_load::detail
