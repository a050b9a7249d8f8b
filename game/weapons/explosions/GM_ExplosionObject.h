// One pooled explosion: a damage sphere that grows from its start radius to its end radius over a quarter of
// a second, damaging each creature and destructible object it reaches once, by a damage and a push that fall
// off with distance, and optionally showing the blast effect scaled to its radius.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/weapons/GM_WeaponTypes.h"
#include "game/weapons/damage/GM_TakeDamageListWithHitLocation.h"
#include "game/weapons/explosions/GM_BlastEffectParameters.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

#include <cstdint>

class gmCreatureBase;
class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;
class plCollisionEvent;
class plCollisionMaterial;
class plCollisionModelSphere;

class gmExplosionObject : public gmWeaponProjectileBase2 {
 public:
  enum State { State_Growing = 0, State_Fading = 1, State_Idle = 2 };

  static constexpr int c_damagedCapacity = 16;
  // The sphere the collision data is made with.
  static constexpr float c_initialRadius = 10.0f;
  // The sphere reaches its end radius this long after the start ((4 t)^2 of the way), and stops growing after
  // a second whatever its radius.
  static constexpr float c_growthRate = 4.0f;
  static constexpr float c_longestGrowth = 1.0f;
  // The push at the centre per unit of end radius; half of it at the end radius.
  static constexpr float c_forcePerRadius = 200.0f;
  // Body-part bits: the hit locations through which a creature may be damaged a second time, and the shield.
  static constexpr std::int32_t c_upperBody = 0x4;
  static constexpr std::int32_t c_lowerBody = 0x8;
  static constexpr std::int32_t c_bodyHalves = c_upperBody | c_lowerBody;
  static constexpr std::uint64_t c_riotShieldSoldier = 0x800;

  // Idle, hit type 0x20, weapon type 2; an instance of the manager's blast effect (inert without one).
  explicit gmExplosionObject(const gmDataDrivenEffectHandle* blastEffect);
  ~gmExplosionObject() override;

  // EndEffects, the damaged list emptied, idle, no ignore mask.
  void Reset() override;
  // Grows, then waits for the effect; false once idle.
  bool Update(float dt) override;
  // The effect follows the radius (with the effect flag).
  void UpdateEffects() override;
  // Collision off; the effect ended (with the effect flag).
  void EndEffects() override;
  // An explosion handler, a sphere of radius 10 and a helper over it (sharing it) with the named material; no
  // collision data for a material the level's collision lacks. True when built.
  bool CreateCollisionData(const qorString& materialName) override;

  // Arms the explosion at `centre`: the sphere at the start radius there, the list emptied, the effect
  // started (with the flag), collision on.
  void CustomSetup(gmCreatureBase* attacker, const mlVector3D& centre, float startRadius, float endRadius,
                   float edgeDamage, float fullDamage, gmWeaponTypes::WeaponType weaponType,
                   gmWeaponTypes::HitType hitType, bool effect, int ignoreMask);
  // The damage rule for one contact the collision handler passes on.
  void NotifyCollisionEvent(const plCollisionEvent& event);
  // The damage at `distance` from the centre (less the target's radius): full within the start radius,
  // falling to the edge damage at the end radius. An end radius not above the start radius has no fall-off:
  // nothing beyond the start radius.
  float DamageAt(float distance) const;
  // The collision material the explosion's entity is made with.
  void SetMaterial(plCollisionMaterial* material);

  int GetState() const { return m_state; }
  float GetRadius() const;
  float GetElapsed() const { return m_elapsed; }
  mlVector3D GetCentre() const;
  float GetStartRadius() const { return m_startRadius; }
  float GetEndRadius() const { return m_endRadius; }
  float GetEdgeDamage() const { return m_edgeDamage; }
  float GetFullDamage() const { return m_fullDamage; }
  gmCreatureBase* GetAttacker() const { return m_attacker; }
  gmWeaponTypes::HitType GetHitType() const { return m_hitType; }
  gmWeaponTypes::WeaponType GetWeaponType() const { return m_weaponType; }
  int GetIgnoreMask() const { return m_ignoreMask; }
  bool HasEffect() const { return m_effect; }
  const gmTakeDamageListWithHitLocation& GetDamagedList() const { return m_damaged; }
  const gmBlastEffectParameters& GetEffectParameters() const { return m_parameters; }
  gmDataDrivenEffectInstance* GetEffectInstance() const { return m_instance; }

 private:
  void SetRadius(float radius);
  // Damages a creature at `victimCentre` (its model of `victimRadius`) by the listing rules.
  void DamageCreature(const plCollisionEvent& event, gmCreatureBase* creature, const mlVector3D& victimCentre,
                      float victimRadius);

  gmBlastEffectParameters m_parameters;
  gmDataDrivenEffectInstance* m_instance;
  int m_state = State_Idle;
  gmWeaponTypes::HitType m_hitType = gmWeaponTypes::HitType_Explosion;
  gmWeaponTypes::WeaponType m_weaponType = gmWeaponTypes::WeaponType_ExplosionBlast;
  gmTakeDamageListWithHitLocation m_damaged;
  gmCreatureBase* m_attacker = nullptr;
  plCollisionModelSphere* m_sphere;
  float m_elapsed = 0.0f;
  float m_startRadius = 0.0f;
  float m_endRadius = 0.0f;
  float m_edgeDamage = 0.0f;
  float m_fullDamage = 0.0f;
  bool m_effect = false;
  int m_ignoreMask = 0;
};
