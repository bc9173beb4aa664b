/*
 * Builds a client's next request and books its reply into running totals. NextStep returns the
 * request in a Step with the amounts at stake; once the reply is in, TallyStep uses those amounts
 * to update the player's tally and the client's result. The two share ClientRun and must
 * alternate: a purchase due for a resend waits there until its first reply is booked. Coins become
 * confirmed when acknowledged, and unconfirmed when the request left but no answer came.
 */
#include "LoadSteps.h"

#include <algorithm>
#include <array>

#include "shared/ServerReply.h"

namespace server_load::detail {

namespace {

constexpr std::array<int, wire::kSentItemCount> kItems{1, 0, 2, 0, 3};

// Gives 0 to below - 1; below must be positive because it is the divisor.
int Draw(ClientRun& run, int below) {
    return static_cast<int>(run.random() % static_cast<unsigned>(below));
}

// Earned is 1 to 100 and point 0 to 999999. The reported balance already includes the win: 1000
// known and 40 earned sends 1040.
Step Gameover(const LoadPlan& plan, const Player& player, ClientRun& run) {
    Step step;
    step.kind = StepKind::Gameover;
    step.earned = 1 + Draw(run, 100);
    step.point = Draw(run, 1000000);
    const wire::GameoverValues values{
        player.nickname, player.password, step.earned,  run.lastBalance + step.earned,
        plan.gameCode,   step.point,      Draw(run, 50)};
    step.request = wire::GameoverRequest(values, kItems);
    return step;
}

Step Purchase(const LoadPlan& plan, const Player& player, int client, ClientRun& run) {
    Step step;
    step.kind = StepKind::Purchase;
    // The request numbers packs from 1, the plan's arrays from 0.
    const int index = 1 + Draw(run, 5);
    const auto pack = static_cast<std::size_t>(index - 1);
    step.pack = plan.packCoins[pack];
    // The client number and its running count keep ids apart between clients, such as load-2-7.
    const std::string order =
        plan.orderPrefix + "-" + std::to_string(client) + "-" + std::to_string(++run.purchases);
    const SignedPurchase signedData = SignPurchase(plan.storeKeys, order, plan.packProducts[pack]);
    step.request = wire::PurchaseRequest(player.nickname, index, signedData.data,
                                         signedData.signature, run.lastBalance);
    // With resendEvery 3, purchases 3, 6 and 9 are kept. Mixed sends a kept one before drawing
    // again, so none is overwritten.
    if (plan.mix.resendEvery > 0 && run.purchases % plan.mix.resendEvery == 0) {
        run.resend = ClientRun::Resend{signedData, index, step.pack};
    }
    return step;
}

// Needs run.resend set. It repeats the same signed data, hence the same order id, with the current
// balance.
Step Resend(const Player& player, ClientRun& run) {
    Step step;
    step.kind = StepKind::Resend;
    step.pack = run.resend->pack;
    step.request =
        wire::PurchaseRequest(player.nickname, run.resend->index, run.resend->purchase.data,
                              run.resend->purchase.signature, run.lastBalance);
    return step;
}

// Upload accounts are taken in turn; there must be at least one, as their number is the divisor.
// Random contents make it unlikely that a mix of two uploads equals one that was sent.
Step Upload(const LoadPlan& plan, ClientRun& run) {
    Step step;
    step.kind = StepKind::Upload;
    step.upload = run.nextUpload++ % plan.uploadPlayers.size();
    step.uploaded.coins = Draw(run, 1000000);
    for (int& item : step.uploaded.items) item = Draw(run, 100);
    step.request = wire::ItemUploadRequest(plan.uploadPlayers[step.upload].nickname,
                                           step.uploaded.coins, step.uploaded.items);
    return step;
}

// The default shares 6, 2 and 2 give ten draws: 0 to 5 game over, 6 and 7 purchase, 8 and 9
// upload. Without upload accounts the draw stops at 7.
Step Mixed(const LoadPlan& plan, const Player& player, int client, ClientRun& run) {
    if (run.resend && run.resend->firstStatus != -1) return Resend(player, run);
    const Mix& mix = plan.mix;
    const int uploads = plan.uploadPlayers.empty() ? 0 : mix.uploads;
    const int draw = Draw(run, std::max(1, mix.gameovers + mix.purchases + uploads));
    if (draw < mix.gameovers) return Gameover(plan, player, run);
    if (draw < mix.gameovers + mix.purchases) return Purchase(plan, player, client, run);
    return Upload(plan, run);
}

// A resend's 409 is the expected answer and is left to TallyResend.
void Count(const PostResult& reply, bool expectedConflict, LoadResult& result) {
    if (!reply.answered) {
        ++result.unanswered;
    } else if (reply.status == 200) {
        ++result.ok;
    } else if (reply.status == 403) {
        ++result.refused;
    } else if (!(expectedConflict && reply.status == 409)) {
        ++result.otherStatus;
    }
}

// A game over answered with a status other than 200 adds nothing, not even to the sent best point,
// so the audit can notice if it was stored anyway.
void TallyGameover(const Step& step, const PostResult& reply, PlayerTally& tally, ClientRun& run) {
    if (!reply.answered) {
        if (!reply.sent) return;
        tally.unconfirmedCoins += step.earned;
        tally.sentBestPoint = std::max(tally.sentBestPoint, step.point);
        return;
    }
    if (reply.status != 200) return;
    ++run.result.gameovers;
    tally.confirmedCoins += step.earned;
    tally.confirmedBestPoint = std::max(tally.confirmedBestPoint, step.point);
    tally.sentBestPoint = std::max(tally.sentBestPoint, step.point);
    const wire::AccountReply account = wire::ParseAccountReply(reply.body);
    if (account.gameMoney) run.lastBalance = *account.gameMoney;
}

// A credited purchase answers 200 with the new balance; a first send never answered may have
// been credited, which only its resend can tell (409: it was).
void TallyPurchase(const Step& step, const PostResult& reply, PlayerTally& tally, ClientRun& run) {
    const int status = reply.answered ? reply.status : 0;
    if (status == 200) {
        ++run.result.orders.credited;
        tally.confirmedCoins += step.pack;
        const wire::AccountReply account = wire::ParseAccountReply(reply.body);
        if (account.gameMoney) run.lastBalance = *account.gameMoney;
    } else if (!reply.answered && reply.sent) {
        tally.unconfirmedCoins += step.pack;
    }
    // A pending resend at -1 can only be this very purchase.
    if (run.resend && run.resend->firstStatus == -1) {
        run.resend->firstStatus = status;
        run.resend->firstSent = reply.sent;
    }
}

void TallyResend(const Step& step, const PostResult& reply, PlayerTally& tally, ClientRun& run) {
    const ClientRun::Resend first = *run.resend;
    run.resend.reset();
    OrderTally& orders = run.result.orders;
    ++orders.resends;
    const bool firstUnknown = first.firstStatus == 0 && first.firstSent;
    if (!reply.answered) {
        // An order's coins count once: a first 200 is already confirmed and an unknown first send
        // already unconfirmed, so they are added only when neither holds.
        if (reply.sent && first.firstStatus != 200 && !firstUnknown) {
            tally.unconfirmedCoins += step.pack;
        }
        return;
    }
    if (reply.status == 409) {
        ++orders.resendsRefused;
        if (firstUnknown) {  // the unanswered first send was credited
            tally.unconfirmedCoins -= step.pack;
            tally.confirmedCoins += step.pack;
        }
    } else if (reply.status == 200) {
        if (first.firstStatus == 200) {
            ++orders.creditedTwice;  // not added: no acknowledged change may explain it
            return;
        }
        ++orders.credited;
        // After a lost first reply for a 5000 pack, unconfirmed drops by 5000 and confirmed gains
        // it, so the coins are not counted twice.
        if (firstUnknown) tally.unconfirmedCoins -= step.pack;
        tally.confirmedCoins += step.pack;
    }
}

void TallyUpload(const Step& step, const PostResult& reply, ClientRun& run) {
    UploadTally& upload = run.result.uploads[step.upload];
    // Kept even without an answer, as the server may have stored it. The uploads list must already
    // hold an entry for each upload account.
    if (reply.sent) upload.sent.push_back(step.uploaded);
    if (!reply.answered || reply.status != 200) return;
    if (wire::ParseAccountReply(reply.body).gameMoney) {
        ++upload.applied;
    } else {
        ++upload.ignored;
    }
}

}  // namespace

// Login and Records leave the kind at Read, so TallyStep only counts their status.
Step NextStep(const LoadPlan& plan, const Player& player, int client, ClientRun& run) {
    Step step;
    switch (plan.traffic) {
        case Traffic::Login:
            step.request = wire::AccountRequest(false, player.nickname, player.password, 0);
            return step;
        case Traffic::Records:
            step.request = wire::GameDataRequest(player.nickname);
            return step;
        case Traffic::Gameover:
            return Gameover(plan, player, run);
        case Traffic::Mixed:
            break;
    }
    return Mixed(plan, player, client, run);
}

void TallyStep(const LoadPlan&, const Step& step, const PostResult& reply, PlayerTally& tally,
               ClientRun& run) {
    Count(reply, step.kind == StepKind::Resend, run.result);
    switch (step.kind) {
        case StepKind::Read:
            return;
        case StepKind::Gameover:
            return TallyGameover(step, reply, tally, run);
        case StepKind::Purchase:
            return TallyPurchase(step, reply, tally, run);
        case StepKind::Resend:
            return TallyResend(step, reply, tally, run);
        case StepKind::Upload:
            return TallyUpload(step, reply, run);
    }
}

}  // namespace server_load::detail
