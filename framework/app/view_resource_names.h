// view_resource_names.h -- which resource a view template is loaded from.
#pragma once

#include <string>
#include <string_view>

namespace Ombrel::Controllers {

struct ViewResourceNames {
    // The name a view is preloaded under when none is given: its type's short name.
    static std::string Preload(std::string_view typeName, std::string_view resourceName) {
        return resourceName.empty() ? std::string(typeName) : std::string(resourceName);
    }

    // The name a view not preloaded is looked up under: the few renamed resources,
    // else the type's short name with every "View" taken out when it is a tutorial
    // ("FasterBallsTutorialView" -> "FasterBallsTutorial").
    static std::string Dynamic(std::string_view typeName) {
        if (typeName == "PurchaseView")
            return "IAPView";
        if (typeName == "BoosterRewardsView")
            return "BoostersReward";
        if (typeName == "FirstPlayTutorialView")
            return "BasicTutorials";
        if (typeName == "ShieldTutorialView")
            return "FirstShieldTutorial";
        std::string name(typeName);
        if (name.find("Tutorial") == std::string::npos)
            return name;
        constexpr std::string_view kView = "View";
        for (auto at = name.find(kView); at != std::string::npos; at = name.find(kView, at)) {
            name.erase(at, kView.size());
        }
        return name;
    }
};

}  // namespace Ombrel::Controllers
