#pragma once
// A small scene the runner tests drive: a touch- and back-key-enabled layer that notes what it
// receives, a menu of two buttons, a label and an edit box.

#include <memory>
#include <string>
#include <vector>

#include "eng/EditBox.h"
#include "eng/Label.h"
#include "eng/Layer.h"
#include "eng/Menu.h"
#include "eng/Scene.h"

class ScenarioProbeLayer : public eng::Layer, public eng::EditBoxDelegate {
  public:
    /// Builds the scene into the shared director's window; the fixture pictures must be the
    /// asset root.
    static std::shared_ptr<eng::Scene> scene(ScenarioProbeLayer*& layer);

    void onTouchesBegan(const eng::TouchSet& touches) override { note("began", touches); }
    void onTouchesMoved(const eng::TouchSet& touches) override { note("moved", touches); }
    void onTouchesEnded(const eng::TouchSet& touches) override { note("ended", touches); }
    void onBackKey() override { events.push_back("back"); }
    void editBoxTextChanged(eng::EditBox* box, const std::string& text) override {
        events.push_back("text " + std::to_string(box->tag()) + " " + text);
    }

    std::vector<std::string> events;
    eng::Menu* menu = nullptr;
    eng::MenuItemImage* go = nullptr;
    eng::MenuItemImage* stop = nullptr;
    eng::Label* label = nullptr;
    eng::EditBox* field = nullptr;

  private:
    void note(const char* phase, const eng::TouchSet& touches);
};
