/*
 * Copies each listed global into a name and value pair, so a snapshot keeps its values when the
 * globals change later. The list is kept by hand: a new global shows up only after it gets a row
 * here.
 */
#include "shared/GlobalsSnapshot.h"

#include <cstring>
#include <iterator>

#include "shared/Globals.h"

namespace {

// The array comes by reference so that N, and with it the end, follows from its type.
template <std::size_t N>
std::vector<int> List(const int (&values)[N]) {
    return {std::begin(values), std::end(values)};
}

}  // namespace

std::vector<NamedGlobal> SnapshotGlobals() {
    // strnlen keeps a notice that fills its buffer without a terminator from being read past the
    // end.
    return {
        {"g_fMainScale", g_fMainScale},
        {"g_NationCode", g_NationCode},
        {"g_GameVersion", g_GameVersion},
        {"g_strNotice", std::string(g_strNotice, strnlen(g_strNotice, kNoticeCapacity))},
        {"g_iGameMoney", g_iGameMoney},
        {"g_Itemcount", List(g_Itemcount)},
        {"g_GamePoint", List(g_GamePoint)},
        {"g_GameRound", List(g_GameRound)},
        {"g_bLogIn", g_bLogIn},
        {"g_bInternetOn", g_bInternetOn},
        {"g_iStartRound", g_iStartRound},
        {"g_iStartPoint", g_iStartPoint},
        {"g_iGameViewAccess", g_iGameViewAccess},
        {"g_OpenMessageboxCount", g_OpenMessageboxCount},
        {"g_iBuyState", g_iBuyState},
        {"g_iSelectPurchaseIndex", g_iSelectPurchaseIndex},
        {"stringPurchaseData", stringPurchaseData},
        {"stringDataSignature", stringDataSignature},
    };
}
