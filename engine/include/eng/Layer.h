#pragma once
// A layer is a full-window node that can receive touches and the back key. Game scenes derive
// from it and override the handlers. Handlers only run while the layer is in the running scene and
// the matching input is enabled; touches claimed by a menu or an edit box never arrive here.

#include <memory>

#include "eng/Node.h"
#include "eng/Touch.h"

namespace eng {

class Layer : public Node {
  public:
    /// A layer the size of the director's window, anchor (0, 0).
    [[nodiscard]] static std::shared_ptr<Layer> create();

    /// Prefer create(); subclasses construct through here. Sized to the window.
    Layer();

    /// Touch handlers are called only when enabled (off by default).
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    [[nodiscard]] bool isTouchEnabled() const { return touchEnabled_; }
    /// The back key goes to the topmost layer of the running scene that enabled it (off by
    /// default).
    void setBackKeyEnabled(bool enabled) { backKeyEnabled_ = enabled; }
    [[nodiscard]] bool isBackKeyEnabled() const { return backKeyEnabled_; }

    /// Fingers that went down this frame and were not claimed by a menu or an edit box. Every
    /// touch-enabled layer of the running scene hears them, topmost first, visible or not.
    virtual void onTouchesBegan(const TouchSet& touches);
    /// Those fingers moved.
    virtual void onTouchesMoved(const TouchSet& touches);
    /// Those fingers were lifted.
    virtual void onTouchesEnded(const TouchSet& touches);
    /// The system took those fingers away (a second Began for the same id).
    virtual void onTouchesCancelled(const TouchSet& touches);
    /// The back key, when enabled and this is the topmost such layer.
    virtual void onBackKey();

  private:
    bool touchEnabled_ = false;
    bool backKeyEnabled_ = false;
};

}  // namespace eng
