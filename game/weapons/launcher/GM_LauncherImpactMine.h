// The base of the two laid mines (the drop mine and the limpet mine): an impact from its manager's pool that
// carries two spheres of its own, a creature detector on the "CreatureDetector" material (its radius the
// mine's "TriggerRadius") and a weapon detector of radius 1.0 on the "WeaponDetector" material. A mine lies
// armed, counts down once set off and explodes with area damage; each kind decides what sets it off and how
// it moves.
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/launcher/GM_LauncherImpact.h"
#include "sound/game/GM_SoundID.h"

class gmDataDrivenEffectHandle;
class gmLauncherImpactAnyHandler;
class gmLauncherImpactHandler;
class gmMineCollisionHandler;
class gmWeaponAttribute;
class gmWeaponDamageAttribute_Mine;
class plCollisionHelper;
class plCollisionMaterial;
class plCollisionModelSphere;

class gmLauncherImpactMine : public gmLauncherImpact {
 public:
  // Laid out as the slots of the mine-impact list.
  struct MineBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> normal = mlVectorZ;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
    gmStoredParameter<float> toggleA = 1.0f;
    gmStoredParameter<float> toggleB = 0.0f;
  };
  static constexpr float c_creatureDetectorRadius = 0.2f;
  static constexpr float c_weaponDetectorRadius = 1.0f;
  // The thuds a mine makes when it is laid.
  static constexpr int c_layThuds = 4;

  // The effect instance on the manager's impact effect; no collision yet.
  explicit gmLauncherImpactMine(const gmDataDrivenEffectHandle* effect);
  // Deletes the creature detector's sphere, handler and helper, then the weapon detector's.
  ~gmLauncherImpactMine() override;

  // The creature detector: a sphere of 0.2 of the material (null: it detects nothing) with an any handler
  // for one target; the weapon detector: a sphere of 1.0 of the "WeaponDetector" material with the mine's
  // own handler. Both handlers report to this mine.
  void CreateCollisionData(plCollisionMaterial* material);
  // Laid: time left = "Duration" (`duration`), "Position" and "Normal", armed toggles, the effect started,
  // both detectors on and placed (each kind places them), four thuds, state 0.
  void Start2(float duration, const mlVector3D& position, const mlVector3D& normal);
  // The tuning the manager gives each mine.
  void SetAttributes(const gmWeaponAttribute* weapon, const gmWeaponDamageAttribute_Mine* damage);
  void SetWeaponType(int type) { m_weaponType = type; }

  int GetState() const { return m_state; }
  gmCreatureBase* GetOwner() const { return m_owner; }
  float GetCountDown() const { return m_countDown; }
  int GetWeaponType() const { return m_weaponType; }
  const MineBlock& GetMineBlock() const { return m_block; }
  const gmWeaponDamageAttribute_Mine* GetMineAttribute() const { return m_mine; }
  plCollisionHelper* GetCreatureDetector() const { return m_creatureHelper; }
  plCollisionHelper* GetWeaponDetector() const { return m_weaponHelper; }
  gmLauncherImpactAnyHandler* GetCreatureHandler() const { return m_creatureHandler; }
  gmMineCollisionHandler* GetWeaponHandler() const { return m_weaponHandler; }
  // Where the creature detector stands: the centre of the blast.
  mlVector3D GetCentre() const;
  // The creature detector's radius.
  float GetTriggerRadius() const;

 protected:
  // Where each kind puts its detectors when it is laid.
  virtual void PlaceDetectors(const mlVector3D& position, const mlVector3D& normal) = 0;
  // The toggles of a mine set off.
  void Trigger();
  // The weapon type's name ("mine" before the manager gave one).
  const char* WeaponName() const;
  // A debug line: the mine, where it is, and what happens to it.
  void ReportTrigger(const char* what) const;
  // The tuning's "CountDownTime" (1 s without tuning).
  float CountDownTime() const;
  // The tuning's "TriggerRadius" on the creature detector.
  void SizeCreatureDetector();
  // Both detectors moved to the point (collision and handlers left as they are).
  void MoveDetectors(const mlVector3D& creatureAt, const mlVector3D& weaponAt);
  void EnableDetectors();
  void DisableDetectors();
  // The blast at the creature detector: both detectors off, the impact heard within "BroadcastRangeImpact",
  // area damage from "RadiusMin" to "RadiusMax" (from "DamageMax" to "DamageMin") credited to the owner,
  // and the kind's explosion sound.
  void Explode(gmSoundID sound);

  MineBlock m_block;
  int m_state = 0;
  gmCreatureBase* m_owner = nullptr;
  float m_countDown = 0.0f;
  plCollisionHelper* m_creatureHelper = nullptr;
  gmLauncherImpactAnyHandler* m_creatureHandler;
  plCollisionModelSphere* m_creatureSphere = nullptr;
  plCollisionHelper* m_weaponHelper = nullptr;
  gmMineCollisionHandler* m_weaponHandler;
  plCollisionModelSphere* m_weaponSphere = nullptr;
  const gmWeaponAttribute* m_weaponAttribute = nullptr;
  const gmWeaponDamageAttribute_Mine* m_mine = nullptr;
  int m_weaponType = -1;
  // Where the detectors stand while they have no collision (the tests' mines, a level without collision).
  mlVector3D m_creatureAt = mlVector3DZero;
  float m_triggerRadius = c_creatureDetectorRadius;
};

static_assert(gmBlockMatches<gmLauncherImpactMine::MineBlock>(s_MineImpactEffectParametersDescription));
