// player.cpp -- input, aiming, the volley and the walk of the shooter.
#include "gameplay/shooting/player.h"

#include <cmath>
#include <limits>

#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_system.h"
#include "framework/util/vector2_extensions.h"
#include "gameplay/board/board.h"
#include "gameplay/board/layers.h"
#include "gameplay/common/match_art.h"
#include "gameplay/common/match_feedback.h"
#include "gameplay/common/match_materials.h"
#include "gameplay/common/object_templates.h"
#include "gameplay/common/sprite_animator.h"
#include "gameplay/shooting/aim_angles.h"
#include "gameplay/shooting/bullet.h"
#include "gameplay/shooting/gun_indicator_controller.h"
#include "gameplay/shooting/gun_volley.h"

namespace Ombrel::Gameplay {

namespace tw = engine::tween;
using Util::Vector2Extensions;

namespace {
// Turns a pointer drag into a volley: a press shows one aim line per gun bullet, dragging
// validates and redraws them, and a release fires if the first line is still visible. Shoot then
// hands this object to FireVolley as the bullet generator, which calls back into StartShooting,
// FiredShot and GenerateBullet. The _dragging and _shooting flags gate input, so no new aim starts
// during a volley. InitializeCharacter has to run before InitializeGun, which puts the gun's art
// on renderers found in the character graphic. Scene objects are held through handles and checked
// on each use, since they can be destroyed in between.
engine::SpriteRenderer* FindNamedRenderer(engine::SceneObject& root, const std::string& name) {
    for (auto* r : root.GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        if (r->GetObject().Name() == name)
            return r;
    }
    return nullptr;
}
}  // namespace

engine::Vector2 Player::Position2D() const {
    const engine::Vector3 p = GetTransform().Position();
    return {p.x, p.y};
}

void Player::PlayAnimation(const std::string& state) {
    if (auto* a = _animator.Get())
        a->Play(state);
}

void Player::InitializeCharacter(const Model::Gameplay::Character& character) {
    _character = &character;
    if (auto* old = _characterObject.Get())
        engine::DestroyImmediate(old);
    engine::SceneObject& made =
        ObjectTemplates::Of(GetScene()).Instantiate(character.ingameTemplate, &GetTransform());
    made.GetTransform().SetLocalPosition({characterOffset.x, characterOffset.y, 0.0f});
    _characterObject = made.GetHandle();
    _animator = engine::Handle<SpriteAnimator>(made.GetComponentInChildren<SpriteAnimator>(true));
    _gunSpriteOff = engine::Handle<engine::SpriteRenderer>(FindNamedRenderer(made, "WeaponOff"));
    _gunSpriteOn = engine::Handle<engine::SpriteRenderer>(FindNamedRenderer(made, "WeaponOn"));
}

// Replaces the gun, its stats and all aim lines. A null gun is accepted: the old lines are removed
// and the method stops there, leaving no indicator and so nothing that can fire.
void Player::InitializeGun(Model::Gameplay::Asset<Model::Gameplay::Gun> gun, int power, int shots,
                           BulletMaterials bulletMaterial, bool sight) {
    for (auto& h : _indicators) {
        if (auto* i = h.Get())
            engine::DestroyImmediate(&i->GetObject());
    }
    _indicators.clear();
    _gun = std::move(gun);
    _power = power;
    _shots = shots;
    _bulletMaterial = std::move(bulletMaterial);
    if (!_gun)
        return;
    const engine::Vector3 here = GetTransform().Position();
    // Lines are built in the order of gun.bullets, so the front indicator belongs to bullet 0, the
    // one whose visibility decides whether a release fires.
    for (int i = 0; i < static_cast<int>(_gun->bullets.size()); ++i) {
        engine::SceneObject& line =
            ObjectTemplates::Of(GetScene()).Instantiate(_gunControllerTemplate, &GetTransform());
        line.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        GunIndicatorController* indicator = line.GetComponent<GunIndicatorController>();
        if (!indicator)
            indicator = &line.AddComponent<GunIndicatorController>();
        if (auto* lr = indicator->lineRenderer.Get())
            lr->SetPositions({here, {0.0f, 0.0f, 0.0f}});
        indicator->Initialize(*_gun, i, sight);
        // Lines stay hidden until a press starts an aim.
        indicator->SetVisible(false);
        _indicators.push_back(engine::Handle<GunIndicatorController>(indicator));
    }
    MatchArt& art = MatchArt::Of(GetScene());
    if (auto* on = _gunSpriteOn.Get())
        on->sprite = art.Sprite(_gun->inGameSpriteOn, {0.5f, 0.2f});
    if (auto* off = _gunSpriteOff.Get())
        off->sprite = art.Sprite(_gun->inGameSpriteOff, {0.5f, 0.2f});
}

void Player::DEBUG_SetStats(int power, int shots) {
    _power = power;
    _shots = shots;
}

// Converts the screen pointer to world coordinates for UpdateInputWorld. Without a main camera the
// point stays at the world origin.
void Player::UpdateInput(const engine::Input& input) {
    engine::Vector2 world{};
    if (const engine::Camera* camera = engine::Camera::Main(GetScene())) {
        const engine::Vector3 w = camera->ScreenToWorldPoint(input.PointerPosition());
        world = {w.x, w.y};
    }
    // A press on the HUD's buttons or on a popup belongs to them, not to the aim.
    const bool wentDown =
        input.PointerWentDown() && !engine::ui::UiSystem::Of(GetScene())
                                        .IsOverHigherCanvas(input.PointerPosition(), GetObject());
    // Only the press is filtered by the UI check. Held and released can pass unfiltered because
    // they do nothing unless a press has already started a drag.
    UpdateInputWorld(wentDown, input.PointerHeld(), input.PointerReleased(), world);
}

// The steps run in the order press, aim, release, so a press and release arriving in the same
// frame still aim once and can fire.
void Player::UpdateInputWorld(bool wentDown, bool held, bool released, engine::Vector2 worldPoint) {
    if (!IsEnabled() || _shooting)
        return;
    if (wentDown)
        StartDragging();
    if (_dragging) {
        // The press frame must aim as well: StartDragging shows every line without checking the
        // point, and this call hides the ones that are out of range.
        if (held || wentDown)
            UpdateAim(worldPoint);
        if (released)
            EndDraggingAim(true);
    }
}

void Player::StartDragging() {
    _dragging = true;
    const engine::Vector2 here = Position2D();
    for (auto& h : _indicators) {
        if (auto* i = h.Get()) {
            i->SetStartPosition(here);
            i->SetVisible(true);
        }
    }
    if (_gun)
        MatchFeedback::Of(GetScene()).PlaySfx(_gun->aimSfx);
}

// Accepts a point from slightly below the shooter up to the board's top edge. With the shooter at
// y = -4, anything under -4.1 is refused. A refusal by height keeps the previous _shootDirection,
// while one by a bullet's angle comes after the new direction has been stored.
bool Player::IsValidAim(engine::Vector2 point) {
    const engine::Vector2 here = Position2D();
    const Board* b = board.Get();
    // With no board there is no upper limit.
    const float top = b ? b->Rectangle().y : std::numeric_limits<float>::infinity();
    if (point.y < here.y - MAX_DISTANCE_TO_AIM || point.y > top)
        return false;
    const engine::Vector2 delta = point - here;
    const float len = delta.Length();
    // A point practically on the shooter has no direction; the zero vector avoids dividing by a
    // length near zero.
    _shootDirection = len < 0.00001f ? engine::Vector2{} : delta / len;
    _shootDirection = AimAngles::Clamp(_shootDirection);
    for (auto& h : _indicators) {
        const GunIndicatorController* i = h.Get();
        // An unturned bullet flies along the clamped direction itself, so only lines with an
        // offset need their own check. One offset bullet outside the allowed angles rejects the
        // whole aim.
        if (!i || i->angle == 0.0f)
            continue;
        if (!AimAngles::HasValidAngle(Vector2Extensions::Rotate(_shootDirection, i->angle)))
            return false;
    }
    return true;
}

void Player::UpdateAim(engine::Vector2 point) {
    const bool valid = IsValidAim(point);
    for (auto& h : _indicators) {
        GunIndicatorController* i = h.Get();
        if (!i)
            continue;
        const engine::Vector2 dir = Vector2Extensions::Rotate(_shootDirection, i->angle);
        if (valid && AimAngles::HasValidAngle(dir)) {
            i->Process(dir);
            i->SetVisible(true);
        } else {
            i->SetVisible(false);
        }
    }
}

// Ends the drag, and fires only when asked to and when the last UpdateAim left the first line
// visible.
void Player::EndDraggingAim(bool shoot) {
    _dragging = false;
    const GunIndicatorController* first = _indicators.empty() ? nullptr : _indicators.front().Get();
    // Visibility carries the verdict of the last aim, so it has to be read before the loop below
    // hides the lines.
    const bool visible = first && first->IsVisible();
    for (auto& h : _indicators) {
        if (auto* i = h.Get())
            i->SetVisible(false);
    }
    if (visible && shoot)
        Shoot(_shootDirection);
}

void Player::CancelAim() {
    EndDraggingAim(false);
}

bool Player::ShootAt(engine::Vector2 point) {
    if (!IsEnabled() || _shooting)
        return false;
    StartDragging();
    UpdateAim(point);
    const GunIndicatorController* first = _indicators.empty() ? nullptr : _indicators.front().Get();
    // Read before EndDraggingAim, which hides the lines whether or not it fires.
    const bool visible = first && first->IsVisible();
    EndDraggingAim(true);
    return visible;
}

// Gives one path per live indicator, in indicator order. A line whose turned direction is not
// allowed still gets an entry, holding just the start point, so the paths stay matched to the
// lines.
std::vector<AimPath> Player::PreviewPaths(engine::Vector2 direction) const {
    std::vector<AimPath> paths;
    const engine::Vector2 here = Position2D();
    for (auto& h : _indicators) {
        const GunIndicatorController* i = h.Get();
        if (!i)
            continue;
        const engine::Vector2 dir = Vector2Extensions::Rotate(direction, i->angle);
        if (!AimAngles::HasValidAngle(dir)) {
            paths.push_back(AimPath{{here}, {}, {}});
            continue;
        }
        paths.push_back(i->Preview(here, dir));
    }
    return paths;
}

void Player::Shoot(engine::Vector2 direction) {
    // Set before the event, so a listener that calls ShootAt is turned away instead of starting a
    // second volley.
    _shooting = true;
    engine::Handle<Player> self(this);
    OnStartedShooting.Invoke();
    // Listeners may have destroyed this player or taken its gun away, so both are checked again
    // before use.
    if (!self.Get() || !_gun)
        return;
    _shootingRoutine = StartRoutine(FireVolley(*_gun, this, direction, _power, _shots, [self] {
        Player* p = self.Get();
        if (!p)
            return;
        // Listeners still see IsShooting() as true here; the flag drops only after they return.
        p->OnFiredGun.Invoke();
        // The handle is resolved a second time because a listener may have destroyed the player.
        if ((p = self.Get()))
            p->_shooting = false;
    }));
}

// Cuts a running volley short. The routine's callback never runs then, so OnFiredGun is not raised
// and the flag has to be cleared here.
void Player::StopShooting() {
    if (!_shooting)
        return;
    StopRoutine(_shootingRoutine);
    _shooting = false;
    _shootingRoutine = {};
}

void Player::StartShooting(const std::string& muzzleVfx) {
    if (muzzleVfx.empty())
        return;
    engine::SceneObject& fx =
        ObjectTemplates::Of(GetScene()).Instantiate(muzzleVfx, &GetTransform());
    fx.GetTransform().SetPosition(GetTransform().Position());
    // The effect is removed after one second, whatever the length of its animation.
    engine::Destroy(&fx, 1.0f);
}

void Player::FiredShot() {
    PlayAnimation(ANIM_STATE_SHOOT);
    if (!_gun)
        return;
    MatchFeedback& feedback = MatchFeedback::Of(GetScene());
    feedback.PlaySfx(_gun->shootSfx);
    feedback.PlayShake(_gun->shootShake);
}

// Makes one bullet at the shooter's position with its materials, damage and speed set. It isn't
// moving yet: FireVolley gives it its velocity afterwards.
Model::Gameplay::IBulletBody* Player::GenerateBullet(const Model::Gameplay::Gun& gun, int index) {
    if (index < 0 || index >= static_cast<int>(gun.bullets.size()))
        return nullptr;
    const auto& entry = gun.bullets[static_cast<std::size_t>(index)];
    const std::string name = entry.bulletTemplate ? entry.bulletTemplate->name : std::string();
    engine::SceneObject& made = ObjectTemplates::Of(GetScene()).Instantiate(name, &GetTransform());
    made.GetTransform().SetPosition(GetTransform().Position());
    Bullet* bullet = made.GetComponent<Bullet>();
    if (!bullet)
        bullet = &made.AddComponent<Bullet>();
    MatchMaterials& materials = MatchMaterials::Of(GetScene());
    if (auto* r = bullet->Renderer())
        r->material = materials.Get(_bulletMaterial.Bullet);
    if (auto* g = bullet->GfxRenderer())
        g->material = materials.Get(_bulletMaterial.BulletGfx);
    // Upgraded power enters here rather than in FireVolley, and _power is read per bullet, so a
    // change during a volley affects the bullets still to come.
    bullet->damage = gun.GetBulletPower(index, _power);
    bullet->speed = entry.speed;
    bullet->bounceSfx = gun.bulletBounceSfx;
    return bullet;
}

float Player::MoveTo(float x) {
    engine::Transform& t = GetTransform();
    // 0.3 seconds per world unit: walking from x = 1 to x = 3 takes 0.6 seconds.
    const float duration = std::fabs(t.Position().x - x) * 0.3f;
    // Ends a walk still in progress first, so two tweens never pull x toward different targets.
    tw::Kill(&t);
    if (duration <= 0.0f) {
        return 0.0f;
    }
    PlayAnimation(ANIM_STATE_MOVING);
    engine::Handle<Player> self(this);
    tw::MoveX(t, x, duration).SetEase(engine::Ease::Linear).OnComplete([self] {
        if (Player* p = self.Get())
            p->PlayAnimation(ANIM_STATE_IDLE);
    });
    return duration;
}

void Player::OnDestroy() {
    // The routine holds references to this player and its gun, so it must not outlive them.
    StopShooting();
}

}  // namespace Ombrel::Gameplay
