// view_creation_data.cpp -- the view template table and its resource names.
#include "framework/app/view_creation_data.h"

#include <utility>

#include "framework/app/view_resource_names.h"

namespace Ombrel::Controllers {
namespace {

// Each row's typeName becomes the key in the template table, so it must equal the view type's
// short name or typed lookups will miss the row.
struct Preload {
    const char* typeName;
    const char* resourceName;  // empty: the type's name
};

// Every screen but the splash, in loading order.
constexpr Preload kScreens[] = {
    {"TitleView", ""},
    {"FailView", ""},
    {"UpgradeView", ""},
    {"WeaponSelectView", ""},
    {"PlayView", ""},
    {"PauseView", ""},
    {"VictoryView", ""},
    {"BoosterView", ""},
    {"BoosterRewardsView", "BoostersReward"},
    {"InterstitialAdView", ""},
    {"PurchaseView", "IAPView"},
    {"SettingsView", ""},
    {"DailyRewardsView", ""},
    {"LeaderboardsView", ""},
    {"FasterBallsTutorialView", "FasterBallsTutorial"},
    {"FirstPlayTutorialView", "BasicTutorials"},
    {"LoseConditionTutorialView", "LoseConditionTutorial"},
    {"ShieldTutorialView", "FirstShieldTutorial"},
    {"SpendMoneyTutorialView", "SpendMoneyTutorial"},
    {"UpgradeTutorialView", "UpgradeTutorial"},
    {"BackupTutorialView", "BackupTutorial"},
    {"BomberTutorialView", "BomberTutorial"},
};

}  // namespace

ViewCreationData::ViewCreationData(TemplateSource source, engine::Handle<engine::Camera> camera,
                                   engine::Handle<engine::Camera> /*worldCamera*/)
    : Camera(camera), _source(std::move(source)) {
    // Calls the source during construction, so it must already be able to find resources.
    LoadViewNamed("SplashView", "");
}

// Calling this again only logs a warning per row, since names already in the table are skipped.
void ViewCreationData::Load() {
    for (const Preload& screen : kScreens)
        LoadViewNamed(screen.typeName, screen.resourceName);
}

// An unset source counts as a missing resource for every name.
ViewTemplate ViewCreationData::Find(const std::string& name) const {
    return _source ? _source(name) : ViewTemplate{};
}

void ViewCreationData::LoadViewNamed(const std::string& typeName, std::string_view resourceName) {
    // The first load of a type wins: a later call with another resourceName changes nothing, even
    // if the stored template is empty.
    if (_viewTemplates.contains(typeName)) {
        _log.Warning("View already added: {0}", typeName);
        return;
    }
    ViewTemplate loaded = Find(ViewResourceNames::Preload(typeName, resourceName));
    _log.Warning("View loaded: {0}", typeName);
    _viewTemplates[typeName] = loaded;
}

ViewTemplate ViewCreationData::GetViewTemplateNamed(const std::string& typeName) {
    auto found = _viewTemplates.find(typeName);
    // An empty template from a failed preload is returned here too, with no error and no try under
    // the derived name.
    if (found != _viewTemplates.end())
        return found->second;
    // For example, "BomberTutorialView" gives "BomberTutorial", while "PlayView" stays as it is.
    const std::string name = ViewResourceNames::Dynamic(typeName);
    ViewTemplate loaded = Find(name);
    // A miss is not stored, unlike in LoadViewNamed, so the next request asks the source again.
    if (!loaded.IsAlive()) {
        _log.Error("View not found: {0}", name);
        return {};
    }
    _log.Warning("View loaded dynamically: {0}", typeName);
    _viewTemplates[typeName] = loaded;
    return loaded;
}

}  // namespace Ombrel::Controllers
