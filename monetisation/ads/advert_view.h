// advert_view.h -- the full-screen advert of the embedded network: a house advert for
// the game's own content with a countdown of real time and a close button.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace engine {
class Scene;
}

namespace Corvane::Runtime::Ads {

enum class ShowCompletionState;

class AdvertView final : public engine::Component {
public:
    engine::Handle<engine::ui::Text> countdownText;
    engine::Handle<engine::ui::Button> closeButton;
    engine::Handle<engine::ui::Button> advertButton;  // the advert itself

    // Counts `seconds` of real time down; closing earlier is allowed only when `skippable`.
    void Begin(double seconds, bool skippable, std::function<void(ShowCompletionState)> closed,
               std::function<void()> clicked);
    double SecondsLeft() const { return _left; }
    bool Finished() const { return _left <= 0.0; }

    void Update() override;

private:
    void Close();
    void ShowCountdown();

    double _left = 0.0;
    bool _skippable = false;
    bool _closed = false;
    std::function<void(ShowCompletionState)> _onClosed;
    std::function<void()> _onClicked;
    engine::ui::UiEvent<>::Connection _close;
    engine::ui::UiEvent<>::Connection _click;
};

// Builds the view on its own overlay canvas above every screen.
AdvertView& BuildAdvertView(engine::Scene& scene, bool rewarded);

}  // namespace Corvane::Runtime::Ads
