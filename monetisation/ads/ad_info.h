// ad_info.h -- what a screen hands to the rewarded showing: the placement name (twice:
// the second is passed on as the showing's second argument).
#pragma once

#include <string>
#include <string_view>

namespace Ombrel::Controllers {

class AdInfo {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.Controllers.AdInfo";

    AdInfo(std::string id, std::string clickSource) : Id(id), Id2(std::move(id)) {
        (void)clickSource;
    }

    std::string Id;
    std::string Id2;
};

}  // namespace Ombrel::Controllers
