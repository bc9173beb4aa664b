#pragma once
// Callbacks that menus and the HTTP client keep may fire after the node that asked for them is
// gone (the sprite tree or the request outlives it); they then do nothing.

#include <functional>
#include <memory>

#include "eng/Node.h"

/// Calls `method` on `owner` while `owner` lives; `owner` must already be held by a shared_ptr.
template <class Owner, class Arg>
std::function<void(Arg)> WeakCallback(Owner& owner, void (Owner::*method)(Arg)) {
    std::weak_ptr<eng::Node> self = owner.weak_from_this();
    return [self, method](Arg arg) {
        if (auto alive = self.lock()) (static_cast<Owner*>(alive.get())->*method)(arg);
    };
}
