// event_system_test.cpp -- hit testing and pointer event routing.
#include "engine/ui/event_system.h"

#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "ui_fixture.h"

namespace engine::ui {
namespace {

// Records the drag events it gets.
class DragRecorder : public Component,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    // Not owned. The test has to set it before the first drag event, because the handlers write
    // through it; several recorders can share one log to show the order between them.
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnInitializePotentialDrag(PointerEventData&) override { log->push_back(name + ":init"); }
    void OnBeginDrag(PointerEventData&) override { log->push_back(name + ":begin"); }
    void OnDrag(PointerEventData&) override { log->push_back(name + ":drag"); }
    void OnEndDrag(PointerEventData&) override { log->push_back(name + ":end"); }
};

// Handles drags only inside its own top half; everything else goes to its parent,
// the way a scroller nested in another passes the gestures it does not own.
class HalfZoneDragger : public Component,
                        public IInitializePotentialDragHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
public:
    std::vector<std::string>* log = nullptr;
    // Decided once, when the potential drag is set up, and kept for the whole gesture. A drag that
    // crosses the middle therefore stays with whoever got its start, and nobody sees a begin
    // without its end.
    bool outside = false;
    void OnInitializePotentialDrag(PointerEventData& d) override {
        auto* rt = GetObject().GetComponent<RectTransform>();
        // The local origin is taken to be the middle of the element: a press 100 below the centre
        // gives a negative y and goes to the parent.
        outside = rt->ScreenToLocal(d.position).y < 0;
        if (outside) {
            // The interface named in the template argument picks what kind of handler is looked
            // for above this one, and the same event data is handed on to it.
            PassToParent<IInitializePotentialDragHandler>(
                *this, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
        } else {
            log->push_back("zone:init");
        }
    }
    // Follows the choice made at init and does not look at the position again.
    void OnBeginDrag(PointerEventData& d) override {
        if (outside) {
            PassToParent<IBeginDragHandler>(*this, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        } else {
            log->push_back("zone:begin");
        }
    }
    void OnDrag(PointerEventData& d) override {
        if (outside) {
            PassToParent<IDragHandler>(*this, [&](IDragHandler& h) { h.OnDrag(d); });
        } else {
            log->push_back("zone:drag");
        }
    }
    void OnEndDrag(PointerEventData& d) override {
        if (outside) {
            PassToParent<IEndDragHandler>(*this, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
        } else {
            log->push_back("zone:end");
        }
    }
};

using EventSystemTest = UiFixture;

TEST_F(EventSystemTest, ButtonRaisesPointerDownAtThePressAndClickAtTheRelease) {
    std::vector<std::string> log;
    auto& b = Element("Button", {0, 0}, {400, 200}).AddComponent<Button>();
    auto downConnection = b.onPointerDown.Connect([&] { log.push_back("down"); });
    auto clickConnection = b.onClick.Connect([&] { log.push_back("click"); });
    // The input only records the pointer's state; the events go out when Frame runs, so each press
    // or release needs a Frame before the log is read.
    input.PointerDown(Screen({10, 10}));
    Frame();
    EXPECT_EQ(log, std::vector<std::string>{"down"});
    input.PointerUp(Screen({10, 10}));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down", "click"}));
    // Released elsewhere: pressed, but no click.
    input.PointerDown(Screen({10, 10}));
    Frame();
    // The button reaches 200 by 100 units from the centre, so this release is well outside it.
    input.PointerUp(Screen({600, 900}));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down", "click", "down"}));
}

TEST_F(EventSystemTest, SwitchedOffRaycasterStopsHitsAtOnce) {
    int clicks = 0;
    auto& b = Element("Button", {0, 0}, {400, 200}).AddComponent<Button>();
    auto connection = b.onClick.Connect([&] { ++clicks; });
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    raycaster->SetEnabled(false);
    // Asked without a Frame in between: switching the raycaster off has to act on the very next
    // query, not on the next frame.
    EXPECT_EQ(UiSystem::Of(scene).RaycastTop(Screen({0, 0})), nullptr);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    // Turning it back on shows that the button itself was left intact: the next tap counts again.
    raycaster->SetEnabled(true);
    Tap({0, 0});
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, TopmostElementTakesTheHit) {
    SceneObject& under = Element("Under", {0, 0}, {400, 400});
    SceneObject& over = Element("Over", {0, 0}, {200, 200});
    EXPECT_EQ(UiSystem::Of(scene).RaycastTop(Screen({0, 0})), &over);
    // 150 is outside Over, which reaches 100 from the centre, but inside Under, which reaches 200.
    EXPECT_EQ(UiSystem::Of(scene).RaycastTop(Screen({150, 150})), &under);
    // An element that is no raycast target lets the hit fall through to what lies beneath it,
    // though it stays active.
    over.GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(UiSystem::Of(scene).RaycastTop(Screen({0, 0})), &under);
    over.SetActive(false);
    EXPECT_EQ(UiSystem::Of(scene).RaycastAll(Screen({0, 0})).size(), 1u);
}

TEST_F(EventSystemTest, CanvasesAreHitInTheReverseOfTheirDrawingOrder) {
    // Builds a root canvas with its own scaler and raycaster and returns its transform, so that
    // Element can put children on it. Without a camera it is an overlay canvas like the fixture's.
    auto canvasOn = [&](const char* name, const Camera* camera, int order) -> Transform& {
        SceneObject& o = scene.CreateObject(name);
        auto& c = o.AddComponent<Canvas>();
        if (camera != nullptr)
            c.worldCamera = *camera;
        c.sortingOrder = order;
        o.AddComponent<CanvasScaler>();
        o.AddComponent<GraphicRaycaster>();
        return o.GetTransform();
    };
    SceneObject& cam = scene.CreateObject("UiCamera");
    auto& camera = cam.AddComponent<Camera>();
    SceneObject& overlay = Element("Overlay", {0, 0}, {200, 200});  // the fixture's canvas
    // Order 100 would win if orders alone were compared; the overlay must still be hit first.
    SceneObject& onCamera =
        Element("OnCamera", {0, 0}, {200, 200}, &canvasOn("Popup", &camera, 100));
    // A canvas over every camera is drawn after the camera's, whatever their orders.
    EXPECT_EQ(UiSystem::Of(scene).RaycastTop(Screen({0, 0})), &overlay);
    canvas->SetEnabled(false);  // a disabled canvas is neither drawn nor hit
    EXPECT_EQ(UiSystem::Of(scene).RaycastTop(Screen({0, 0})), &onCamera);
    canvas->SetEnabled(true);
    Transform& later = canvasOn("Later", nullptr, 0);
    SceneObject& top = Element("Top", {0, 0}, {200, 200}, &later);
    EXPECT_EQ(UiSystem::Of(scene).RaycastTop(Screen({0, 0})), &top);  // same order: later on top
    // With the tie broken by a lower order, creation order no longer counts and the fixture's
    // canvas is on top again.
    later.GetObject().GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(UiSystem::Of(scene).RaycastTop(Screen({0, 0})), &overlay);
}

TEST_F(EventSystemTest, AHigherCanvasCoversWhatReadsThePointerItself) {
    // The fixture's canvas is the screen; a popup canvas above it holds a panel at the
    // centre; a canvas below holds a wide strip.
    auto canvasAt = [&](const char* name, int order) -> Transform& {
        SceneObject& o = scene.CreateObject(name);
        o.AddComponent<Canvas>().sortingOrder = order;
        o.AddComponent<CanvasScaler>();
        o.AddComponent<GraphicRaycaster>();
        return o.GetTransform();
    };
    // Row reaches 600 to each side and Panel only 200, so the centre is under both while x = 500
    // is on the row alone. Strip covers y from 700 to 900, where neither of them is.
    SceneObject& row = Element("Row", {0, 0}, {1200, 300});
    Transform& popup = canvasAt("Popup", 10);
    Element("Panel", {0, 0}, {400, 400}, &popup);
    Element("Strip", {0, 800}, {1400, 200}, &canvasAt("Below", -10));
    // This object is on no canvas, so it stands for something in the world that reads the pointer
    // itself: for it an element on any canvas counts as being above.
    SceneObject& world = scene.CreateObject("Shooter");
    struct Case {
        const char* what;
        const SceneObject* reader;
        Vector2 at;
        bool covered;
    };
    // The reader decides the answer, not the point alone: at {500, 0} the row is not covered by
    // its own canvas, but the playfield is covered by the row.
    for (const Case& c : {
             Case{"the popup's panel over the row", &row, {0, 0}, true},
             Case{"the row beside the panel", &row, {500, 0}, false},
             Case{"a lower canvas under a reader's empty area", &row, {0, 800}, false},
             Case{"nothing at all", &row, {0, -1000}, false},
             Case{"the panel over the playfield", &world, {0, 0}, true},
             Case{"the row over the playfield", &world, {500, 0}, true},
             Case{"no element over the playfield", &world, {0, -1000}, false},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UiSystem::Of(scene).IsOverHigherCanvas(Screen(c.at), *c.reader), c.covered);
    }
    // A canvas that stopped taking touches (a view on its way out) is covered by anything.
    raycaster->SetEnabled(false);
    // The same point was not covered in the table above, because Strip's canvas is lower. With the
    // reader's own raycaster off, even that lower canvas counts.
    EXPECT_TRUE(UiSystem::Of(scene).IsOverHigherCanvas(Screen({0, 800}), row));
}

TEST_F(EventSystemTest, CanvasGroupThatDoesNotBlockLetsTouchesThrough) {
    int backClicks = 0, frontClicks = 0;
    // Back, Panel and Front all contain the centre, so each tap lands on the same spot and the two
    // counters show who took it.
    auto& back = Element("Back", {0, 0}, {600, 600}).AddComponent<Button>();
    auto backConnection = back.onClick.Connect([&] { ++backClicks; });
    SceneObject& panel = Element("Panel", {0, 0}, {400, 400});
    auto& group = panel.AddComponent<CanvasGroup>();
    auto& front =
        Element("Front", {0, 0}, {200, 200}, &panel.GetTransform()).AddComponent<Button>();
    auto frontConnection = front.onClick.Connect([&] { ++frontClicks; });

    Tap({0, 0});
    EXPECT_EQ(frontClicks, 1);
    // The flag is on the panel but reaches Front below it as well, so the tap passes both and
    // lands on Back.
    group.blocksRaycasts = false;  // the whole panel becomes click-through
    Tap({0, 0});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 1);
    group.blocksRaycasts = true;
    // Blocking and reacting are separate: the hit stops at Front, whose click is refused, and Back
    // gets nothing, so neither counter moves.
    group.interactable = false;  // still blocks, but its button ignores the press
    Tap({0, 0});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 1);
    // The group's flag counts towards the button's own answer, though nothing was set on the
    // button.
    EXPECT_FALSE(front.IsInteractable());
}

TEST_F(EventSystemTest, MaskClipsHitsToItsRect) {
    SceneObject& viewport = Element("Viewport", {0, 0}, {400, 400});
    viewport.AddComponent<RectMask>();
    // Keeps the viewport's own image from taking the hit, so that nullptr below can only mean that
    // the row was clipped.
    viewport.GetComponent<Image>()->raycastTarget = false;
    // The row spans y from 100 to 500 and the mask ends at 200, so 150 is in both and 350 is on
    // the row only.
    SceneObject& content = Element("Row", {0, 300}, {400, 400}, &viewport.GetTransform());
    auto& ui = UiSystem::Of(scene);
    EXPECT_EQ(ui.RaycastTop(Screen({0, 150})), &content);  // inside both
    EXPECT_EQ(ui.RaycastTop(Screen({0, 350})), nullptr);   // on the row, outside the mask
    // A disabled mask no longer clips, which also proves that the row did reach 350 all along.
    viewport.GetComponent<RectMask>()->SetEnabled(false);
    EXPECT_EQ(ui.RaycastTop(Screen({0, 350})), &content);
}

TEST_F(EventSystemTest, DragOnAButtonGoesToTheParentThatDrags) {
    std::vector<std::string> log;
    SceneObject& list = Element("List", {0, 0}, {800, 800});
    auto& recorder = list.AddComponent<DragRecorder>();
    recorder.log = &log;
    recorder.name = "list";
    int clicks = 0;
    // The button takes the press but handles no drags, so the drag events have to find their
    // handler further up, on List.
    auto& item = Element("Item", {0, 0}, {200, 200}, &list.GetTransform()).AddComponent<Button>();
    auto connection = item.onClick.Connect([&] { ++clicks; });

    Drag({0, 0}, {0, 300});
    // Init, begin, at least one drag and end make four. The number of drag events in between is
    // left open, and the assertion must stop the test here because the entries are read next.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log.front(), "list:init");
    EXPECT_EQ(log[1], "list:begin");
    EXPECT_EQ(log.back(), "list:end");
    EXPECT_EQ(clicks, 0);  // a drag is not a click
    // Once the drag has taken over, the button must also let go of its press, or it would stay
    // held down.
    EXPECT_FALSE(item.IsPressed());
}

TEST_F(EventSystemTest, UnwantedDragsArePassedUpToTheParent) {
    std::vector<std::string> log;
    SceneObject& outer = Element("Outer", {0, 0}, {1000, 1000});
    auto& parent = outer.AddComponent<DragRecorder>();
    parent.log = &log;
    parent.name = "outer";
    SceneObject& inner = Element("Inner", {0, 0}, {600, 600}, &outer.GetTransform());
    inner.AddComponent<HalfZoneDragger>().log = &log;

    // The press is 100 above the centre of Inner, which reaches 300, so it falls in the upper
    // half.
    Drag({0, 100}, {200, 100});  // starts in the inner top half: handled there
    EXPECT_EQ(log.front(), "zone:init");
    EXPECT_EQ(log.back(), "zone:end");
    // Each drag is judged on its own; old zone entries would fail the prefix check below.
    log.clear();
    Drag({0, -100}, {200, -100});  // bottom half: every event bubbles to the outer
    ASSERT_FALSE(log.empty());
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // It would pass on an empty log, hence the assertion before it.
    for (const std::string& e : log)
        EXPECT_EQ(e.rfind("outer:", 0), 0u) << e;
    EXPECT_EQ(log.front(), "outer:init");
    EXPECT_EQ(log.back(), "outer:end");
}

TEST_F(EventSystemTest, SmallMovesStayClicks) {
    int clicks = 0;
    std::vector<std::string> log;
    SceneObject& list = Element("List", {0, 0}, {800, 800});
    auto& recorder = list.AddComponent<DragRecorder>();
    recorder.log = &log;
    recorder.name = "list";
    auto& item = Element("Item", {0, 0}, {200, 200}, &list.GetTransform()).AddComponent<Button>();
    auto connection = item.onClick.Connect([&] { ++clicks; });
    Drag({0, 0}, {0, 8});  // 4 screen pixels: under the drag threshold
    EXPECT_EQ(clicks, 1);
    // Init is sent for the press itself, before it is known whether a drag will follow, so it
    // arrives even though begin, drag and end do not.
    EXPECT_EQ(log, std::vector<std::string>{"list:init"});
}

}  // namespace
}  // namespace engine::ui
