// spin_wheel.cpp -- the wheel's pie, its spin on fixed steps and the eased wedge removal.
#include "screens/spin_wheel/spin_wheel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/image_cache.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/templates.h"
#include "model/gameplay/wheel/wheel_geometry.h"
#include "presentation/audio/sfx_manager.h"
#include "screens/common/debug_line.h"

namespace Ombrel::UI {

namespace {

using Controllers::DebugLine;
using Model::Gameplay::LandingWedge;
using Model::Gameplay::WedgeMiddleRotation;

// Lays out a wheel of prizes, spins it and takes won wedges out. Wedges, their images and their
// start angles lie in three lists that share one index. MakePie fills them and has to come first;
// StartSpinning and StopSpinning then only set flags and callbacks, while a routine moves the
// wheel step by step. The winner is read from the angle at which the wheel comes to rest. A spin
// and a removal exclude each other through isAnimating, which stays set until the wheel is still
// or the gap is closed.
float SmoothStep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return 3.0f * t * t - 2.0f * t * t * t;
}

float Lerp(float a, float b, float s) {
    return a + (b - a) * s;
}

}  // namespace

// Rebuilds the wheel around the first wedge element: the other old elements are destroyed, then
// the first is cloned until there is one per wedge. A missing template or an empty list is logged
// and leaves the present wheel as it was.
void SpinWheel::MakePie(std::vector<Wedge> wedges) {
    WedgeUIElem* first = WedgeTemplate.Get();
    if (!first || wedges.empty()) {
        engine::Log::Error("SpinWheel: a wheel needs its wedge template and one wedge at least");
        return;
    }
    for (std::size_t i = 1; i < _wedgeImages.size(); ++i)
        if (WedgeUIElem* old = _wedgeImages[i].Get())
            engine::Destroy(&old->GetObject());
    _wedges = std::move(wedges);
    const int n = static_cast<int>(_wedges.size());
    _wedgeImages.assign(1, engine::Handle<WedgeUIElem>(first));
    engine::Transform* parent = first->GetObject().GetTransform().Parent();
    for (int j = 1; j < n; ++j) {
        engine::SceneObject& copy = engine::Templates::Clone(first->GetObject(), parent, false);
        _wedgeImages.emplace_back(copy.GetComponent<WedgeUIElem>());
    }
    std::vector<float> sizes;
    for (const Wedge& w : _wedges)
        sizes.push_back(w.Size);
    const auto pie = Model::Gameplay::LayOutPie(sizes);
    _rotations = pie.startAngles;
    engine::ImageCache* images = engine::RenderSystem::Of(GetScene()).Images();
    const int palette = static_cast<int>(Colors.size());
    for (int j = 0; j < n; ++j) {
        WedgeUIElem* elem = _wedgeImages[static_cast<std::size_t>(j)].Get();
        if (!elem)
            continue;
        const auto index = static_cast<std::size_t>(j);
        if (auto* image = elem->Wedge.Get()) {
            image->type = engine::ui::ImageType::Filled;
            image->fillMethod = engine::ui::FillMethod::Radial360;
            image->fillOrigin = engine::ui::FillOrigin::Bottom;
            image->fillClockwise = true;
            // Without colours the template's own tint stays, and the index is never worked out for
            // an empty palette.
            if (palette > 0)
                image->color = Colors[static_cast<std::size_t>(
                    Model::Gameplay::WedgeColorIndex(j, n, palette))];
        }
        PlaceWedge(*elem, pie.startAngles[index], pie.fills[index]);
        if (auto* icon = elem->PrizeIcon.Get()) {
            icon->GetObject().SetActive(true);
            // A wedge without an icon name keeps the sprite its element already has.
            if (images && !_wedges[index].Icon.empty()) {
                const auto size = icon->Rect().sizeDelta;
                icon->sprite =
                    images->GetSprite("art/" + _wedges[index].Icon + ".svg",
                                      static_cast<int>(size.x), static_cast<int>(size.y));
            }
        }
    }
    // Records the wedge now under the pointer, so that the first turn does not click for it.
    _lastPointed = PointedWedge();
}

// The slice fills clockwise from the bottom over fill * 360 degrees, so half of that, negative for
// clockwise, points the icon down its middle. A fill of 0.25 covers 90 degrees and turns the pivot
// by -45.
void SpinWheel::PlaceWedge(WedgeUIElem& elem, float rotation, float fill) {
    elem.GetObject().GetTransform().SetLocalEulerAngles({0, 0, rotation});
    if (auto* image = elem.Wedge.Get())
        image->fillAmount = fill;
    if (auto* pivot = elem.IconPivot.Get())
        pivot->GetObject().GetTransform().SetLocalEulerAngles({0, 0, fill * -180.0f});
}

bool SpinWheel::StartSpinning(std::function<void()> fullSpeed) {
    if (isAnimating || spin || _wedges.empty())
        return false;
    _stoppedCallback = {};
    StopAllRoutines();
    // Both flags are set before the routine starts: its loop runs only while spin is true, and a
    // second call is refused from here on.
    spin = true;
    isAnimating = true;
    _routine = StartRoutine(SpinRoutine(std::move(fullSpeed)));
    return true;
}

// Only clears the flag; the routine notices at its next step and starts to brake, and isAnimating
// stays true until rest. A stop before full speed means the fullSpeed callback is not called.
bool SpinWheel::StopSpinning(StoppedCallback callback) {
    if (!spin)
        return false;
    _stoppedCallback = std::move(callback);
    spin = false;
    return true;
}

// The callback is taken by value because the routine outlives the call that started it.
engine::Routine SpinWheel::SpinRoutine(std::function<void()> fullSpeed) {
    DebugLine("START SPINNING");
    co_await engine::NextFrame();
    bool pending = static_cast<bool>(fullSpeed);
    while (spin) {
        const float dt = GetTime().FixedDeltaTime();
        // With the default values the first spin needs (640 - 180) / 300, about 1.5 seconds, to
        // reach full speed. The min keeps the speed exactly at the maximum, which the test below
        // relies on.
        StartSpinSpeed = std::min(MaxSpinSpeed, StartSpinSpeed + SpinAcceleration * dt);
        if (pending && StartSpinSpeed >= MaxSpinSpeed) {
            DebugLine("SPINNING MAX SPEED");
            pending = false;
            fullSpeed();
        }
        Turn(StartSpinSpeed * dt);
        co_await engine::WaitForFixedStep();
    }
    DebugLine("STOP SPINNING");
    // From 640 at 200 per second squared the wheel takes 3.2 seconds and about 1024 degrees to
    // stop. The speed ends at zero or slightly below, so the next spin accelerates from rest.
    while (StartSpinSpeed > 0.0f) {
        const float dt = GetTime().FixedDeltaTime();
        StartSpinSpeed -= SpinDeceleration * dt;
        Turn(StartSpinSpeed * dt);  // the last step may turn slightly back
        co_await engine::WaitForFixedStep();
    }
    const int landing = PointedWedge();
    // This angle is only for the debug line; the winner comes from landing.
    float a = Model::Gameplay::NormalizeDegrees(Rotation()) - 180.0f;
    if (a < 0.0f)
        a += 360.0f;
    DebugLine("rotation " + std::to_string(a));
    // Cleared before the callback, which could not otherwise call RemoveWedge. The callback is
    // moved out first, so the member is already empty while it runs.
    isAnimating = false;
    StoppedCallback callback = std::move(_stoppedCallback);
    _stoppedCallback = {};
    if (callback && landing >= 0 && landing < RemainingWedges()) {
        // A copy, because RemoveWedge called from the callback sets the stored wedge's size to
        // zero at once.
        const Wedge won = _wedges[static_cast<std::size_t>(landing)];
        callback(won, landing);
    }
}

void SpinWheel::Turn(float degrees) {
    SetRotation(Rotation() + degrees);
    Tick();
}

// Compares only the wedge at the end of a step with the last one, so a step gives one click at
// most. The kick is only stored here; Update applies it to the pointer.
void SpinWheel::Tick() {
    const int pointed = PointedWedge();
    if (pointed == _lastPointed)
        return;
    _lastPointed = pointed;
    ++_ticks;
    _pointerAngle = kPointerKickDegrees;
    if (TickSfx)
        if (auto* sfx = Util::SfxManager::Instance(GetScene()))
            sfx->Play(TickSfx.get());
}

void SpinWheel::Update() {
    engine::ui::RectTransform* pointer = Pointer.Get();
    if (!pointer || _pointerAngle == 0.0f)
        return;
    // Exponential decay settles at the same pace at any frame rate. From 18 degrees to the 0.05
    // cut-off takes about 0.4 seconds; after one last write of zero, Update returns early.
    _pointerAngle *= std::exp(-kPointerSettlePerSecond * GetTime().DeltaTime());
    if (std::fabs(_pointerAngle) < 0.05f)
        _pointerAngle = 0.0f;
    pointer->GetObject().GetTransform().SetLocalEulerAngles({0, 0, _pointerAngle});
}

float SpinWheel::Rotation() const {
    return GetObject().GetTransform().LocalEulerAngles().z;
}

void SpinWheel::SetRotation(float degrees) {
    // Kept in [0, 360) so long spins lose no precision.
    GetObject().GetTransform().SetLocalEulerAngles(
        {0, 0, Model::Gameplay::NormalizeDegrees(degrees)});
}

int SpinWheel::PointedWedge() const {
    return LandingWedge(_rotations, Rotation());
}

void SpinWheel::CenterWedge(int wedgeIndex) {
    if (wedgeIndex < 0 || wedgeIndex >= RemainingWedges())
        return;
    SetRotation(WedgeMiddleRotation(_rotations, wedgeIndex));
    // Updated directly instead of through Tick, so the jump makes no click.
    _lastPointed = PointedWedge();
}

// Gives the wedge's start angle in the pie, not the wheel's own rotation. A bad index gives 0,
// which is also a possible start angle.
float SpinWheel::GetRotation(int wedgeIndex) const {
    if (wedgeIndex < 0 || wedgeIndex >= static_cast<int>(_rotations.size()))
        return 0.0f;
    return _rotations[static_cast<std::size_t>(wedgeIndex)];
}

bool SpinWheel::RemoveWedge(int removedIndex, std::function<void()> done) {
    if (isAnimating || spin)
        return false;
    // The wheel always keeps one wedge (the first is its template).
    if (removedIndex < 0 || removedIndex >= RemainingWedges() || RemainingWedges() < 2) {
        engine::Log::Error("SpinWheel: no wedge " + std::to_string(removedIndex) +
                           " to remove from a wheel of " + std::to_string(RemainingWedges()));
        return false;
    }
    isAnimating = true;
    // A size of zero keeps the wedge in the list but gives it no share of the new pie. With four
    // equal wedges the others grow from 1/4 to 1/3 while this one shrinks to nothing.
    _wedges[static_cast<std::size_t>(removedIndex)].Size = 0.0f;
    std::vector<WedgeInfo> prev, next;
    for (const auto& handle : _wedgeImages) {
        const WedgeUIElem* elem = handle.Get();
        const engine::ui::Image* image = elem ? elem->Wedge.Get() : nullptr;
        // A lost element still adds an entry, which keeps this list in step with the wedge
        // indices.
        prev.push_back({elem ? elem->GetObject().GetTransform().LocalEulerAngles().z : 0.0f,
                        image ? image->fillAmount : 0.0f});
    }
    std::vector<float> sizes;
    for (const Wedge& w : _wedges)
        sizes.push_back(w.Size);
    const auto pie = Model::Gameplay::LayOutPie(sizes);
    for (std::size_t i = 0; i < pie.fills.size(); ++i)
        next.push_back({pie.startAngles[i], pie.fills[i]});
    // The routine needs the old start angles as well, and the member is overwritten on the next
    // line.
    std::vector<float> prevStarts = _rotations;
    _rotations = pie.startAngles;
    _routine = StartRoutine(RemoveRoutine(std::move(prev), std::move(next), std::move(prevStarts),
                                          removedIndex, std::move(done)));
    return true;
}

engine::Routine SpinWheel::RemoveRoutine(std::vector<WedgeInfo> prev, std::vector<WedgeInfo> next,
                                         std::vector<float> prevStarts, int removed,
                                         std::function<void()> done) {
    // The turn begins at the middle of the removed wedge, the angle CenterWedge sets, and ends
    // where its empty slot lies in the new pie, so the gap closes under the pointer.
    const float wheelStart = WedgeMiddleRotation(prevStarts, removed);
    const float wheelEnd = WedgeMiddleRotation(_rotations, removed);
    const auto r = static_cast<std::size_t>(removed);
    if (WedgeUIElem* elem = _wedgeImages[r].Get())
        if (auto* icon = elem->PrizeIcon.Get())
            icon->GetObject().SetActive(false);
    const auto apply = [&](float s) {
        for (std::size_t i = 0; i < _wedgeImages.size() && i < next.size(); ++i)
            if (WedgeUIElem* elem = _wedgeImages[i].Get())
                PlaceWedge(*elem, Lerp(prev[i].Rotation, next[i].Rotation, s),
                           Lerp(prev[i].FillAmount, next[i].FillAmount, s));
        // The wheel's angle eases the short way round, as a rotation would.
        float delta = Model::Gameplay::NormalizeDegrees(wheelEnd - wheelStart);
        // From 10 to 350 the difference is 340, which becomes -20; from 350 to 10 it is 20 and
        // stays.
        if (delta > 180.0f)
            delta -= 360.0f;
        SetRotation(wheelStart + delta * s);
    };
    float t = 0.0f;
    while (t < 1.0f) {
        apply(SmoothStep(t));
        t += kRemovalRate * GetTime().DeltaTime();
        co_await engine::NextFrame();
    }
    // End exactly on the new pie, so the remaining wedges close the circle.
    apply(1.0f);
    if (WedgeUIElem* elem = _wedgeImages[r].Get())
        engine::Destroy(&elem->GetObject());
    // The three lists lose the same index together, and only now, since the animation above still
    // addressed the wedges by their old indices.
    _wedgeImages.erase(_wedgeImages.begin() + removed);
    _wedges.erase(_wedges.begin() + removed);
    _rotations.erase(_rotations.begin() + removed);
    // Later wedges have moved down by one, so the remembered index is read afresh; a stale one
    // could click at the next turn.
    _lastPointed = PointedWedge();
    // Cleared before done is called, or a new spin or removal requested from it would be refused.
    isAnimating = false;
    if (done)
        done();
}

}  // namespace Ombrel::UI
