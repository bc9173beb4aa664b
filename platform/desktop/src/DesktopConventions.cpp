/*
 * Acts on a running event from outside: one call posts a notification when no box or card is open,
 * the other closes one open thing per call, message boxes before item cards, and returns whether
 * it found any.
 */
#include "desktop/DesktopConventions.h"

#include "EventRegistry.h"
#include "GameItem.h"
#include "TesaMessageBox.h"
#include "eng/Director.h"
#include "eng/NotificationCenter.h"
#include "eng/Scene.h"
#include "framework/EventLayer.h"

namespace desktop {
namespace {

// Boxes are drawn by z-order (the pause box above the others): the highest open one is on top.
TesaMessageBox* topOpenBox() {
    TesaMessageBox* top = nullptr;
    for (TesaMessageBox* box : TesaMessageBox::LiveBoxes()) {
        if (!box->TesaBoxIsOpen()) continue;
        // On equal z-order the later box in the list wins, because of >=.
        if (!top || box->GetBoxSprite()->zOrder() >= top->GetBoxSprite()->zOrder()) top = box;
    }
    return top;
}

}  // namespace

void pauseEventWhenUnseen() {
    if (!RunningEventLayer() || TesaMessageBox::AnyOpen() || GameItem::AnyCardOpen()) return;
    eng::NotificationCenter::shared().post("notification", "1");
}

bool closeTopBoxOfEvent() {
    if (!RunningEventLayer()) return false;
    if (TesaMessageBox* box = topOpenBox()) {
        // A box with a No item is answered as No; one without it can only be confirmed.
        if (box->GetNoItem())
            box->menuCancleCallback(nullptr);
        else
            box->menuConfirmCallback(nullptr);
        return true;
    }
    for (GameItem* card : GameItem::LiveCards()) {
        if (!card->BoxIsOpen()) continue;
        card->menuCancleCallback(nullptr);
        return true;
    }
    return false;
}

}  // namespace desktop
