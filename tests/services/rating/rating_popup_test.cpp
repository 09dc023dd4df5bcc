// Rating prompt: the remote switch and stages, once per device, online only, and the answer
// of the game's own review dialog kept and reported.
#include "services/rating/rating_popup.h"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/settings/settings.h"
#include "tests/services/core/services_fixture.h"

namespace Corvane::Runtime::Rating {
namespace {

// Tests when the rating prompt appears and what becomes of its answer. The scripted review service
// doesn't answer by itself: it stores each callback in a list owned by the fixture, so a test sees
// how many dialogs were opened and answers one when it chooses. The fixture installs the prompt on
// the services root, waits for the remote configuration, and collects the yes or no that MatchEnd
// passes to its callback. Settings live in a file, which lets tests check what outlasts a run.
class ScriptedReview : public IReviewService {
public:
    explicit ScriptedReview(std::vector<std::function<void(const ReviewAnswer&)>>& pending)
        : _pending(pending) {}
    void LaunchReviewFlow(std::function<void(const ReviewAnswer&)> done) override {
        _pending.push_back(std::move(done));
    }

private:
    std::vector<std::function<void(const ReviewAnswer&)>>& _pending;
};

// Keeps the callbacks, answers and settings outside the prompt, so they can be read after each
// call.
class RatingPrompt : public Runtime::testing::ServicesFixture {
protected:
    RatingPopup& Start(const char* remote, bool connected = true) {
        if (remote != nullptr)
            std::ofstream(folder.Path() / "remote_config.json") << remote;
        CvMain& services = CreateRoot(false, connected);
        // Installed before Init, so the prompt is in place when the configuration arrives.
        popup = &InstallRating(services, std::make_unique<ScriptedReview>(flows), &settings);
        RunFrames(1);
        const Platform::ServiceTask init = services.Init(false, false);
        RunUntilDone(init);
        // Waits for the remote configuration, but gives up after 120 frames for tests that provide
        // none.
        for (int i = 0; i < 120 && !services.RemoteConfig().IsRemoteAvailable(); ++i)
            RunFrames(1);
        return *popup;
    }
    // The answers MatchEnd gave its callback, in order.
    UserInput Record() {
        // Holds a reference to the fixture, so the returned callback must not outlive the test.
        return [this](bool accepted) { answers.push_back(accepted); };
    }
    int Count(const char* name) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [&](const auto& e) { return e.name == name; }));
    }

    // Uses the base fixture's folder, which is constructed before this member.
    engine::Settings settings{folder.Path() / "settings.json"};
    std::vector<std::function<void(const ReviewAnswer&)>> flows;
    std::vector<bool> answers;
    RatingPopup* popup = nullptr;
};

// Without a configuration the prompt counts as disabled: each of the default stages is refused,
// and the callback hears false each time.
TEST_F(RatingPrompt, WithoutRemoteConfigurationItNeverShows) {
    RatingPopup& p = Start(nullptr);
    for (int stage : {2, 4, 11})
        EXPECT_FALSE(p.MatchEnd(stage, Record()));
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(flows.empty());
    EXPECT_FALSE(RatingData(settings).Rated());
}

TEST_F(RatingPrompt, EnabledWithoutStagesShowsOnlyAtTheFirstDefaultStageReachedOnline) {
    RatingPopup& p = Start(R"({"RATING_ENABLED": true})");
    EXPECT_EQ(p.MatchEndPoints(), (std::vector<int>{2, 4, 11}));
    // A stage outside the list returns false without calling back, unlike a refusal at a listed
    // stage, which reports false.
    EXPECT_FALSE(p.MatchEnd(1, Record()));  // not listed: no answer at all
    EXPECT_TRUE(answers.empty());
    network->SetConnected(false);
    // Being offline refuses this stage but doesn't use up the one prompt, so stage 4 can still
    // show it.
    EXPECT_FALSE(p.MatchEnd(2, Record()));
    network->SetConnected(true);
    EXPECT_TRUE(p.MatchEnd(4, Record()));
    EXPECT_FALSE(p.MatchEnd(11, Record()));
    EXPECT_FALSE(p.MatchEnd(4, Record()));
    // In order: stage 2 offline, stage 4 shown, then 11 and 4 again, both refused because the
    // prompt has already been shown.
    EXPECT_EQ(answers, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(flows.size(), 1u);
    EXPECT_EQ(Count("rating_box_view"), 1);
    EXPECT_TRUE(RatingData(settings).Rated());
}

TEST_F(RatingPrompt, TheFlagSurvivesARestart) {
    RatingData(settings).Rate(true);
    // Reads the settings again from the file, so the flag must have been saved and not only held
    // in memory.
    settings.Reload();
    RatingPopup& p = Start(R"({"RATING_ENABLED": true, "RATING_MATCH_END": "[3]"})");
    EXPECT_FALSE(p.MatchEnd(3, Record()));
    EXPECT_TRUE(flows.empty());
}

// The empty entry between the commas spoils the whole list. Neither 2 nor 4 is kept, and the
// default stages don't step in.
TEST_F(RatingPrompt, AnUnreadableStageListLeavesNoStage) {
    RatingPopup& p = Start(R"({"RATING_ENABLED": true, "RATING_MATCH_END": "2,,4"})");
    EXPECT_TRUE(p.MatchEndPoints().empty());
}

TEST_F(RatingPrompt, TheAnswerIsKeptAndReported) {
    RatingPopup& p = Start(R"({"RATING_ENABLED": true, "RATING_MATCH_END": "array: 5"})");
    ASSERT_TRUE(p.MatchEnd(5, Record()));
    ASSERT_EQ(flows.size(), 1u);
    // Plays the user's part: four stars and a text, passed to the callback the prompt left with
    // the review service.
    flows.front()({4, "Nice bounces"});
    // A second Settings object on the same file sees only what was written to disk.
    engine::Settings reread(folder.Path() / "settings.json");
    const ReviewAnswer kept = RatingData(reread).KeptAnswer();
    EXPECT_EQ(kept.stars, 4);
    EXPECT_EQ(kept.text, "Nice bounces");
    const auto it = std::find_if(events.begin(), events.end(),
                                 [](const auto& e) { return e.name == "rating_result"; });
    ASSERT_NE(it, events.end());
    // Compares the whole list, so the order of the parameters matters as well as their values.
    EXPECT_EQ(it->parameters, (Platform::EventParameters{
                                  {"answer", "rated"}, {"stars", "4"}, {"text", "Nice bounces"}}));
}

TEST_F(RatingPrompt, NotNowIsReportedAsSuch) {
    RatingPopup& p = Start(R"({"RATING_ENABLED": true, "RATING_MATCH_END": "[1]"})");
    // An empty callback is accepted, and the prompt still shows.
    ASSERT_TRUE(p.MatchEnd(1, {}));
    // Zero stars with no text stands for closing the dialog without rating; it's reported as
    // not_now in the first parameter.
    flows.front()({0, ""});
    const auto it = std::find_if(events.begin(), events.end(),
                                 [](const auto& e) { return e.name == "rating_result"; });
    ASSERT_NE(it, events.end());
    EXPECT_EQ(it->parameters.front().second, "not_now");
}

}  // namespace
}  // namespace Corvane::Runtime::Rating
