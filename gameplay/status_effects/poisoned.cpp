// poisoned.cpp -- the poison's doses and its look.
#include "gameplay/status_effects/poisoned.h"

#include "engine/scene/scene.h"
#include "framework/util/messager.h"
#include "gameplay/board/piece.h"
#include "gameplay/common/object_templates.h"
#include "gameplay/common/powerup_stats.h"
#include "gameplay/common/shooting_finished_msg.h"

namespace Ombrel::Gameplay {

// The handler captures a handle instead of a bare pointer, so a message that arrives after this
// component is gone finds nothing to call. Without a messager the only possible dose is the one
// from Start.
void Poisoned::Awake() {
    _piece = engine::Handle<Piece>(GetObject().GetComponentInParent<Piece>());
    if (auto* messager = Util::Messager::Instance(GetScene())) {
        engine::Handle<Poisoned> self(this);
        _handler =
            messager->AddMessageHandler<ShootingFinishedMsg>([self](const ShootingFinishedMsg&) {
                if (Poisoned* p = self.Get())
                    p->HandleShootingFinished();
            });
    }
}

void Poisoned::Start() {
    Piece* piece = _piece.Get();
    if (!piece)
        return;
    engine::SceneObject* graphic = piece->EnemyGraphic();
    if (!PoisonGfxTemplate.empty()) {
        engine::SceneObject& fx =
            ObjectTemplates::Of(GetScene())
                .Instantiate(PoisonGfxTemplate,
                             graphic ? &graphic->GetTransform() : &piece->GetTransform());
        _poisonInstance = fx.GetHandle();
    }
    if (DamageOnPoisoned)
        Dose(*piece);
}

// With RemoveAfterRounds 3 the calls see 3, 2 and 1 in before, and the third is the last dose. A
// start value of 0 or less still gives one dose. The dose from Start is not counted here.
void Poisoned::HandleShootingFinished() {
    if (!_handler.IsActive())
        return;
    engine::Handle<Poisoned> self(this);
    const int before = RemoveAfterRounds;
    RemoveAfterRounds -= 1;
    const bool lastDose = before <= 1;
    if (lastDose)
        _handler.Reset();
    if (Piece* piece = _piece.Get())
        Dose(*piece);
    // A dose can end with this component destroyed, so the handle is asked again before this is
    // used; lastDose is a local for the same reason.
    if (self.Get() && lastDose)
        engine::Destroy(this);
}

void Poisoned::Dose(Piece& piece) {
    // Counted before the damage, so Health() is still the value the dose is about to reduce.
    if (countsAsPowerup)
        PowerupStats::Of(GetScene()).Count(piece.Health(), PoisonDamage);
    piece.Damage(PoisonDamage);
}

void Poisoned::OnDestroy() {
    _handler.Reset();
    if (auto* fx = _poisonInstance.Get())
        engine::Destroy(fx);
}

}  // namespace Ombrel::Gameplay
