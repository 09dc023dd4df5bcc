// tweens.cpp -- value tweens, punches, shakes, jumps and the Transform shortcuts.
#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/tween/tween_core.h"

namespace engine::tween {
namespace {

using detail::TweenCore;

// Arithmetic the value tweens need, for every value type they move.
float Add(float a, float b) {
    return a + b;
}
float Sub(float a, float b) {
    return a - b;
}
float Mul(float a, float s) {
    return a * s;
}
// ValueCore calls Add, Sub and Mul without a namespace, so a new value type needs all three
// overloads, placed above that template where its lookup finds them.
Vector2 Add(Vector2 a, Vector2 b) {
    return a + b;
}
Vector2 Sub(Vector2 a, Vector2 b) {
    return a - b;
}
Vector2 Mul(Vector2 a, float s) {
    return a * s;
}
Vector3 Add(Vector3 a, Vector3 b) {
    return a + b;
}
Vector3 Sub(Vector3 a, Vector3 b) {
    return a - b;
}
Vector3 Mul(Vector3 a, float s) {
    return a * s;
}
Color Add(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
// Nothing is clamped here. A fade from 1 to 0 gives a change of -1, which Apply must keep to reach
// 0.5 halfway.
Color Sub(Color a, Color b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
Color Mul(Color a, float s) {
    return {a.r * s, a.g * s, a.b * s, a.a * s};
}

// `given` holds the end value as the caller passed it. `start` and `end` are worked out later, in
// Begin or MakeFrom, so settings made right after creation still count.
template <class T>
struct ValueCore : TweenCore {
    std::function<T()> get;
    std::function<void(T)> set;
    T given{};
    T start{};
    T end{};
    bool haveStart = false;

    virtual T Current() { return get(); }
    virtual void Write(T value) { set(value); }
    virtual void AdjustEnd() {}

    void Begin() override {
        // MakeFrom has already fixed both ends. Without this test the first move would read the
        // value again and undo From().
        if (haveStart)
            return;
        haveStart = true;
        start = Current();
        // With a current value of 3 and a given 2, a relative tween ends at 5 and an absolute one
        // at 2.
        end = relative ? Add(start, given) : given;
        // Runs after `start` and `end` are both known, because an override may need to compare
        // them.
        AdjustEnd();
    }
    // Swaps the roles: the current value becomes the end and the given one the start. `relative`
    // is read here and Begin then returns early, so SetRelative has to come before From().
    void MakeFrom() override {
        // Read before Write below replaces it; this is the value the tween comes back to.
        T current = Current();
        start = relative ? Add(current, given) : given;
        end = current;
        haveStart = true;
        Write(start);
    }
    // The loop count is added to the progress, so incremental loops carry on from each other. From
    // 2 to 5 at eased 0.5 in loop 1, the change of 3 times 1.5 gives 6.5. `eased` is not clamped,
    // so an ease that overshoots carries the value past its end.
    void Apply(float eased, float, int loop) override {
        T change = Sub(end, start);
        Write(Add(start, Mul(change, eased + static_cast<float>(loop))));
    }
};

// Colour tween that moves only alpha (the others follow whatever else changes them).
struct AlphaCore final : ValueCore<float> {
    // These stand in for the inherited `get` and `set`, which stay empty. ValueCore reaches the
    // value only through Current and Write, and both are overridden here.
    std::function<Color()> getColor;
    std::function<void(Color)> setColor;
    float Current() override { return getColor().a; }
    // Reads the colour afresh on each write, so red, green and blue changed elsewhere meanwhile
    // are kept.
    void Write(float alpha) override { setColor(getColor().WithAlpha(alpha)); }
};

struct RotationCore final : ValueCore<Vector3> {
    RotateMode mode = RotateMode::Fast;
    // Moves the end to the equivalent angle nearest the start, axis by axis. From 350 to 10 the
    // difference is 20, so the end becomes 370 and the tween does not turn back through 340
    // degrees. In the other mode the end stays as given, so 0 to 720 makes two full turns.
    void AdjustEnd() override {
        if (mode != RotateMode::Fast)
            return;
        end = {start.x + mathf::DeltaAngle(start.x, end.x),
               start.y + mathf::DeltaAngle(start.y, end.y),
               start.z + mathf::DeltaAngle(start.z, end.z)};
    }
};

// Adds a fading sine wave along `punch` to the value found at the start. The loop number is
// ignored, so every loop swings around the same origin.
struct PunchCore final : TweenCore {
    std::function<Vector3()> get;
    std::function<void(Vector3)> set;
    Vector3 punch;
    Vector3 origin;
    int vibrato = kDefaultVibrato;
    float elasticity = kDefaultElasticity;

    void Begin() override { origin = get(); }
    // The sine makes `vibrato` half-waves, alternately out and back past the origin. With vibrato
    // 10 and elasticity 0.5, eased 0.05 gives 1 * 0.95 = 0.95 of the punch, and eased 0.15 gives
    // -0.5 * 0.85 = -0.425.
    void Apply(float eased, float, int) override {
        // Swings decay to nothing at the end, so the value returns exactly to its origin.
        float swing = std::sin(eased * static_cast<float>(vibrato) * kPi);
        // Negative swings are those past the origin. Elasticity 0 flattens them, leaving only the
        // outward ones.
        if (swing < 0.0f)
            swing *= elasticity;
        float amount = swing * (1.0f - eased);
        set(eased >= 1.0f ? origin : origin + punch * amount);
    }
};

// Begin draws the whole random path once and Apply only interpolates along it. The same progress
// therefore gives the same offset, which lets the tween run backwards or jump to a position.
struct ShakeCore final : TweenCore {
    std::function<Vector3()> get;
    std::function<void(Vector3)> set;
    Vector3 strength;
    Vector3 origin;
    int vibrato = kDefaultVibrato;
    float randomness = kDefaultShakeRandomness;
    bool fadeOut = true;
    ShakeMode mode = ShakeMode::Standard;
    std::vector<Vector2> points;  // offsets to pass through; the last is zero

    void Begin() override {
        origin = get();
        // `duration` is one loop and must be set before this runs. Vibrato 10 over 0.5 seconds
        // gives 5 points: 4 random ones and the closing zero. The minimum of 2 keeps at least one
        // random point and keeps the fade's divisor above zero.
        int count = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
        float angle = Random::Range(0.0f, 360.0f);
        float range = std::clamp(randomness, 0.0f, 180.0f);
        points.clear();
        for (int i = 0; i < count - 1; ++i) {
            if (i > 0) {
                // Standard mode turns back the opposite way, give or take `range`: after 30
                // degrees with range 90 it picks from -240 to -60. The angle may leave 0 to 360,
                // which sine and cosine accept.
                angle = mode == ShakeMode::FullyRandom
                            ? Random::Range(0.0f, 360.0f)
                            : angle - 180.0f + Random::Range(-range, range);
            }
            // With 5 points the random ones get amplitudes 1, 0.75, 0.5 and 0.25, and the closing
            // zero completes the fade.
            float amplitude =
                fadeOut ? static_cast<float>(count - 1 - i) / static_cast<float>(count - 1) : 1.0f;
            float r = angle * kDeg2Rad;
            // Each axis has its own strength, so the points lie on an ellipse. The z strength is
            // not used.
            points.push_back(
                {std::cos(r) * strength.x * amplitude, std::sin(r) * strength.y * amplitude});
        }
        points.push_back({0.0f, 0.0f});
    }
    void Apply(float eased, float, int) override {
        // The end writes the origin itself, free of rounding. The empty test also protects
        // `points.size() - 1` below, which would wrap around at zero.
        if (eased >= 1.0f || points.empty()) {
            set(origin);
            return;
        }
        // Progress is spread evenly over the points. With 5 points, eased 0.5 gives 2.5: index 2
        // and fraction 0.5, halfway from points[1] to points[2]. A negative eased value is raised
        // to 0, since it could not be converted to an unsigned index.
        float segment = std::max(0.0f, eased) * static_cast<float>(points.size());
        auto index = static_cast<std::size_t>(segment);
        // Just below 1 the product can round up to the number of points, one past the last index.
        index = std::min(index, points.size() - 1);
        float frac = segment - static_cast<float>(index);
        // The first segment leaves from a zero offset, so the shake starts without a jump.
        Vector2 from = index == 0 ? Vector2{} : points[index - 1];
        Vector2 offset = Vector2::Lerp(from, points[index], frac);
        set({origin.x + offset.x, origin.y + offset.y, origin.z});
    }
};

struct JumpCore final : TweenCore {
    std::function<Vector3()> get;
    std::function<void(Vector3)> set;
    Vector3 start;
    Vector3 end;
    float height = 0.0f;
    int jumps = 1;

    void Begin() override { start = get(); }
    // Travel follows the ease while the hops follow linear progress, so the hops take equal time
    // whatever the ease.
    void Apply(float eased, float linear, int) override {
        Vector3 p = Vector3::Lerp(start, end, eased);
        // The fraction is the progress within the current hop. With 2 jumps, linear 0.25 gives
        // 0.5, the top of the first hop.
        float f = std::fmod(linear * static_cast<float>(jumps), 1.0f);
        if (linear >= 1.0f)
            f = 0.0f;
        // 4f(1 - f) is 0 at both ends of a hop and 1 in its middle, so `height` is the rise above
        // the straight path.
        p.y += height * 4.0f * f * (1.0f - f);
        set(p);
    }
};

detail::TweenManager& Manager(Scene& scene) {
    return scene.GetExtension<detail::TweenManager>();
}

// Every maker in this file ends here, with its core already filled in. A negative duration becomes
// 0. The manager is handed the same core that the returned handle shares, so later settings reach
// the running tween.
template <class CoreT>
Tween Register(Scene& scene, std::shared_ptr<CoreT> core, float duration, Handle<Object> target) {
    core->duration = std::max(0.0f, duration);
    core->target = target;
    Manager(scene).Add(core);
    return Tween(std::move(core));
}

template <class T>
Tween MakeValue(Scene& scene, std::function<T()> get, std::function<void(T)> set, T end,
                float duration, Handle<Object> target) {
    auto core = std::make_shared<ValueCore<T>>();
    core->get = std::move(get);
    core->set = std::move(set);
    core->given = end;
    return Register(scene, core, duration, target);
}

// The shortcuts capture a raw Transform pointer in their getters and setters. This handle is what
// lets TargetGone notice that the pointer is no longer usable, so no shortcut may leave it out.
Handle<Object> TargetOf(Transform& t) {
    return Handle<Object>(&t);
}

}  // namespace

Tween To(Scene& scene, std::function<float()> get, std::function<void(float)> set, float end,
         float duration, Handle<Object> target) {
    return MakeValue<float>(scene, std::move(get), std::move(set), end, duration, target);
}
Tween To(Scene& scene, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end,
         float duration, Handle<Object> target) {
    return MakeValue<Vector2>(scene, std::move(get), std::move(set), end, duration, target);
}
Tween To(Scene& scene, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
         float duration, Handle<Object> target) {
    return MakeValue<Vector3>(scene, std::move(get), std::move(set), end, duration, target);
}
Tween To(Scene& scene, std::function<Color()> get, std::function<void(Color)> set, Color end,
         float duration, Handle<Object> target) {
    return MakeValue<Color>(scene, std::move(get), std::move(set), end, duration, target);
}

Tween ToAlpha(Scene& scene, std::function<Color()> get, std::function<void(Color)> set,
              float endAlpha, float duration, Handle<Object> target) {
    auto core = std::make_shared<AlphaCore>();
    core->getColor = std::move(get);
    core->setColor = std::move(set);
    // An ordinary float tween from here on: SetRelative and From() act on alpha alone.
    core->given = endAlpha;
    return Register(scene, core, duration, target);
}

Tween ToRotation(Scene& scene, std::function<Vector3()> get, std::function<void(Vector3)> set,
                 Vector3 end, float duration, RotateMode mode, Handle<Object> target) {
    auto core = std::make_shared<RotationCore>();
    core->get = std::move(get);
    core->set = std::move(set);
    core->given = end;
    core->mode = mode;
    return Register(scene, core, duration, target);
}

Tween Punch(Scene& scene, std::function<Vector3()> get, std::function<void(Vector3)> set,
            Vector3 punch, float duration, int vibrato, float elasticity, Handle<Object> target) {
    auto core = std::make_shared<PunchCore>();
    core->get = std::move(get);
    core->set = std::move(set);
    core->punch = punch;
    // Zero would make the sine 0 throughout, with no movement at all, and a negative count would
    // swing the wrong way first.
    core->vibrato = std::max(1, vibrato);
    core->elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    // Linear progress spaces the swings evenly. A later SetEase replaces it and bunches them up.
    core->ease = Ease::Linear;
    return Register(scene, core, duration, target);
}

Tween Shake(Scene& scene, std::function<Vector3()> get, std::function<void(Vector3)> set,
            float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut,
            ShakeMode mode, Handle<Object> target) {
    auto core = std::make_shared<ShakeCore>();
    core->get = std::move(get);
    core->set = std::move(set);
    core->strength = strength;
    core->vibrato = std::max(1, vibrato);
    // Stored as given; Begin clamps it to 0 to 180.
    core->randomness = randomness;
    core->fadeOut = fadeOut;
    core->mode = mode;
    core->ease = Ease::Linear;
    return Register(scene, core, duration, target);
}

// Starts with duration 0 and no target, so TargetGone stays false until SetTarget names one.
Tween NewSequence(Scene& scene) {
    return Register(scene, std::make_shared<detail::SequenceCore>(), 0.0f, {});
}

// [SECTION] Transform shortcuts

Tween Move(Transform& t, Vector3 end, float duration) {
    Transform* p = &t;
    return To(
        t.GetScene(), [p] { return p->Position(); }, [p](Vector3 v) { p->SetPosition(v); }, end,
        duration, TargetOf(t));
}

Tween LocalMove(Transform& t, Vector3 end, float duration) {
    Transform* p = &t;
    return To(
        t.GetScene(), [p] { return p->LocalPosition(); },
        [p](Vector3 v) { p->SetLocalPosition(v); }, end, duration, TargetOf(t));
}

namespace {
// Axis 0 is x and any other value is y. The getter and setter must use the same space, which
// `local` picks for both.
Tween MoveAxis(Transform& t, float end, float duration, bool local, int axis) {
    Transform* p = &t;
    auto get = [p, local, axis] {
        Vector3 v = local ? p->LocalPosition() : p->Position();
        return axis == 0 ? v.x : v.y;
    };
    auto set = [p, local, axis](float value) {
        // Reads the whole position again and replaces one component, so MoveX and MoveY can run on
        // the same transform together without undoing each other.
        Vector3 v = local ? p->LocalPosition() : p->Position();
        (axis == 0 ? v.x : v.y) = value;
        if (local) {
            p->SetLocalPosition(v);
        } else {
            p->SetPosition(v);
        }
    };
    return To(t.GetScene(), get, set, end, duration, TargetOf(t));
}

Tween JumpImpl(Transform& t, Vector3 end, float height, int jumps, float duration, bool local) {
    Transform* p = &t;
    auto core = std::make_shared<JumpCore>();
    core->get = [p, local] { return local ? p->LocalPosition() : p->Position(); };
    core->set = [p, local](Vector3 v) {
        if (local) {
            p->SetLocalPosition(v);
        } else {
            p->SetPosition(v);
        }
    };
    // In the same space as the getter: world for Jump, local for LocalJump.
    core->end = end;
    core->height = height;
    // With 0 jumps the hop fraction would stay 0 and the path would be flat.
    core->jumps = std::max(1, jumps);
    return Register(t.GetScene(), core, duration, TargetOf(t));
}
}  // namespace

Tween MoveX(Transform& t, float end, float duration) {
    return MoveAxis(t, end, duration, false, 0);
}
Tween MoveY(Transform& t, float end, float duration) {
    return MoveAxis(t, end, duration, false, 1);
}
Tween LocalMoveX(Transform& t, float end, float duration) {
    return MoveAxis(t, end, duration, true, 0);
}
Tween LocalMoveY(Transform& t, float end, float duration) {
    return MoveAxis(t, end, duration, true, 1);
}

Tween Scale(Transform& t, Vector3 end, float duration) {
    Transform* p = &t;
    return To(
        t.GetScene(), [p] { return p->LocalScale(); }, [p](Vector3 v) { p->SetLocalScale(v); }, end,
        duration, TargetOf(t));
}

Tween Scale(Transform& t, float end, float duration) {
    // Sets all three axes, z included, to the same end scale.
    return Scale(t, Vector3{end, end, end}, duration);
}

Tween Rotate(Transform& t, Vector3 endDegrees, float duration, RotateMode mode) {
    Transform* p = &t;
    return ToRotation(
        t.GetScene(), [p] { return p->EulerAngles(); }, [p](Vector3 v) { p->SetEulerAngles(v); },
        endDegrees, duration, mode, TargetOf(t));
}

Tween LocalRotate(Transform& t, Vector3 endDegrees, float duration, RotateMode mode) {
    Transform* p = &t;
    return ToRotation(
        t.GetScene(), [p] { return p->LocalEulerAngles(); },
        [p](Vector3 v) { p->SetLocalEulerAngles(v); }, endDegrees, duration, mode, TargetOf(t));
}

Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    // The punch is added to the scale, not multiplied. At scale 1, a punch of 0.2 with the default
    // vibrato reaches about 1.19 on the first swing.
    return Punch(
        t.GetScene(), [p] { return p->LocalScale(); }, [p](Vector3 v) { p->SetLocalScale(v); },
        punch, duration, vibrato, elasticity, TargetOf(t));
}

Tween PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    return Punch(
        t.GetScene(), [p] { return p->LocalPosition(); },
        [p](Vector3 v) { p->SetLocalPosition(v); }, punch, duration, vibrato, elasticity,
        TargetOf(t));
}

Tween ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                    bool fadeOut, ShakeMode mode) {
    // The Vector3 argument selects the overload below, so this does not call itself.
    return ShakePosition(t, duration, Vector3{strength, strength, 0.0f}, vibrato, randomness,
                         fadeOut, mode);
}

Tween ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                    bool fadeOut, ShakeMode mode) {
    Transform* p = &t;
    return Shake(
        t.GetScene(), [p] { return p->LocalPosition(); },
        [p](Vector3 v) { p->SetLocalPosition(v); }, duration, strength, vibrato, randomness,
        fadeOut, mode, TargetOf(t));
}

Tween Jump(Transform& t, Vector3 end, float height, int jumps, float duration) {
    return JumpImpl(t, end, height, jumps, duration, false);
}

Tween LocalJump(Transform& t, Vector3 end, float height, int jumps, float duration) {
    return JumpImpl(t, end, height, jumps, duration, true);
}

// [SECTION] by target

int Kill(Handle<Object> target, bool complete) {
    // The scene is reached through the object, so an empty handle or a destroyed target answers 0
    // here.
    Object* o = target.Get();
    if (!o)
        return 0;
    // FindExtension can answer null, which is taken as a scene with no tweens to stop. KillAll and
    // ActiveCount do the same.
    auto* manager = o->GetScene().FindExtension<detail::TweenManager>();
    return manager ? manager->KillTarget(target, complete) : 0;
}

int Complete(Handle<Object> target) {
    return Kill(target, true);
}

void KillAll(Scene& scene, bool complete) {
    if (auto* manager = scene.FindExtension<detail::TweenManager>())
        manager->KillAll(complete);
}

int ActiveCount(Scene& scene) {
    auto* manager = scene.FindExtension<detail::TweenManager>();
    return manager ? manager->ActiveCount() : 0;
}

}  // namespace engine::tween
