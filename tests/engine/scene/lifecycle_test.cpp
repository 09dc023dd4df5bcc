// Scene objects and components: lifecycle order, destruction, handles, lookups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// Each test drives a Scene by hand, calling AdvanceFrame in 0.1 s steps, and then checks what
// components, handles, lookups, layers and the log report. Recorder appends every hook it receives
// to a vector owned by the test, so the order of hooks across objects can be compared as one list
// of strings. Destruction tests keep a Handle beside the raw reference, because only the handle
// may be asked once the object is gone. Where an error or exception is expected, a LogCapture is
// created before the step that logs it.
constexpr double kFrame = 0.1;

// Records every hook it receives as "name:Hook".
class Recorder : public Component {
public:
    // The component keeps only a pointer to the vector and writes to it as late as OnDestroy, so
    // the vector must live longer than the component.
    explicit Recorder(std::vector<std::string>* log, std::string name = "r")
        : _log(log), _name(std::move(name)) {}
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override { Add("Update"); }
    void PostUpdate() override { Add("PostUpdate"); }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }

private:
    void Add(const char* hook) { _log->push_back(_name + ":" + hook); }
    std::vector<std::string>* _log;
    std::string _name;
};

class Plain : public Component {};
class Derived : public Plain {};

TEST(Lifecycle, OrderOverTwoFramesAndDestroy) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    // The fixed step equals the frame length, so one FixedUpdate is due per frame and the expected
    // lists can be exact.
    scene.GetTime().SetFixedDeltaTime(0.1f);
    SceneObject& o = scene.CreateObject("o");
    o.AddComponent<Recorder>(&log);
    // On an active object, both hooks have run by the time AddComponent returns; Start is held
    // back until the first frame.
    EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    log.clear();
    scene.AdvanceFrame(kFrame);
    EXPECT_EQ(log,
              (std::vector<std::string>{"r:Start", "r:FixedUpdate", "r:Update", "r:PostUpdate"}));
    log.clear();
    Destroy(&o);
    EXPECT_TRUE(log.empty());  // deferred to the frame's end
    scene.AdvanceFrame(kFrame);
    // Start is missing because it runs once. The marked object still gets a full frame of updates,
    // and only then OnDisable followed by OnDestroy.
    EXPECT_EQ(log, (std::vector<std::string>{"r:FixedUpdate", "r:Update", "r:PostUpdate",
                                             "r:OnDisable", "r:OnDestroy"}));
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST(Lifecycle, InactiveObjectWakesWhenActivated) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    SceneObject& parent = scene.CreateObject("parent");
    parent.SetActive(false);
    // The child's own active flag is left alone here; it is inactive only through its parent.
    SceneObject& child = scene.CreateObject("child", &parent.GetTransform());
    child.AddComponent<Recorder>(&log);
    scene.AdvanceFrame(kFrame);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    parent.SetActive(true);
    // Waking happens inside SetActive, with no frame in between, and reaches down to the child's
    // components.
    EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    parent.SetActive(false);
    parent.SetActive(true);
    // The log was not cleared, so this is the whole history: a second activation repeats OnEnable
    // but not Awake.
    EXPECT_EQ(log,
              (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:OnDisable", "r:OnEnable"}));
}

TEST(Lifecycle, DisabledComponentStartsWhenEnabled) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    // The two frames below add up to 0.2 s, well short of this 1 s step, so no FixedUpdate appears
    // in the expected list.
    scene.GetTime().SetFixedDeltaTime(1.0f);
    SceneObject& o = scene.CreateObject("o");
    auto& r = o.AddComponent<Recorder>(&log);
    r.SetEnabled(false);
    // Drops the hooks logged during setup, so the next check covers the disabled frame alone.
    log.clear();
    scene.AdvanceFrame(kFrame);
    EXPECT_TRUE(log.empty());
    r.SetEnabled(true);
    scene.AdvanceFrame(kFrame);
    // Start was not used up by the frame spent disabled. It runs in the first frame that finds the
    // component enabled, after OnEnable and ahead of Update.
    EXPECT_EQ(log, (std::vector<std::string>{"r:OnEnable", "r:Start", "r:Update", "r:PostUpdate"}));
}

TEST(Lifecycle, NeverAwokenComponentGetsNoOnDestroy) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    // Must come before AddComponent: on an active object the component would wake at once and the
    // case would be lost.
    o.SetActive(false);
    o.AddComponent<Recorder>(&log);
    DestroyImmediate(&o);
    // OnDestroy is paired with Awake, and OnDisable with OnEnable. A component that had neither of
    // the first hooks gets neither of the closing ones.
    EXPECT_TRUE(log.empty());
}

TEST(Destroy, DeferredDelayedAndImmediate) {
    Scene scene;
    SceneObject& a = scene.CreateObject("a");
    SceneObject& b = scene.CreateObject("b");
    SceneObject& c = scene.CreateObject("c");
    // The handles are taken while all three objects exist; after destruction the references a, b
    // and c must not be touched.
    Handle<SceneObject> ha = a, hb = b, hc = c;
    Destroy(&a);
    // With frames of 0.1 s, a 0.25 s delay is still running at 0.1 and 0.2 and has passed at 0.3,
    // so b goes in the third frame.
    Destroy(&b, 0.25f);
    EXPECT_TRUE(ha.IsAlive());
    // A marked object is in between: still alive for handles, yet already reporting that it is
    // being destroyed.
    EXPECT_TRUE(a.IsDestroying());
    DestroyImmediate(&c);
    EXPECT_FALSE(hc.IsAlive());
    EXPECT_EQ(hc.Get(), nullptr);
    scene.AdvanceFrame(kFrame);
    EXPECT_FALSE(ha.IsAlive());
    EXPECT_TRUE(hb.IsAlive());
    scene.AdvanceFrame(kFrame);  // 0.2 s
    EXPECT_TRUE(hb.IsAlive());
    scene.AdvanceFrame(kFrame);  // 0.3 s
    EXPECT_FALSE(hb.IsAlive());
    // Both calls accept null and do nothing, so callers may pass the result of Get() on a dead
    // handle.
    Destroy(nullptr);
    DestroyImmediate(nullptr);
}

TEST(Destroy, DelayedDestroyWaitsForGameTime) {
    Scene scene;
    Handle<SceneObject> h = scene.CreateObject("a");
    Destroy(h.Get(), 0.5f);
    // At scale 0 the 20 frames below pass 2 s of real time but no game time, so the 0.5 s delay
    // does not count down.
    scene.GetTime().SetTimeScale(0.0f);
    for (int i = 0; i < 20; ++i)
        scene.AdvanceFrame(kFrame);
    EXPECT_TRUE(h.IsAlive());
    scene.GetTime().SetTimeScale(1.0f);
    // Five frames of 0.1 s at scale 1 supply the 0.5 s of game time the delay needs.
    for (int i = 0; i < 5; ++i)
        scene.AdvanceFrame(kFrame);
    EXPECT_FALSE(h.IsAlive());
}

TEST(Destroy, ChildrenGoWithTheirParentAndSlotsAreNotConfused) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    SceneObject& parent = scene.CreateObject("p");
    parent.AddComponent<Recorder>(&log, "p");
    SceneObject& child = scene.CreateObject("c", &parent.GetTransform());
    child.AddComponent<Recorder>(&log, "c");
    Handle<SceneObject> hc = child;
    // Drops the Awake and OnEnable entries of both recorders, leaving only teardown to compare.
    log.clear();
    DestroyImmediate(&parent);
    // Teardown makes two passes over the subtree, parent first in each: everything is disabled
    // before anything gets OnDestroy. An OnDestroy hook may therefore count on the whole subtree
    // being disabled already.
    EXPECT_EQ(log, (std::vector<std::string>{"p:OnDisable", "c:OnDisable", "p:OnDestroy",
                                             "c:OnDestroy"}));
    EXPECT_FALSE(hc.IsAlive());
    // A new object may reuse the slot: the old handle still reports gone.
    SceneObject& fresh = scene.CreateObject("fresh");
    EXPECT_FALSE(hc.IsAlive());
    // The counterpart to the check above: a handle made for the new object is alive, so the old
    // handle is told apart by which object it was made for.
    EXPECT_TRUE(Handle<SceneObject>(fresh).IsAlive());
}

// Destroys a sibling during Update: the sibling gets no further calls this frame.
class Killer : public Component {
public:
    // Held as a handle rather than a pointer, so that an Update after the victim is gone passes
    // null to DestroyImmediate, which accepts it.
    Handle<SceneObject> victim;
    void Update() override { DestroyImmediate(victim.Get()); }
};

TEST(Destroy, ImmediateDestroyDuringUpdateSkipsTheVictim) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    SceneObject& killer = scene.CreateObject("k");
    SceneObject& victim = scene.CreateObject("v");
    // The killer is created and equipped first because the test needs its Update to run ahead of
    // the victim's; the other way round, "v:Update" would rightly be logged.
    killer.AddComponent<Killer>().victim = victim;
    victim.AddComponent<Recorder>(&log, "v");
    log.clear();
    scene.AdvanceFrame(kFrame);
    // Only Update is ruled out. Hooks that come earlier in the frame, such as Start, may be in the
    // log.
    for (const std::string& line : log)
        EXPECT_NE(line, "v:Update");
    EXPECT_EQ(scene.ObjectCount(), 1u);
}

TEST(Destroy, ComponentAloneAndTransformRefused) {
    Scene scene;
    LogCapture capture;
    SceneObject& o = scene.CreateObject("o");
    auto& p = o.AddComponent<Plain>();
    Handle<Plain> hp = p;
    // Given a component, Destroy marks that component alone; its object stays and is used again
    // below.
    Destroy(&p);
    EXPECT_EQ(o.GetComponent<Plain>(), nullptr);  // marked components are not found
    scene.AdvanceFrame(kFrame);
    EXPECT_FALSE(hp.IsAlive());
    Destroy(&o.GetTransform());
    // The Transform cannot be removed from its object, and the attempt logs an error. The count of
    // one also shows that destroying Plain logged none.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST(Scene, ChangeSceneKeepsSurvivors) {
    Scene scene;
    SceneObject& keep = scene.CreateObject("keep");
    SceneObject& keptChild = scene.CreateObject("child", &keep.GetTransform());
    keptChild.SetSurvivesSceneChange(true);  // marks the root
    Handle<SceneObject> gone = scene.CreateObject("gone");
    scene.ChangeScene();
    // No frame is advanced first: objects that do not survive are gone when ChangeScene returns.
    EXPECT_FALSE(gone.IsAlive());
    // The flag was set through the child, yet parent and child both remain, since survival is
    // decided for the whole tree at its root.
    EXPECT_EQ(scene.ObjectCount(), 2u);
    EXPECT_TRUE(keep.SurvivesSceneChange());
}

// An interface beside Component puts the component's base at an offset: the cached
// answers must still return the adjusted pointer, and tell types apart that share a base.
class Pressable {
public:
    virtual ~Pressable() = default;
    int presses = 0;
};
class PressablePanel : public Pressable, public Plain {};

TEST(Scene, ComponentLookupsAnsweredTwiceAgree) {
    Scene scene;
    SceneObject& a = scene.CreateObject("a");
    SceneObject& b = scene.CreateObject("b");
    auto& panel = a.AddComponent<PressablePanel>();
    auto& derived = b.AddComponent<Derived>();
    // The first round asks each question for the first time and the second repeats it, so
    // remembered answers, including the null ones, must match fresh ones.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(a.GetComponent<Pressable>(), static_cast<Pressable*>(&panel));
        EXPECT_EQ(a.GetComponent<Plain>(), static_cast<Plain*>(&panel));
        EXPECT_EQ(a.GetComponent<PressablePanel>(), &panel);
        EXPECT_EQ(a.GetComponent<Derived>(), nullptr);
        EXPECT_EQ(b.GetComponent<Pressable>(), nullptr);
        EXPECT_EQ(b.GetComponent<Plain>(), &derived);
        EXPECT_EQ(scene.FindObjectsOfType<Pressable>().size(), 1u);
        // A query by base type counts derived components too: the panel on a and the Derived on b.
        EXPECT_EQ(scene.FindObjectsOfType<Plain>().size(), 2u);
    }
    // Reads a field through the looked-up pointer; one that had not been adjusted to the Pressable
    // part would read other memory.
    EXPECT_EQ(a.GetComponent<Pressable>()->presses, 0);
}

TEST(Scene, ComponentLookups) {
    Scene scene;
    SceneObject& root = scene.CreateObject("root");
    SceneObject& mid = scene.CreateObject("mid", &root.GetTransform());
    // The tree is root, mid, leaf. Plain sits on root and Derived, which is also a Plain, on leaf,
    // so queries by base type have two possible answers.
    SceneObject& leaf = scene.CreateObject("leaf", &mid.GetTransform());
    auto& d = leaf.AddComponent<Derived>();
    auto& p = root.AddComponent<Plain>();
    EXPECT_EQ(root.GetComponentInChildren<Derived>(), &d);
    EXPECT_EQ(leaf.GetComponentInParent<Plain>(), &d);  // itself first
    EXPECT_EQ(mid.GetComponentInParent<Plain>(), &p);
    // The search includes the object it starts from: p on root itself and d on leaf.
    EXPECT_EQ(root.GetComponentsInChildren<Plain>().size(), 2u);
    // The existing component is returned; a second Plain would have a different address.
    EXPECT_EQ(&root.GetOrAddComponent<Plain>(), &p);
    EXPECT_NE(mid.GetComponent<Transform>(), nullptr);
    // Switching off mid hides leaf below it as well, so default searches lose d while those passed
    // true still find it.
    mid.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Derived>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Derived>(true), &d);
    EXPECT_EQ(scene.FindObjectsOfType<Plain>().size(), 1u);
    EXPECT_EQ(scene.FindObjectsOfType<Plain>(true).size(), 2u);
    EXPECT_EQ(scene.FindObjectOfType<Derived>(), nullptr);
    mid.SetActive(true);
    EXPECT_EQ(scene.FindObjectOfType<Derived>(), &d);
    EXPECT_EQ(scene.Find("leaf"), &leaf);
    // A path names each step from a root object down, while a bare name, as above, is found at
    // depth.
    EXPECT_EQ(scene.Find("root/mid/leaf"), &leaf);
    EXPECT_EQ(scene.Find("nope"), nullptr);
    // A type list that empties and fills again is still found.
    DestroyImmediate(&d);
    EXPECT_TRUE(scene.FindObjectsOfType<Derived>().empty());
    auto& d2 = mid.AddComponent<Derived>();
    EXPECT_EQ(scene.FindObjectOfType<Derived>(), &d2);
    int count = 0;
    scene.ForEachComponent<Plain>([&](Plain&) { ++count; });
    // One is p on root and the other d2 on mid; the destroyed d is no longer visited.
    EXPECT_EQ(count, 2);
}

class Spawned : public Component {};
class Late : public Component {};

// A callback run during a query adds the first live component of a new type and
// queries again; the outer walk must go on over what it started with.
TEST(Scene, QueryInsideAQueryThatAddsANewTypeIsSafe) {
    Scene scene;
    for (int i = 0; i < 3; ++i)
        scene.CreateObject("p").AddComponent<Plain>();
    scene.CreateObject("d").AddComponent<Derived>();
    int outer = 0;
    int inner = 0;
    scene.ForEachComponent<Plain>([&](Plain&) {
        ++outer;
        // Only the first callback adds objects, so the expected totals stay fixed.
        if (outer == 1) {
            scene.CreateObject("s").AddComponent<Spawned>();
            scene.CreateObject("l").AddComponent<Late>();
            inner += static_cast<int>(scene.FindObjectsOfType<Spawned>().size());
            inner += static_cast<int>(scene.FindObjectsOfType<Plain>().size());
            inner += scene.FindObjectOfType<Late>() ? 1 : 0;
        }
    });
    // Three Plain and one Derived. Spawned and Late derive straight from Component, so they do not
    // match the walk.
    EXPECT_EQ(outer, 4);
    // One Spawned, four Plain and one Late: inner queries see objects added moments before, even
    // while the outer walk is under way.
    EXPECT_EQ(inner, 1 + 4 + 1);
    EXPECT_EQ(scene.FindObjectsOfType<Spawned>().size(), 1u);
}

TEST(Scene, HandlesConvertAndCompare) {
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    Handle<Derived> d = o.AddComponent<Derived>();
    Handle<Component> asComponent = d;
    // As checks the real type of the component: a Derived seen as Component converts to Plain,
    // whereas asking for Transform below gives a dead handle.
    Handle<Plain> back = asComponent.As<Plain>();
    EXPECT_TRUE(back.IsAlive());
    EXPECT_TRUE(back == d);
    EXPECT_FALSE(asComponent.As<Transform>().IsAlive());
    Handle<SceneObject> none;
    EXPECT_FALSE(none);
    EXPECT_EQ(none.Get(), nullptr);
}

TEST(Layers, NamesAndMasks) {
    // Layer names are static state shared by every test in the process, so they are reset here and
    // again at the end.
    Layers::ResetNames();
    Layers::SetName(14, "Shield");
    Layers::SetName(9, "Piece");
    EXPECT_EQ(Layers::NameToLayer("Shield"), 14);
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Missing"), -1);
    EXPECT_EQ(Layers::LayerToName(9), "Piece");
    // The unknown name adds no bit, though its lookup gives -1. The result is 16384 + 512 = 16896.
    EXPECT_EQ(Layers::GetMask({"Shield", "Piece", "Missing"}), (1u << 14) | (1u << 9));
    // Created only now, so that nothing logged by the lookups above enters the error count.
    LogCapture capture;
    Layers::SetName(32, "Bad");
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    o.SetLayer(40);
    EXPECT_EQ(o.Layer(), 0);
    // One error for naming layer 32 and one for setting layer 40. Both are out of range, and the
    // object keeps layer 0.
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    Layers::ResetNames();
}

class Thrower : public Component {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST(Scene, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    LogCapture capture;
    scene.CreateObject("t").AddComponent<Thrower>();
    scene.CreateObject("r").AddComponent<Recorder>(&log);
    scene.AdvanceFrame(kFrame);
    EXPECT_EQ(capture.Count(LogLevel::Exception), 1);
    // The throw ends only the hook that raised it; another object's Update still runs in the same
    // frame.
    EXPECT_NE(std::find(log.begin(), log.end(), "r:Update"), log.end());
}

// Throws something that is not a std::exception.
struct NotAnException {};

TEST(Scene, AnyThrowFromASystemIsLoggedAndLaterFramesRun) {
    Scene scene;
    LogCapture capture;
    int runs = 0;
    SystemRegistration thrower = scene.AddSystem(FramePhase::BeforeUpdate, 0, "thrower", [&] {
        ++runs;
        throw NotAnException{};
    });
    scene.AdvanceFrame(kFrame);
    scene.AdvanceFrame(kFrame);
    // Throwing does not unregister the system, so it runs again in the second frame.
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(scene.GetTime().FrameCount(), 2);
    // The in-frame state is cleared even when a system throws; if it stuck, the scene would look
    // as if it were still inside a frame.
    EXPECT_FALSE(scene.InFrame());
    EXPECT_EQ(capture.Count(LogLevel::Exception), 2);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace engine
