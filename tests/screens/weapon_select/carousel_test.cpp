// carousel_test.cpp -- the drag, release and spring of the carousel and its gun row.
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "screens/weapon_select/carousel/carousel.h"
#include "screens/weapon_select/carousel/character_carousel.h"
#include "screens/weapon_select/carousel/gun_carousel.h"

namespace Ombrel::UI {
namespace {

using engine::Vector2;

// A row with snap positions (0,0), (-1,0), (-2,0): one unit of separation.
struct Row {
    engine::Scene scene;
    // Members are built in declaration order, so the scene has to come first: the root, the
    // content and their components are all created through it.
    engine::SceneObject& root = scene.CreateObject("Row");
    engine::ui::RectTransform& rootRect = root.AddComponent<engine::ui::RectTransform>();
    engine::SceneObject& content = scene.CreateObject("Content", &root.GetTransform());
    engine::ui::RectTransform& contentRect = content.AddComponent<engine::ui::RectTransform>();
    Carousel& carousel = root.AddComponent<Carousel>();

    // One frame runs after the content and snap positions are set, so every test starts with a
    // carousel that has been through an update.
    Row() {
        carousel.SetContent(&contentRect);
        carousel.SetSnapPositions({{0, 0}, {-1, 0}, {-2, 0}});
        scene.AdvanceFrame(1.0 / 60.0);
    }
    Vector2 Content() const { return contentRect.anchoredPosition; }
    // Steps of 1/60 s make a frame count easy to read as time: 120 frames are two seconds.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.AdvanceFrame(1.0 / 60.0);
    }
};

// With an overshoot d past the first position the content moves 1 - 1/(0.55d + 1). For d = 10 that
// is 1 - 1/6.5, about 0.846, and for d = 0.5 it is 1 - 1/1.275, about 0.216. The result grows with
// d but never reaches 1, so the row can't be pulled a whole separation past its end.
TEST(CarouselTest, PastTheEndTheRowFollowsWithGrowingResistance) {
    Row row;
    row.carousel.BeginDragAt({0, 0});
    row.carousel.DragTo({10, 0});  // ten units right of the first snap position
    EXPECT_NEAR(row.Content().x, 1.0 - 1.0 / (10 * 0.55 + 1), 1e-5);
    EXPECT_NEAR(row.Content().x, 0.85, 0.01);
    // DragTo takes the pointer's position, not a step: the expected value depends on 0.5 alone and
    // nothing is left over from the earlier 10.
    row.carousel.DragTo({0.5f, 0});
    EXPECT_NEAR(row.Content().x, 1.0 - 1.0 / (0.5 * 0.55 + 1), 1e-5);
    // Inside the row the content follows the pointer exactly, measured from the snap position.
    row.carousel.DragTo({-1.5f, 0});
    EXPECT_FLOAT_EQ(row.Content().x, -1.5f);
}

// One drag that starts at pointer position (0,0) with the row resting on snap index from and is
// let go at drag; expected is the index chosen on release.
struct Release {
    int from;
    Vector2 drag;
    int expected;
};

class CarouselReleaseTest : public ::testing::TestWithParam<Release> {};

// The distance to the old position counts three times, so with a separation of 1 the row changes
// once it has moved more than a quarter. At 0.3 the old one weighs 0.9 against 0.7 for the
// neighbour and loses; at 0.2 it weighs 0.6 against 0.8 and is kept.
TEST_P(CarouselReleaseTest, PicksTheSnapPositionWithTheOldOneThreeTimesFarther) {
    const Release r = GetParam();
    Row row;
    row.carousel.SetSnapIndex(r.from);
    // Puts the content on the starting position at once, so that the drag is measured from a row
    // at rest and not from one still springing there.
    row.carousel.InstantSnap();
    row.carousel.BeginDragAt({0, 0});
    row.carousel.DragTo(r.drag);
    row.carousel.EndDrag();
    EXPECT_EQ(row.carousel.SnapIndex(), r.expected);
}

// The case with y = 0.5 tells the two rules apart: at x = -0.4 the plain nearest is index 0, while
// the tripled distance (1.2 against 0.6) would give 1. The last case drags far past the end and
// has to stay on the last index.
INSTANTIATE_TEST_SUITE_P(
    Drags, CarouselReleaseTest,
    ::testing::Values(Release{0, {-0.3f, 0}, 1},  // 0.3 separations: the next one
                      Release{0, {-0.2f, 0}, 0},  // 0.2: back to the old one
                      Release{1, {0.3f, 0}, 0},   // the same towards the previous one
                      Release{1, {0.2f, 0}, 1},
                      // Outside the row's box (above it): plain nearest, no stickiness.
                      Release{0, {-0.4f, 0.5f}, 0}, Release{2, {-5.0f, 0}, 2}));

// The snap index changes at release, but onSnap fires only on arrival. After three frames the
// content is moving and snapped is still -1; after two more seconds the index has been announced.
TEST(CarouselTest, SpringsToTheSnapPositionOnRealTimeAndAnnouncesIt) {
    Row row;
    int snapped = -1;
    auto conn = row.carousel.onSnap().Connect([&](int i) { snapped = i; });
    row.scene.GetTime().SetTimeScale(0.0f);  // paused game
    row.carousel.BeginDragAt({0, 0});
    row.carousel.DragTo({-0.7f, 0});
    row.Frames(1);
    row.carousel.EndDrag();
    ASSERT_EQ(row.carousel.SnapIndex(), 1);
    row.Frames(3);
    EXPECT_LT(row.Content().x, -0.7f);  // moving although time is stopped
    EXPECT_EQ(snapped, -1);
    row.Frames(120);
    // The comparison allows only float rounding, so the spring has to end on the position itself;
    // merely creeping closer would not pass.
    EXPECT_FLOAT_EQ(row.Content().x, -1.0f);
    EXPECT_EQ(snapped, 1);
    EXPECT_FALSE(row.carousel.IsInMotion());
}

// The velocity v is kept between calls and must not be reset in the loop. The bound has no
// tolerance, so a single step past 10 fails, and 200 steps (about 3.3 s) are enough to arrive at
// the target.
TEST(CarouselTest, SmoothDampNeverOvershoots) {
    float v = 0;
    float x = 0;
    for (int i = 0; i < 200; ++i) {
        x = Carousel::SmoothDamp(x, 10, v, 0.1f, 1.0f / 60.0f);
        ASSERT_LE(x, 10.0f);
    }
    EXPECT_FLOAT_EQ(x, 10.0f);
}

// A gun row of three figures, the middle one locked.
struct GunRow {
    engine::Scene scene;
    engine::SceneObject& root = scene.CreateObject("GunCarousel");
    engine::SceneObject& container = scene.CreateObject("Container", &root.GetTransform());
    engine::SceneObject& templ = scene.CreateObject("GunTemplate", &root.GetTransform());
    GunCarousel* guns = nullptr;
    int changes = 0;
    // Declared last and so destroyed first, before the counter its handler writes to and before
    // the scene. The handler captures this, so a GunRow must stay where it was built.
    engine::ui::UiEvent<>::Connection conn;

    // The template's references are wired and the template switched off before the row gets it.
    // The Carousel and the GunCarousel sit on the same object and work on the same container rect.
    GunRow() {
        root.AddComponent<engine::ui::RectTransform>();
        auto& containerRect = container.AddComponent<engine::ui::RectTransform>();
        templ.AddComponent<engine::ui::RectTransform>();
        auto& figure = templ.AddComponent<UIGun_Pistol>();
        auto& holder = scene.CreateObject("GunContainer", &templ.GetTransform());
        holder.AddComponent<engine::ui::RectTransform>();
        auto& badge = scene.CreateObject("Badge", &templ.GetTransform());
        badge.AddComponent<engine::ui::RectTransform>();
        auto& level = scene.CreateObject("Level", &badge.GetTransform());
        level.AddComponent<engine::ui::RectTransform>();
        figure.gunContainer = &holder;
        figure.Level = &level.AddComponent<engine::ui::Text>();
        templ.SetActive(false);
        auto& carousel = root.AddComponent<Carousel>();
        carousel.SetContent(&containerRect);
        guns = &root.AddComponent<GunCarousel>();
        guns->Container = &containerRect;
        guns->GunTemplate = &templ;
        guns->Separation = 1;
        // Connected before InitializeGuns so that the initial selection is counted as well; the
        // first test expects exactly one change from it.
        conn = guns->OnSelectedGunChanged.Connect([this] { ++changes; });
        scene.AdvanceFrame(1.0 / 60.0);
        guns->InitializeGuns({{"A", "", true, 3}, {"B", "", false, 1}, {"C", "", true, 1}}, "C");
    }
    UIGun& Gun(int i) { return *guns->Guns()[static_cast<std::size_t>(i)].Get(); }
    // The badge is reached as the parent of the level text, as the constructor nests them.
    // ActiveSelf reads the badge's own flag, so the state of its ancestors doesn't matter.
    bool BadgeShown(int i) {
        return Gun(i).Level->GetTransform().Parent()->GetObject().ActiveSelf();
    }
};

TEST(GunCarouselTest, BuildsOneFigurePerGunAndSelectsTheGivenOne) {
    GunRow row;
    ASSERT_EQ(row.guns->Guns().size(), 3u);
    EXPECT_EQ(row.guns->SelectedGunIndex(), 2);
    EXPECT_EQ(row.changes, 1);
    EXPECT_EQ(row.guns->GetCarousel()->SnapIndex(), 2);
    EXPECT_EQ(row.Gun(0).Level->GetText(), "3");
    // A figure stands at index times Separation, here 2 * 1. The container moves the opposite way,
    // to -2, to bring that figure to the centre.
    EXPECT_FLOAT_EQ(row.Gun(2).RectTransform->anchoredPosition.x, 2.0f);
}

// Both ends clamp instead of wrapping or being refused: -3 gives 0 and 99 gives 2, the last of
// three. The carousel's snap index has to follow the clamped value, not the one passed in.
TEST(GunCarouselTest, SelectedIndexIsClampedToTheRow) {
    GunRow row;
    row.guns->SetSelectedGunIndex(-3);
    EXPECT_EQ(row.guns->SelectedGunIndex(), 0);
    EXPECT_EQ(row.guns->GetCarousel()->SnapIndex(), 0);
    row.guns->SetSelectedGunIndex(99);
    EXPECT_EQ(row.guns->SelectedGunIndex(), 2);
    EXPECT_EQ(row.guns->SelectedGun(), &row.Gun(2));
}

TEST(GunCarouselTest, LockedGunIsBlackWithoutBadgeUntilEnabled) {
    GunRow row;
    row.scene.AdvanceFrame(1.0 / 60.0);
    EXPECT_FALSE(row.Gun(1).Available);
    EXPECT_FLOAT_EQ(row.Gun(1).Icon->color.r, 0.0f);
    EXPECT_FALSE(row.BadgeShown(1));
    EXPECT_TRUE(row.BadgeShown(0));
    row.guns->EnableGun("B");
    row.scene.AdvanceFrame(1.0 / 60.0);
    EXPECT_TRUE(row.Gun(1).Available);
    EXPECT_FLOAT_EQ(row.Gun(1).Icon->color.r, 1.0f);
    EXPECT_TRUE(row.BadgeShown(1));
}

// A centred figure has 1.5 times the base scale of 0.7, so 1.05, and full alpha. A is two
// separations away and is back at the plain 0.7 and half alpha.
TEST(GunCarouselTest, FiguresGrowAndBrightenTowardsTheCentre) {
    GunRow row;
    for (int i = 0; i < 120; ++i)
        row.scene.AdvanceFrame(1.0 / 60.0);  // settled on C (container at -2)
    EXPECT_NEAR(row.Gun(2).GetTransform().LocalScale().x, 1.5f * 0.7f, 1e-5);
    EXPECT_NEAR(row.Gun(2).Icon->color.a, 1.0f, 1e-5);
    EXPECT_NEAR(row.Gun(0).GetTransform().LocalScale().x, 0.7f, 1e-5);
    EXPECT_NEAR(row.Gun(0).Icon->color.a, 0.5f, 1e-5);
}

// The drag takes the row from -2 to -1.4, which is 0.6 from C and 0.4 from B, so B wins. No test
// code sets the selected index here: it has to come from the carousel's movement, and with the
// time scale at zero.
TEST(GunCarouselTest, SelectionFollowsTheRowWhilePaused) {
    GunRow row;
    row.scene.GetTime().SetTimeScale(0.0f);
    Carousel& c = *row.guns->GetCarousel();
    c.BeginDragAt({0, 0});
    c.DragTo({0.6f, 0});  // more than half a separation towards B
    row.scene.AdvanceFrame(1.0 / 60.0);
    c.EndDrag();
    for (int i = 0; i < 120; ++i)
        row.scene.AdvanceFrame(1.0 / 60.0);
    EXPECT_EQ(row.guns->SelectedGunIndex(), 1);
    EXPECT_FLOAT_EQ(row.guns->Container->anchoredPosition.x, -1.0f);
}

TEST(CharacterCarouselTest, FiguresFadeAwayFromTheCentreAndLockedOnesAreBlack) {
    engine::Scene scene;
    auto& root = scene.CreateObject("CharacterCarousel");
    root.AddComponent<engine::ui::RectTransform>();
    auto& container = scene.CreateObject("Container", &root.GetTransform());
    auto& containerRect = container.AddComponent<engine::ui::RectTransform>();
    root.AddComponent<Carousel>().SetContent(&containerRect);
    auto& characters = root.AddComponent<CharacterCarousel>();
    characters.Container = &containerRect;
    // Stands in for the real figure builder: it must create the figure under the given parent and
    // return its root. The image sits on a child, so the checks below look for it through
    // GetComponentInChildren.
    characters.BuildFigure = [](engine::Scene& s, engine::Transform& parent,
                                const std::string&) -> engine::SceneObject& {
        auto& figure = s.CreateObject("Figure", &parent);
        figure.AddComponent<engine::ui::RectTransform>();
        auto& body = s.CreateObject("Body", &figure.GetTransform());
        body.AddComponent<engine::ui::RectTransform>();
        body.AddComponent<engine::ui::Image>();
        return figure;
    };
    int changes = 0;
    auto conn = characters.OnSelectedCharacterChanged.Connect([&] { ++changes; });
    characters.InitializeCharacters({{"Dash", "", true}, {"Kripp", "", false}}, "Dash");
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(characters.Characters().size(), 2u);
    UICharacter& dash = *characters.Characters()[0].Get();
    UICharacter& kripp = *characters.Characters()[1].Get();
    // The builder called the object "Figure"; InitializeCharacters renames it to the character's
    // id.
    EXPECT_EQ(kripp.GetObject().Name(), "Kripp");
    // Colours are read before any frame runs, so the black has to be applied during
    // initialisation. Scale and alpha are read only after the frame below.
    EXPECT_FLOAT_EQ(kripp.GetObject().GetComponentInChildren<engine::ui::Image>()->color.r, 0.0f);
    EXPECT_FLOAT_EQ(dash.GetObject().GetComponentInChildren<engine::ui::Image>()->color.r, 1.0f);
    scene.AdvanceFrame(1.0 / 60.0);
    // The base scale is 30, so the centred figure reaches 45. Its direct neighbour is already at
    // the plain 30 and half alpha.
    EXPECT_NEAR(dash.GetTransform().LocalScale().x, 1.5f * 30.0f, 1e-4);
    EXPECT_NEAR(dash.CanvasGroup->alpha, 1.0f, 1e-5);
    EXPECT_NEAR(kripp.GetTransform().LocalScale().x, 30.0f, 1e-4);
    EXPECT_NEAR(kripp.CanvasGroup->alpha, 0.5f, 1e-5);
    // An index of 7 clamps to 1, the last of two, and raises exactly one more change.
    characters.SetSelectedCharacterIndex(7);
    EXPECT_EQ(characters.SelectedCharacterIndex(), 1);
    EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace Ombrel::UI
