// The player robot's data-driven effect instances and the parameter blocks they read: the wake, made once with
// the actor, and the effects of the level's companions, made when the robot is placed (for the companions
// attached and those placed in the episode's level, so that one picked up later finds its effects) and ended
// when it is taken away. The hooks write the blocks and start and end the instances; every instance that the
// level did not need is null and skipped.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/effects/parameters/GM_ValueParameter.h"
#include "game/player/abilities/GM_GizmiteShieldEffectBlock.h"
#include "game/player/effects/GM_MorphonMeleeEffects.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class gmDataDrivenEffectInstance;

class gmMorphonEffectInstances {
 public:
  static constexpr const char* c_wakeEffect = "Player Ripple";
  // Boost flames' nozzle offsets of the two driven engines (3 and 1), in the engine's frame.
  static const mlVector3D c_boosterOffsets[2];

  // The blocks, laid out as the slots of their actual lists (checked below the class).
  struct ContrailBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> centerPosition = mlVector3DZero;
    gmFloatParameter contrailDensity = 0.0f;
    gmStoredParameter<mlVector3D> positionOffset1 = mlVector3DZero;
    gmStoredParameter<mlVector3D> positionOffset2 = mlVector3DZero;
    gmStoredParameter<mlVector3D> positionOffset3 = mlVector3DZero;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
  };
  struct WeaponImpactBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> normal = mlVector3DZero;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
  };
  using ShieldBlock = gmGizmiteShieldEffectBlock;
  struct PositionalPowerBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
    gmStoredParameter<mlVector3D> scale = mlVector3D(1.0f, 1.0f, 1.0f);
    gmFloatParameter power = 0.0f;
  };
  struct PositionalBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
    gmStoredParameter<mlVector3D> scale = mlVector3D(1.0f, 1.0f, 1.0f);
  };
  struct RippleBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> normal = mlVector3D(0.0f, 0.0f, 1.0f);
    gmStoredParameter<mlVector3D> direction = mlVector3DZero;
    gmFloatParameter rippleStrength = 0.0f;
  };

  gmMorphonEffectInstances();
  ~gmMorphonEffectInstances();
  gmMorphonEffectInstances(const gmMorphonEffectInstances&) = delete;
  gmMorphonEffectInstances& operator=(const gmMorphonEffectInstances&) = delete;

  // The wake, once.
  void Startup();
  // The level's instances for the companion ids (bits) in the episode; the melee records follow the
  // character's hit nodes. Any made before are released first.
  void Init(std::uint64_t ids, int episode, const std::vector<std::string>& meleeHitNodes);
  // Every instance but the wake released.
  void Uninit();

  // The glide's contrails on and off, and one wing tip's contrail (side 0 left, 1 right, else nothing).
  void StartContrails();
  void EndContrails();
  void GliderWingtip(const mlVector3D& rudder, const mlVector3D& wing, float density, int side,
                     const mlVector3D& velocity);
  // A jet-pack engine's flame: engine 3 drives booster 1, engine 1 booster 2 (only when both exist).
  void UltimateGlideEngine(int engine, const mlTransform& world, float thrust);
  // The boost jump's flames at the nozzles a and b; the smoke where the ground is below.
  // The electro-field companion's strike: its impact at the point struck, turned from Z to the blow's
  // direction, started afresh for each strike.
  void ElectroFieldHit(const mlVector3D& position, const mlVector3D& direction);
  void BoostJumpStart(const mlTransform& a, const mlTransform& b, const mlVector3D& smoke);
  void BoostJumping(const mlTransform& a, const mlTransform& b, float f);
  void BoostJumpStop();
  // The melee swing trail and impact of hit node `index`; the fist glows: on at the nodes' world transforms
  // (the records with an enhance instance), or off.
  void MeleeSwing(int index, const mlVector3D& position, const mlVector3D& parentPosition, int type);
  void MeleeImpact(int index, const mlVector3D& position, const mlVector3D& direction, int type);
  void MeleeFists(bool on, const std::vector<mlTransform>& nodes, int type);
  // The revive effect follows the robot.
  void PlaceRevive(const mlVector3D& position, const mlQuaternion& orientation);
  // The revive companion's effect, placed at the robot and started, when the robot is thrown.
  void StartRevive(const mlVector3D& position, const mlQuaternion& orientation);

  gmDataDrivenEffectInstance* GetWake() const { return m_wake.get(); }
  RippleBlock& GetWakeBlock() { return m_wakeBlock; }
  gmDataDrivenEffectInstance* GetContrail(int side) const { return m_contrails[side & 1]; }
  const ContrailBlock& GetContrailBlock(int side) const { return m_contrailBlocks[side & 1]; }
  gmDataDrivenEffectInstance* GetElectroFieldImpact() const { return m_electroFieldImpact; }
  const WeaponImpactBlock& GetElectroFieldBlock() const { return m_electroFieldBlock; }
  gmDataDrivenEffectInstance* GetRevive() const { return m_revive; }
  const ShieldBlock& GetReviveBlock() const { return m_reviveBlock; }
  gmDataDrivenEffectInstance* GetShield(int i) const { return m_shields[i]; }
  gmDataDrivenEffectInstance* GetBoost(int i) const { return m_boosts[i & 1]; }
  const PositionalPowerBlock& GetBoostBlock(int i) const { return m_boostBlocks[i & 1]; }
  gmDataDrivenEffectInstance* GetBoostSmoke() const { return m_boostSmoke; }
  const PositionalBlock& GetBoostSmokeBlock() const { return m_boostSmokeBlock; }
  gmDataDrivenEffectInstance* GetBooster(int i) const { return m_boosters[i & 1]; }
  const PositionalPowerBlock& GetBoosterBlock(int i) const { return m_boosterBlocks[i & 1]; }
  int GetMeleeCount() const { return m_meleeCount; }
  gmMorphonMeleeEffects* GetMelee(int index) const;

 private:
  template <typename Block>
  static gmDataDrivenEffectInstance* Make(const std::string& name, const gmParameterDescription* actual, Block& block);

  std::unique_ptr<gmDataDrivenEffectInstance> m_wake;
  RippleBlock m_wakeBlock;
  gmDataDrivenEffectInstance* m_contrails[2] = {nullptr, nullptr};
  ContrailBlock m_contrailBlocks[2];
  gmDataDrivenEffectInstance* m_electroFieldImpact = nullptr;
  WeaponImpactBlock m_electroFieldBlock;
  gmDataDrivenEffectInstance* m_revive = nullptr;
  ShieldBlock m_reviveBlock;
  // Shield, screen, reflection: all on the shields' shared block.
  gmDataDrivenEffectInstance* m_shields[3] = {nullptr, nullptr, nullptr};
  gmDataDrivenEffectInstance* m_boosts[2] = {nullptr, nullptr};
  PositionalPowerBlock m_boostBlocks[2];
  gmDataDrivenEffectInstance* m_boostSmoke = nullptr;
  PositionalBlock m_boostSmokeBlock;
  std::unique_ptr<gmMorphonMeleeEffects[]> m_melee;
  int m_meleeCount = 0;
  gmDataDrivenEffectInstance* m_boosters[2] = {nullptr, nullptr};
  PositionalPowerBlock m_boosterBlocks[2];
};

static_assert(gmBlockMatches<gmMorphonEffectInstances::ContrailBlock>(s_GlideContrailsEffectParametersDescription));
static_assert(gmBlockMatches<gmMorphonEffectInstances::WeaponImpactBlock>(s_WeaponImpactEffectParametersDescription));
static_assert(gmBlockMatches<gmMorphonEffectInstances::ShieldBlock>(s_ShieldEffectParametersDescription));
static_assert(
    gmBlockMatches<gmMorphonEffectInstances::PositionalPowerBlock>(s_PositionalWithPowerEffectParametersDescription));
static_assert(gmBlockMatches<gmMorphonEffectInstances::PositionalBlock>(s_PositionalEffectParametersDescription));
static_assert(gmBlockMatches<gmMorphonEffectInstances::RippleBlock>(s_RippleEffectParametersDescription));
