// back_msg.h -- the player's back action (Escape on desktop, the phone's Back key), sent
// once per press. Each behaviour that can go back offers what Back does on its view; the
// back button takes the offer made for the topmost view that takes touches -- the popup
// over everything else -- and a view on top with no offer (the splash, an advert, a result
// screen) swallows the press.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/handle.h"
#include "engine/scene/scene_object.h"

namespace Ombrel::Controllers::MainMachine {

struct BackOffer {
    engine::Handle<engine::SceneObject> view;  // the root of the offering view
    std::string what;                          // ends the log line "Back: <what>"
    std::function<void()> action;
};

class BackMsg {
public:
    // `view` is the offering screen's view; of two offers for one view the later wins.
    void Offer(const engine::SceneObject& view, std::string what,
               std::function<void()> action) const {
        _offers.push_back(
            {engine::Handle<engine::SceneObject>(&view), std::move(what), std::move(action)});
    }
    const std::vector<BackOffer>& Offers() const { return _offers; }

private:
    // Filled by the handlers while the message is delivered (they receive it const).
    mutable std::vector<BackOffer> _offers;
};

}  // namespace Ombrel::Controllers::MainMachine
