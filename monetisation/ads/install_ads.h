// install_ads.h -- puts the advert component on the services root: reachable as
// CvMain::Inst()->Ads(), started at the adverts' step of the root's start-up.
#pragma once

#include "monetisation/ads/ads_component.h"

namespace Corvane::Runtime {
class CvMain;
}

namespace Corvane::Runtime::Ads {

AdsComponent& InstallAds(CvMain& root, AdsSettings settings = {});

}  // namespace Corvane::Runtime::Ads
