// What the reflection, ballistic and energy shields share: while activated, each pulse raises the shield (its
// sphere of radius 10 around the robot and its effect) and the end of the activation lowers it; an activated
// shield turns the shared effect block towards every hit, plays its hit sound and stops the hits of its kind.
#pragma once
#include "collision/PL_CollisionHelper.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/player/abilities/GM_GizmiteAbility.h"

struct gmGizmiteShieldEffectBlock;

class gmGizmiteAbilityShield : public gmGizmiteAbility {
 public:
  static constexpr float c_sphereRadius = 10.0f;

  // The effect and collision material are the kind's names; the block's impact starts along +Z at the given
  // intensity.
  gmGizmiteAbilityShield(std::uint64_t id, gmMorphonActor* actor, const char* effect, const char* material,
                         float startIntensity);

  void ModifyDamage(gmDamageDetails& details) override;
  void DoPulse(gmMorphonData& data, float dt) override;
  void DoEndActivate(gmMorphonData& data, std::uint32_t flags) override;
  ~gmGizmiteAbilityShield() override;

  // Whether the sphere and the effect are up.
  bool IsRaised() const { return m_raised; }
  // Where the sphere sits.
  const mlVector3D& GetSphereCentre() const { return m_sphereCentre; }
  const char* GetMaterial() const { return m_material; }
  // The sphere's collider: its material (null when the level made none of that name), the player creature as
  // its user data, and its entity while the shield is up in a running collision system.
  const plCollisionHelper& GetCollision() const { return m_collision; }

 protected:
  // Whether the shield stops the hit.
  virtual bool Stops(const gmDamageDetails& details) const = 0;
  // Its hit sound and where it plays.
  virtual const char* HitSound() const = 0;
  virtual mlVector3D HitSoundPosition(const gmDamageDetails& details) const;
  virtual void Hit() {}
  mlVector3D RobotPosition() const;
  static void PlaySound(const char* name, const mlVector3D& position);
  // Where the sphere sits, its collider moved along.
  void PlaceSphere(const mlVector3D& centre);

  mlVector3D m_sphereCentre = mlVector3DZero;

 private:
  const char* m_effect;
  const char* m_material;
  bool m_raised = false;
  plCollisionHelper m_collision;
};
