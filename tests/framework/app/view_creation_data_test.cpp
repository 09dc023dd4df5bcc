// View templates: preloading, dynamic loading by derived name, missing resources.
#include "framework/app/view_creation_data.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/log.h"
#include "engine/scene/scene.h"

namespace Ombrel::Controllers {
namespace {

// Feeds ViewCreationData from a small map of templates and records which resource names it asks
// for, so a test can tell a new lookup from a stored answer. Source builds the lookup function,
// which notes the name and returns an empty template when the map has none. The view types carry
// nothing but a qualified name, the key to both template and resource. Constructing the data
// already asks for the splash, so tests that count lookups clear the record afterwards.
struct ShieldTutorialView {
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.ShieldTutorialView";
};
struct PurchaseView {
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.PurchaseView";
};
struct TitleView {
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.TitleView";
};

class ViewCreationDataTest : public ::testing::Test {
protected:
    ViewCreationDataTest() {
        // These four exist; other names come back as empty templates.
        for (const char* name : {"SplashView", "FirstShieldTutorial", "IAPView", "TitleView"}) {
            auto& object = scene.CreateObject(name);
            object.SetActive(false);
            resources[name] = object.GetHandle();
        }
    }
    ViewCreationData::TemplateSource Source() {
        // Captures the fixture, so the function must not outlive it; the data objects using it are
        // locals of the tests.
        return [this](std::string_view name) {
            asked.emplace_back(name);
            auto found = resources.find(std::string(name));
            return found == resources.end() ? ViewTemplate{} : found->second;
        };
    }

    engine::LogCapture log;
    engine::Scene scene;
    std::map<std::string, ViewTemplate> resources;
    std::vector<std::string> asked;
};

TEST_F(ViewCreationDataTest, ConstructionLoadsTheSplashOnly) {
    ViewCreationData data(Source());
    EXPECT_EQ(asked, std::vector<std::string>{"SplashView"});
    EXPECT_EQ(data.referenceResolution, engine::Vector2(1440.0f, 2960.0f));
}

TEST_F(ViewCreationDataTest, ShieldTutorialIsLoadedFromFirstShieldTutorial) {
    ViewCreationData data(Source());
    asked.clear();
    ViewTemplate t = data.GetViewTemplate<ShieldTutorialView>();
    EXPECT_EQ(asked, std::vector<std::string>{"FirstShieldTutorial"});
    EXPECT_EQ(t, resources["FirstShieldTutorial"]);
    EXPECT_TRUE(data.HasViewTemplate<ShieldTutorialView>());
    data.GetViewTemplate<ShieldTutorialView>();  // stored: not looked up again
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(ViewCreationDataTest, LoadPreloadsEveryScreenInOrderWithItsResourceName) {
    ViewCreationData data(Source());
    asked.clear();
    data.Load();
    // Counts lookups, not successes: most of these names are not in the map, and a miss does not
    // stop the preloading.
    ASSERT_EQ(asked.size(), 22u);
    EXPECT_EQ(asked.front(), "TitleView");
    EXPECT_EQ(asked[8], "BoostersReward");
    EXPECT_EQ(asked[10], "IAPView");
    EXPECT_EQ(asked.back(), "BomberTutorial");
    // Stored under the view type, although the resource has another name.
    EXPECT_EQ(data.GetViewTemplate<PurchaseView>(), resources["IAPView"]);
}

TEST_F(ViewCreationDataTest, AMissingPreloadIsStoredEmptyAndNotLookedUpAgain) {
    // Removed before the data is built, so the lookup finds nothing.
    resources.erase("TitleView");
    ViewCreationData data(Source());
    data.LoadView<TitleView>();
    data.LoadView<TitleView>();  // already added
    asked.clear();
    // The empty template counts as an entry, so this call returns it without asking the source
    // again.
    EXPECT_FALSE(data.GetViewTemplate<TitleView>().IsAlive());
    EXPECT_TRUE(asked.empty());
}

TEST_F(ViewCreationDataTest, AMissingDynamicLoadIsReportedAndNotStored) {
    resources.erase("FirstShieldTutorial");
    ViewCreationData data(Source());
    EXPECT_FALSE(data.GetViewTemplate<ShieldTutorialView>().IsAlive());
    // The message gives the resource name, not the name of the view type.
    EXPECT_TRUE(log.HasPart("View not found: FirstShieldTutorial"));
    // Unlike a failed preload, a failed dynamic load leaves no entry behind.
    EXPECT_FALSE(data.HasViewTemplate<ShieldTutorialView>());
}

}  // namespace
}  // namespace Ombrel::Controllers
