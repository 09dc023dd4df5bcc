// ad_monitor_behaviour.cpp -- availability answers for the screens.
#include "monetisation/ads/ad_monitor_behaviour.h"

#include "model/main_machine/messages.h"
#include "monetisation/ads/ads_component.h"
#include "services/core/cv_main.h"

namespace Ombrel::Controllers::MainMachine {

namespace {

// Answers the screens' questions about whether a rewarded video can be shown. Enter registers a
// message handler that asks the advert component, and the result goes through Answer, which sends
// the reply message. The component keeps one availability callback, so both Answer and Exit clear
// it.
Corvane::Runtime::Ads::AdsComponent* Ads() {
    Corvane::Runtime::CvMain* root = Corvane::Runtime::CvMain::Inst();
    return root != nullptr ? root->Ads() : nullptr;
}

}  // namespace

void AdMonitorBehaviour::Enter() {
    AddMessageHandler<CheckAdAvailavilityMsg>([this](const CheckAdAvailavilityMsg&) {
        if (auto* ads = Ads())
            ads->HasRewardedVideoAvailable([this](bool available) { Answer(available); });
        else
            Answer(false);  // no advert component: nothing can be shown
    });
}

void AdMonitorBehaviour::Answer(bool available) {
    if (auto* root = Corvane::Runtime::CvMain::Inst())
        root->Log().Debug("Showing video reward availability:{0}", available ? "True" : "False");
    SendMessage(AdAvailableMsg(available));
    // The component calls back at once but also keeps the callback for later loads, so without
    // this a later load would answer the same question again.
    if (auto* ads = Ads())
        ads->HasRewardedVideoAvailable(nullptr);
}

void AdMonitorBehaviour::Exit() {
    if (auto* ads = Ads())
        ads->HasRewardedVideoAvailable(nullptr);
}

}  // namespace Ombrel::Controllers::MainMachine
