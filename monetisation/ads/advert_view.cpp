// advert_view.cpp -- the house advert: the game's own title and heroes, a countdown and
// a close button.
#include "monetisation/ads/advert_view.h"

#include <cmath>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "monetisation/ads/ad_network.h"
#include "presentation/widgets/ui_kit.h"

namespace Corvane::Runtime::Ads {

using engine::Color;

namespace {
// Builds the full-screen advert as scene objects and runs its countdown. BuildAdvertView creates
// the view and fills its handles; Begin has to follow, since it sets the time, stores both
// callbacks and connects the buttons. Update then counts down to zero, and Close hands the result
// over once.
constexpr int kSortingOrder = 1500;  // over every screen, under message boxes
}

// The buttons are looked up here, so their handles must be filled before the call; an empty one is
// skipped and its click stays unconnected.
void AdvertView::Begin(double seconds, bool skippable,
                       std::function<void(ShowCompletionState)> closed,
                       std::function<void()> clicked) {
    _left = seconds;
    _skippable = skippable;
    _onClosed = std::move(closed);
    _onClicked = std::move(clicked);
    if (engine::ui::Button* close = closeButton.Get())
        _close = close->onClick.Connect([this] { Close(); });
    if (engine::ui::Button* body = advertButton.Get())
        _click = body->onClick.Connect([this] {
            if (_onClicked)
                _onClicked();
        });
    // Run once at the start so that the label and the close button fit the new time before the
    // first Update.
    ShowCountdown();
}

void AdvertView::Update() {
    if (_closed || _left <= 0.0)
        return;
    // Unscaled time keeps the countdown going while the game's time scale is zero. The step that
    // crosses zero still refreshes the view below, which brings up the close button.
    _left -= GetTime().UnscaledDeltaTime();
    ShowCountdown();
}

void AdvertView::ShowCountdown() {
    const bool over = _left <= 0.0;
    if (engine::ui::Text* text = countdownText.Get()) {
        // Rounded up, so 4.2 seconds left reads 5 and 0.3 reads 1; a 0 is not shown, the text is
        // emptied instead.
        text->SetText(over ? "" : std::to_string(static_cast<int>(std::ceil(_left))));
    }
    if (engine::ui::Button* close = closeButton.Get())
        close->GetObject().SetActive(_skippable || over);
}

void AdvertView::Close() {
    if (_closed || (!_skippable && _left > 0.0))
        return;
    _closed = true;
    // With _closed set and the callback moved to a local, a second Close from inside the callback
    // returns early.
    auto closed = std::move(_onClosed);
    // A skippable advert closed with 2.5 seconds left gives Skipped; at zero or below it gives
    // Completed.
    if (closed)
        closed(_left > 0.0 ? ShowCompletionState::Skipped : ShowCompletionState::Completed);
}

AdvertView& BuildAdvertView(engine::Scene& scene, bool rewarded) {
    PopupKit::Builder b(scene);
    engine::SceneObject& root = b.Screen("Advert", kSortingOrder);
    b.Block(b.Stretched("Backdrop", root.GetTransform()), Color::FromBytes(0x1d, 0x19, 0x2e));
    auto& view = root.AddComponent<AdvertView>();

    // The whole advert is the click area; the frame is the "video" with its play sign.
    engine::SceneObject& body = b.Stretched("HouseAdvert", root.GetTransform());
    b.Block(body, Color::Clear());
    view.advertButton = body.AddComponent<engine::ui::Button>();
    b.Picture(b.Node("Logo", body.GetTransform(), {0.5f, 0.5f}, {0, 950}, {1000, 500}),
              "logo_title");
    // The frame is drawn at 1.1 times its 1200 x 700. A point 645 down is 295 below the middle,
    // and 295 x 1.1 = 324.5, hence the countdown's -325.
    engine::SceneObject& frame =
        b.Node("Frame", body.GetTransform(), {0.5f, 0.5f}, {0, 250}, {1320, 770});
    b.Picture(frame, "advert_frame");
    b.Picture(b.Node("Dash", body.GetTransform(), {0.5f, 0.5f}, {-330, -480}, {400, 500}),
              "char_dash_victory");
    b.Picture(b.Node("Trix", body.GetTransform(), {0.5f, 0.5f}, {330, -480}, {400, 500}),
              "char_trix_victory");
    b.Picture(b.Node("Coins", body.GetTransform(), {0.5f, 0.5f}, {0, -560}, {260, 260}),
              "icon_coins_large");
    engine::ui::Text& pitch =
        b.Label(b.Node("Pitch", body.GetTransform(), {0.5f, 0.5f}, {0, -950}, {1200, 300}), 80.0f,
                "Ads/house_advert", "New guns are waiting in the bastion!");
    pitch.wrap = true;
    b.Label(b.Node("Tag", root.GetTransform(), {0.0f, 1.0f}, {170, -110}, {260, 90}), 48.0f,
            "Ads/label", "Advert");

    // Where the frame keeps its countdown (600, 645 of its 1200 x 700).
    engine::SceneObject& count =
        b.Node("Countdown", frame.GetTransform(), {0.5f, 0.5f}, {0, -325}, {300, 90});
    view.countdownText = b.Label(count, 64.0f, "", "");
    engine::SceneObject& close =
        b.Node("Close", root.GetTransform(), {1.0f, 1.0f}, {-120, -120}, {150, 150});
    engine::ui::Button& closeButton = b.Button(close, "button_round_grey");
    b.Picture(b.Node("Icon", close.GetTransform(), {0.5f, 0.5f}, {0, 6}, {90, 90}), "icon_close");
    PopupKit::AddClickSound(closeButton);
    view.closeButton = closeButton;
    (void)rewarded;
    return view;
}

}  // namespace Corvane::Runtime::Ads
