// ads_fixture.h -- the main machine, the services root with the advert component on a
// fast embedded network, and helpers to wait for adverts and act on the advert view
// and the message box.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "model/main_machine/messages.h"
#include "monetisation/ads/ads_component.h"
#include "monetisation/ads/advert_view.h"
#include "monetisation/ads/install_ads.h"
#include "presentation/widgets/message_box.h"
#include "services/core/cv_main.h"
#include "tests/app/shell/screen_fixture.h"
#include "tests/save/support/temp_folder.h"

namespace AdsTest {

// A typed parameter of the next state change, as a behaviour's SetParam<T> sets it.
template <typename T>
void SetParam(Ombrel::Util::ModularStateMachine::IMSM& machine, std::shared_ptr<T> value) {
    machine.SetParam(Ombrel::Util::QualifiedNameOf<T>(),
                     Ombrel::Util::ModularStateMachine::AnyObject(std::move(value)));
}

using Corvane::Runtime::Ads::AdsComponent;
using Corvane::Runtime::Ads::AdsSettings;
using Corvane::Runtime::Ads::AdvertView;

inline AdsSettings FastAds() {
    AdsSettings s;
    s.network.initializationSeconds = 0.05;
    s.network.loadLatencySeconds = 0.1;
    s.network.rewardedSeconds = 1.0;
    s.network.interstitialSeconds = 0.5;
    return s;
}

class AdsFixture {
public:
    explicit AdsFixture(AdsSettings settings = FastAds()) {
        Corvane::Runtime::ServicesSettings services;
        services.dataFolder = folder.Path();
        root = &f.scene.CreateObject("Services")
                    .AddComponent<Corvane::Runtime::CvMain>(std::move(services));
        ads = &Corvane::Runtime::Ads::InstallAds(*root, std::move(settings));
    }

    // Starts the network and lets it load its first adverts.
    void StartAds(int frames = 30) {
        ads->Init();
        f.Frames(frames);
    }

    AdvertView* Advert() const { return ads->Network().CurrentAdvert(); }

    // Presses the advert's close button `afterSeconds` into its countdown.
    void CloseAdvertAfter(double afterSeconds) {
        f.Frames(static_cast<int>(afterSeconds * 60.0) + 1);
        if (AdvertView* advert = Advert())
            if (auto* close = advert->closeButton.Get())
                close->Press();
        f.Frames(2);
    }

    PopupKit::MessageBox* MessageBox() const {
        auto boxes = f.scene.FindObjectsOfType<PopupKit::MessageBox>();
        return boxes.empty() ? nullptr : boxes.front();
    }

    // Every RewardedAdClosedMsg the machine carries from now on.
    void RecordClosedMessages() {
        f.machine->AddMessageHandler<Ombrel::Controllers::MainMachine::RewardedAdClosedMsg>(
            [this](const auto& m) { closed.push_back(m.GiveReward); });
    }

    SaveTest::TempFolder folder;
    Ombrel::Controllers::testing::ScreenFixture f;
    Corvane::Runtime::CvMain* root = nullptr;
    AdsComponent* ads = nullptr;
    std::vector<bool> closed;
};

}  // namespace AdsTest
