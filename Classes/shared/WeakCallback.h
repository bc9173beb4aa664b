#pragma once
// Menus and requests keep their callbacks apart from the node that asked for them, and a sprite
// tree may outlive the node that built it; a callback whose node is gone then does nothing.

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
