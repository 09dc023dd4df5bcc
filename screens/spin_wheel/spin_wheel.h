// spin_wheel.h -- the wheel of boosters: a pie of equal wedges that accelerates when
// spun, holds full speed until stopped, decelerates to rest, and tells which wedge rests
// under the pointer. A won wedge can be taken out with a half-second eased animation.
//
// The spin advances once per fixed step; speeds are degrees per second, accelerations
// degrees per second squared. The wheel turns counter-clockwise (positive z) while its
// wedges run clockwise from angle 0, so the pointer meets them in order; a click plays
// each time another wedge comes under it.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"
#include "engine/ui/rect_transform.h"
#include "model/gameplay/asset.h"
#include "model/gameplay/audio_event.h"
#include "screens/spin_wheel/wedge.h"
#include "screens/spin_wheel/wedge_ui_elem.h"

namespace Ombrel::UI {

class SpinWheel final : public engine::Component {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.SpinWheel";
    // A removal runs this many times its length per second of game time (half a second).
    static constexpr float kRemovalRate = 2.0f;

    using StoppedCallback = std::function<void(const Wedge&, int)>;

    // Editor-set. The template is also the first wedge.
    engine::Handle<WedgeUIElem> WedgeTemplate;
    std::vector<engine::Color> Colors;
    // Also the current speed: a spin again starts from where the last one ended.
    float StartSpinSpeed = 180.0f;
    float SpinAcceleration = 300.0f;
    float SpinDeceleration = 200.0f;
    float MaxSpinSpeed = 640.0f;
    Model::Gameplay::Asset<Model::Gameplay::AudioEvent> TickSfx;
    // The pointer flicks back at each passing wedge and settles again (optional).
    engine::Handle<engine::ui::RectTransform> Pointer;
    static constexpr float kPointerKickDegrees = -18.0f;
    static constexpr float kPointerSettlePerSecond = 14.0f;

    void Update() override;

    // Builds the wheel from `wedges` (at least one).
    void MakePie(std::vector<Wedge> wedges);
    // False while a spin or a removal runs. `fullSpeed` is called once at full speed.
    bool StartSpinning(std::function<void()> fullSpeed);
    // False unless the wheel is accelerating or holding speed.
    bool StopSpinning(StoppedCallback callback);
    // False while animating; `done` is called once the wedge is gone.
    bool RemoveWedge(int removedIndex, std::function<void()> done);
    // Turns the wheel at once so the middle of the wedge is under the pointer.
    void CenterWedge(int wedgeIndex);
    float GetRotation(int wedgeIndex) const;
    int RemainingWedges() const { return static_cast<int>(_wedges.size()); }

    // The wheel's rotation about the screen axis, degrees.
    float Rotation() const;
    void SetRotation(float degrees);
    bool IsSpinning() const { return spin; }
    bool IsAnimating() const { return isAnimating; }
    const std::vector<Wedge>& Wedges() const { return _wedges; }
    const std::vector<engine::Handle<WedgeUIElem>>& WedgeImages() const { return _wedgeImages; }
    // The wedge under the pointer now.
    int PointedWedge() const;
    // Clicks played since the wheel was built (one per wedge passing the pointer).
    int Ticks() const { return _ticks; }

private:
    struct WedgeInfo {
        float Rotation = 0.0f;
        float FillAmount = 0.0f;
    };

    engine::Routine SpinRoutine(std::function<void()> fullSpeed);
    engine::Routine RemoveRoutine(std::vector<WedgeInfo> prev, std::vector<WedgeInfo> next,
                                  std::vector<float> prevStarts, int removed,
                                  std::function<void()> done);
    void Turn(float degrees);
    void PlaceWedge(WedgeUIElem& elem, float rotation, float fill);
    void Tick();

    std::vector<float> _rotations;
    std::vector<engine::Handle<WedgeUIElem>> _wedgeImages;
    std::vector<Wedge> _wedges;
    StoppedCallback _stoppedCallback;
    engine::RoutineHandle _routine;
    int _lastPointed = -1;
    int _ticks = 0;
    float _pointerAngle = 0.0f;
    bool spin = false;
    bool isAnimating = false;
};

}  // namespace Ombrel::UI
