// install_ads.cpp -- the advert component's place on the services root.
#include "monetisation/ads/install_ads.h"

#include "engine/scene/scene_object.h"
#include "services/core/cv_main.h"

namespace Corvane::Runtime::Ads {

// Adds the component and registers it with the root, but leaves Init to the root's advert start-up
// step. That step goes through a handle, so it does nothing once the component is gone.
AdsComponent& InstallAds(CvMain& root, AdsSettings settings) {
    AdsComponent& ads = root.GetObject().AddComponent<AdsComponent>(std::move(settings));
    root.SetAds(engine::Handle<engine::Component>(&ads));
    engine::Handle<AdsComponent> handle(&ads);
    root.Startup().ads = [handle] {
        if (AdsComponent* a = handle.Get())
            a->Init();
    };
    return ads;
}

}  // namespace Corvane::Runtime::Ads
