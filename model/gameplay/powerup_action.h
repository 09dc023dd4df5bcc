// powerup_action.h -- the six character powerups as designer data.
//
// The match runs them (it owns the board and the launched objects); it tells the kinds apart
// with a visitor, so a new kind cannot be forgotten there.
#pragma once

#include <string>

namespace Ombrel::Model::Gameplay::PowerupsActions {

struct BlobPowerup;
struct BomberPowerup;
struct FreezePowerup;
struct MineFieldPowerup;
struct RobotLasersPowerup;
struct RocketsPowerup;

class IPowerupActionVisitor {
public:
    virtual ~IPowerupActionVisitor() = default;
    virtual void Visit(const BlobPowerup&) = 0;
    virtual void Visit(const BomberPowerup&) = 0;
    virtual void Visit(const FreezePowerup&) = 0;
    virtual void Visit(const MineFieldPowerup&) = 0;
    virtual void Visit(const RobotLasersPowerup&) = 0;
    virtual void Visit(const RocketsPowerup&) = 0;
};

struct PowerupAction {
    std::string name;  // asset name
    virtual ~PowerupAction() = default;
    virtual void Accept(IPowerupActionVisitor& visitor) const = 0;
};

// Throws a poison blob into the board; pieces touching it are poisoned for ten turns.
struct BlobPowerup : PowerupAction {
    float PoisonDamageMultiplier = 0.2f;       // of the piece's max health
    float PoisonDamageMultiplierBoss = 0.05f;  // for bosses
    std::string BlobProjectileTemplate;
    std::string BlobTemplate;
    void Accept(IPowerupActionVisitor& v) const override { v.Visit(*this); }
};

// A bomber passes over and bombs half of the board.
struct BomberPowerup : PowerupAction {
    std::string BomberTemplate;
    std::string BombExplosionTemplate;
    void Accept(IPowerupActionVisitor& v) const override { v.Visit(*this); }
};

// Freezes the oldest pieces: frozen pieces take extra damage from every bullet.
struct FreezePowerup : PowerupAction {
    std::string FreezeTemplate;
    std::string FreezeBossTemplate;
    std::string FreezeBreeze;
    float FreezePercentage = 0.5f;  // fraction of the pieces, rounded up
    float DamageMultiplier = 0.7f;  // extra damage per hit
    void Accept(IPowerupActionVisitor& v) const override { v.Visit(*this); }
};

// Mines on half of the board; pieces stepping on them take damage.
struct MineFieldPowerup : PowerupAction {
    std::string MineTemplate;
    void Accept(IPowerupActionVisitor& v) const override { v.Visit(*this); }
};

// Laser beams sweep the board for two seconds.
struct RobotLasersPowerup : PowerupAction {
    std::string LasersTemplate;
    void Accept(IPowerupActionVisitor& v) const override { v.Visit(*this); }
};

// One rocket per column, each hitting the first piece in its way.
struct RocketsPowerup : PowerupAction {
    std::string RocketTemplate;
    void Accept(IPowerupActionVisitor& v) const override { v.Visit(*this); }
};

}  // namespace Ombrel::Model::Gameplay::PowerupsActions
