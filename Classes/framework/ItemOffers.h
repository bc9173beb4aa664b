#pragma once
// Which item kinds each event offers in play and where its in-play card row sits. A kind an
// event does not offer shows its menu card with the "_1" picture, without a count, and cannot be
// selected; kind 6 is never selectable but, when owned, still shows an in-play card (it does
// nothing).

#include <cstddef>

#include "framework/EventValues.h"

struct ItemOffer {
    int eventCode = 0;
    unsigned inPlay = 0;   ///< ItemBit(k) set: kind k has an in-play card when owned
    float cardRow = 0.8f;  ///< y of the in-play card row, fraction of h
};

inline constexpr unsigned kAllItemKinds =
    ItemBit(1) | ItemBit(2) | ItemBit(3) | ItemBit(4) | ItemBit(5) | ItemBit(6);

inline constexpr ItemOffer kItemOffers[] = {
    {1, kAllItemKinds, 0.8f},
    {2, ItemBit(1) | ItemBit(2) | ItemBit(3) | ItemBit(6), 0.85f},
    {3, kAllItemKinds, 0.8f},
    {4, kAllItemKinds, 0.8f},
    {5, ItemBit(1) | ItemBit(2) | ItemBit(5) | ItemBit(6), 0.2f},
    {6, ItemBit(1) | ItemBit(2) | ItemBit(3) | ItemBit(5) | ItemBit(6), 0.8f},
};

/// The offer of event `eventCode`; an unknown code offers nothing.
[[nodiscard]] constexpr ItemOffer ItemOfferOf(int eventCode) {
    for (const ItemOffer& offer : kItemOffers)
        if (offer.eventCode == eventCode) return offer;
    return {eventCode, 0, 0.8f};
}

/// Whether kind `kind` (1..6) has an in-play card in event `eventCode`.
[[nodiscard]] constexpr bool OffersInPlay(int eventCode, int kind) {
    return kind >= 1 && kind <= 6 && (ItemOfferOf(eventCode).inPlay & ItemBit(kind)) != 0;
}

/// Whether the menu card of `kind` shows the "_1" picture because the event never uses it.
[[nodiscard]] constexpr bool MenuCardLocked(int eventCode, int kind) {
    return kind >= 1 && kind <= 5 && !OffersInPlay(eventCode, kind);
}
